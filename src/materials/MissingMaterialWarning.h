#pragma once
// The warning a material picker shows in place of its thumbnails while its material cannot
// be located: Missing, an empty line, "$(AppName)の" and "CDを正しくセットしてください。"
// (macros expanded), centred over the whole of a hidden panel.

#include <QRect>
#include <QString>

class QWidget;

namespace vcl {
class TComponent;
class TLabel;
class TPanel;
} // namespace vcl

struct TMissingMaterialWarning {
    vcl::TPanel* Panel = nullptr;
    vcl::TLabel* Label = nullptr;
};

// The panel "pnlWarning" (client-aligned, hidden) with its label "lblWarning".
TMissingMaterialWarning AddMissingMaterialWarning(vcl::TComponent* owner, QWidget* parent, const QRect& bounds,
                                                  const QString& missing);
