#pragma once
// The explorer's search by material ID, shared by the panes that offer it.

#include <functional>

namespace vcl {
class TBitBtn;
class TEdit;
} // namespace vcl

// Wires the search controls: the button runs Search and is enabled only while the edit holds
// a whole ID (four characters). Either may be null. The pane clears both handlers when it goes.
void WireIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit, std::function<void()> search);
