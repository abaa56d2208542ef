#pragma once
// The warning of a material browser: a hidden panel at Bounds over the browser's host, with a
// label filling it whose lines are centred both ways and wrapped.

#include <QRect>

class QString;
class QWidget;
class TLabelEx;

namespace vcl {
class TComponent;
class TPanel;
class TStrings;
} // namespace vcl

struct TBrowserWarning {
    vcl::TPanel* Panel = nullptr;
    TLabelEx* Label = nullptr;
};

// Named pnlWarning and lblWarning; the panel keeps its place when the host is resized.
TBrowserWarning AddBrowserWarning(vcl::TComponent* owner, QWidget* host, const QRect& bounds);
// The lines shown while a material collection is not found: Missing, an empty line,
// "$(AppName)の" and "CDを正しくセットしてください。", their macros expanded.
void AddMaterialMissingLines(vcl::TStrings& lines, const QString& missing);
