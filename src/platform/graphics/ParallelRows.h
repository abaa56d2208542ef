#pragma once
// Runs row-wise pixel work on several threads when there is enough of it: the rows
// are cut into pieces, a few for each band, and the bands take the next piece left until
// none is; the calling thread runs one band and the process's worker team the others
// (bands cut while the team is busy, nested ones among them, run on their own thread).

#include <cstdint>
#include <functional>

namespace vcl {

// The most threads pixel work takes: the global thread pool's limit, the program's one
// setting for it (1 keeps the work on the calling thread).
int PixelWorkThreads();

// Calls Work(first, last) for pieces of rows [first, last) covering [0, Rows), each once;
// BytesPerRow decides whether splitting pays.
void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int first, int last)>& work);

} // namespace vcl
