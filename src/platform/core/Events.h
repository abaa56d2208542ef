#pragma once
// The class library's common event types.

#include <functional>

namespace vcl {

class TObject;

// An event that only names its sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

} // namespace vcl
