#pragma once
// The look the explorer's pane forms share: borderless, 480 x 360, on $E6E6E6, the dialog font.

#include <QString>

namespace vcl {
class TForm;
}

void PrepareExplorerPaneForm(vcl::TForm& form, const QString& name);
