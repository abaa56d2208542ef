#pragma once
// The "サイズ" radio group of the template and label-document browsers: four columns,
// "50x50" to "200x200", item 1 at the start; each click gives the browser its item's size.

#include <QRect>

class QWidget;
class TfrmImageBrowser;

namespace vcl {
class TComponent;
class TRadioGroup;
} // namespace vcl

// Named rgSize; Browser must outlive it.
vcl::TRadioGroup* AddThumbnailSizeGroup(vcl::TComponent* owner, QWidget* parent, const QRect& bounds,
                                        TfrmImageBrowser*& browser);
// The group's item as the browser's thumbnail size: items 1, 2, 3 give 100, 150, 200, any other 50.
void ApplyThumbnailSize(const vcl::TRadioGroup& group, TfrmImageBrowser& browser);
