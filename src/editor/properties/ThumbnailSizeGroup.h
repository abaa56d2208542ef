#pragma once
// The "サイズ" group of the thumbnail pickers: "50x50", "100x100", "150x150" and "200x200"
// in four columns, "100x100" chosen at first.

#include <QRect>

class QWidget;

namespace vcl {
class TComponent;
class TRadioGroup;
} // namespace vcl

vcl::TRadioGroup* AddThumbnailSizeGroup(vcl::TComponent* owner, QWidget* parent, const QRect& bounds);
// The thumbnail size of the group's item Index (out of range: the nearest item's).
int ThumbnailSizeOf(int index);
