#pragma once
// The modal "ソースの選択": the list of sources, "選択" and "キャンセル"; a double click
// selects too.

#include <QStringList>

namespace vcl::scanning {

// The chosen entry of Sources (Current selected at first); -1 when cancelled.
int SelectSource(const QStringList& sources, int current);

} // namespace vcl::scanning
