#include "platform/ui/HintWindow.h"

#include <QFontMetrics>
#include <QPainter>

namespace vcl {

namespace {

constexpr int HintMargin = 3;

} // namespace

THintWindow::THintWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

QSize THintWindow::SizeFor(const QString& text) const
{
    const QSize extent = fontMetrics().size(Qt::TextSingleLine, text);
    return {extent.width() + 2 * HintMargin, extent.height() + 2 * HintMargin};
}

void THintWindow::SetCaption(const QString& text)
{
    FCaption = text;
    resize(SizeFor(text));
    update();
}

void THintWindow::ActivateHint(const TRect& rect, const QString& text)
{
    FCaption = text;
    setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    show();
    update();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().toolTipText().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(HintMargin, HintMargin, -HintMargin, -HintMargin),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
}

} // namespace vcl
