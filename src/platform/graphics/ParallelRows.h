#pragma once
// Runs row-wise pixel work on several threads when there is enough of it: the rows
// are cut into bands, the calling thread takes one band and the global thread pool
// the others, the running bands starting the next ones (a band no pool thread is free
// for runs on the thread that would have started it), so nesting never waits for a
// thread that is not running.

#include <cstdint>
#include <functional>

namespace vcl {

// Calls Work(first, last) for bands of rows [first, last) covering [0, Rows);
// BytesPerRow decides whether splitting pays.
void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int first, int last)>& work);

} // namespace vcl
