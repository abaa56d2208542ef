#include "editor/properties/FocusFrame.h"

#include <QPainter>

TFocusFrame::TFocusFrame(QWidget* parent, int penWidth) : QWidget(parent), FPenWidth(penWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void TFocusFrame::Surround(const QWidget& target, int margin)
{
    setGeometry(target.geometry().adjusted(-margin, -margin, margin, margin));
    raise();
    show();
}

void TFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = FPenWidth / 2;
    painter.setPen(QPen(Qt::black, FPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(rect().adjusted(half, half, -half - FPenWidth % 2, -half - FPenWidth % 2));
}
