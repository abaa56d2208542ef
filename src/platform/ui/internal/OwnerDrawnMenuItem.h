#pragma once
// The Qt side of a menu item: a widget action that, in a menu, becomes a widget painted by
// the item's OnDrawItem when the item has one, and a plain action otherwise.

#include <QWidgetAction>

namespace vcl {

class TMenuItem;

class TMenuItemAction : public QWidgetAction {
public:
    explicit TMenuItemAction(TMenuItem& item) : QWidgetAction(nullptr), FItem(item) {}

protected:
    // Null (a plain entry) unless the item is owner-drawn.
    QWidget* createWidget(QWidget* parent) override;

private:
    TMenuItem& FItem;
};

} // namespace vcl
