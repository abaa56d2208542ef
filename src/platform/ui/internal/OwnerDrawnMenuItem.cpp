#include "platform/ui/internal/OwnerDrawnMenuItem.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace vcl {

namespace {

// The default size of an owner-drawn entry before OnMeasureItem changes it.
constexpr int DefaultItemWidth = 64;
constexpr int DefaultItemHeight = 20;

class TOwnerDrawnMenuItemWidget : public QWidget {
public:
    TOwnerDrawnMenuItemWidget(TMenuItem& item, QAction& action, QWidget* parent)
        : QWidget(parent), FItem(item), FAction(action)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        int width = DefaultItemWidth;
        int height = DefaultItemHeight;
        if (FItem.OnMeasureItem)
            FItem.OnMeasureItem(&FItem, &FMeasureCanvas, width, height);
        setFixedSize(width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TPainterCanvas canvas(painter, size());
        const bool selected = underMouse() && isEnabled();
        canvas.Brush()->SetColor(selected ? clHighlight : clMenu);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        FItem.OnDrawItem(&FItem, &canvas, TRect{0, 0, width(), height()}, selected);
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !FAction.isEnabled())
            return;
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        FAction.trigger();
    }

private:
    TMenuItem& FItem;
    QAction& FAction;
    TControlCanvas FMeasureCanvas;
};

} // namespace

QWidget* TMenuItemAction::createWidget(QWidget* parent)
{
    if (!FItem.OnDrawItem)
        return nullptr;
    return new TOwnerDrawnMenuItemWidget(FItem, *this, parent);
}

} // namespace vcl
