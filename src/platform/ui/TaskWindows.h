#pragma once
// Disabling the application's windows around an operation that must not be disturbed
// (a pop-up shown as if modal): the windows that were disabled are remembered, so that
// exactly those are enabled again.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vcl {

using TTaskWindowList = std::vector<QPointer<QWidget>>;

// Disables every visible, enabled top-level window except Except (none when null) and
// answers them. Tool tips and pop-up menus are left alone.
TTaskWindowList DisableTaskWindows(QWidget* except);
// Enables the windows of the list that still exist.
void EnableTaskWindows(const TTaskWindowList& windows);

} // namespace vcl
