/*
 * Scrolls by moving the child widgets themselves, so a child's coordinates are its unscrolled
 * place less the scroll position. Bar movements arrive in TControlScrollBar::SetPosition, which
 * shifts the children through ScrollChildren. Child moves, size changes, showing and hiding arrive
 * in eventFilter, and alignment in AlignControls; both lead to UpdateScrollBars, which refits the
 * ranges and the bars' visibility. Since fitting may itself move children, it is guarded against
 * re-entry and repeated a limited number of times.
 */
#include "platform/ui/ScrollBox.h"

#include "platform/core/ScopeExit.h"
#include "platform/text/MathUtil.h"

#include <QChildEvent>
#include <QScrollBar>

#include <algorithm>

namespace vcl {

void TControlScrollBar::CreateBar()
{
    FBar = new QScrollBar(FOrientation);
    FBar->hide();
    // FBar is already set here because setParent calls childEvent at once, which tells bars from
    // content by that pointer.
    FBar->setParent(&FBox);
    QObject::connect(FBar, &QScrollBar::valueChanged, &FBox, [this](int value) { SetPosition(value); });
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    return FBar && !FBar->isHidden();
}

int TControlScrollBar::MaxPosition() const
{
    const int extent = FOrientation == Qt::Horizontal ? FBox.ClientWidth() : FBox.ClientHeight();
    return std::max(0, FRange - extent);
}

void TControlScrollBar::SetPosition(int value)
{
    value = std::clamp(value, 0, MaxPosition());
    if (value == FPosition)
        return;
    // Old less new, as the content moves against the bar: going from 10 to 30 shifts the children
    // by -20.
    const int delta = FPosition - value;
    FPosition = value;
    {
        const QSignalBlocker block(FBar);
        FBar->setValue(value);
    }
    if (FOrientation == Qt::Horizontal)
        FBox.ScrollChildren(delta, 0);
    else
        FBox.ScrollChildren(0, delta);
}

VCL_DEFINE_CLASS(TScrollBox, "TScrollBox")

TScrollBox::TScrollBox(TComponent* owner)
    : TCustomControl(owner), FHorz(*this, Qt::Horizontal), FVert(*this, Qt::Vertical)
{
    FHorz.CreateBar();
    FVert.CreateBar();
    resize(185, 41);
}

TScrollBox::~TScrollBox()
{
    DestroyComponents();
}

int TScrollBox::ClientWidth() const
{
    return width() - (FVert.IsScrollBarVisible() ? FVert.FBar->sizeHint().width() : 0);
}

int TScrollBox::ClientHeight() const
{
    return height() - (FHorz.IsScrollBarVisible() ? FHorz.FBar->sizeHint().height() : 0);
}

std::vector<QWidget*> TScrollBox::ContentChildren() const
{
    std::vector<QWidget*> children;
    for (QObject* child : this->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // The bars are children too; counted as content, they would scroll away and stretch the
        // range.
        if (widget && widget != FHorz.FBar && widget != FVert.FBar)
            children.push_back(widget);
    }
    return children;
}

void TScrollBox::ScaleBy(int m, int d)
{
    {
        DisableAlign();
        const TScopeExit enableAlign([this] { EnableAlign(); });
        for (QWidget* child : ContentChildren())
            child->setGeometry(MulDiv(child->x(), m, d), MulDiv(child->y(), m, d), MulDiv(child->width(), m, d),
                               MulDiv(child->height(), m, d));
        // Set directly, without moving the children, whose scaled places already include the
        // offset: at 3/2, a child at y -30 under position 30 goes to -45 under 45.
        FHorz.FPosition = MulDiv(FHorz.FPosition, m, d);
        FVert.FPosition = MulDiv(FVert.FPosition, m, d);
    }
    // The children moved: they are aligned, and the bars fitted, again.
    Realign();
}

void TScrollBox::AdjustClientRect(TRect& rect)
{
    rect.Right = rect.Left + ClientWidth();
    rect.Bottom = rect.Top + ClientHeight();
}

void TScrollBox::AlignControls(TRect& rect)
{
    TCustomControl::AlignControls(rect);
    UpdateScrollBars();
}

void TScrollBox::ScrollChildren(int dx, int dy)
{
    for (QWidget* child : ContentChildren())
        child->move(child->x() + dx, child->y() + dy);
}

void TScrollBox::UpdateScrollBars()
{
    if (!FHorz.FBar || !FVert.FBar)
        return; // the box is being made
    // Fitting moves children, whose moves ask again; those requests are taken in turn.
    if (FUpdatingBars) {
        FBarsStale = true;
        return;
    }
    FUpdatingBars = true;
    const auto done = qScopeGuard([this] { FUpdatingBars = false; });
    // A pass that disturbs no child ends the loop; the limit of 4 stops fittings that keep
    // upsetting each other.
    for (int pass = 0; pass < 4; ++pass) {
        FBarsStale = false;
        FitScrollBars();
        if (!FBarsStale)
            break;
    }
}

void TScrollBox::FitScrollBars()
{
    int right = 0;
    int bottom = 0;
    for (QWidget* child : ContentChildren()) {
        if (child->isHidden())
            continue;
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    // Adding the position undoes the scrolling: a child ending at x 80 under position 30 needs a
    // range of 110.
    FHorz.FRange = right + FHorz.FPosition;
    FVert.FRange = bottom + FVert.FPosition;
    const int barWidth = FVert.FBar->sizeHint().width();
    const int barHeight = FHorz.FBar->sizeHint().height();
    bool vertical = FVert.FRange > height();
    const bool horizontal = FHorz.FRange > width() - (vertical ? barWidth : 0);
    // Tested again because the horizontal bar takes height: in 185 x 41 with bars of 16, content
    // of 200 x 30 needs the horizontal bar, which leaves 25 and so calls for the vertical one.
    vertical = FVert.FRange > height() - (horizontal ? barHeight : 0);
    // Visibility comes before geometry, as ClientWidth and ClientHeight depend on it.
    FHorz.FBar->setVisible(horizontal);
    FVert.FBar->setVisible(vertical);
    FHorz.FBar->setGeometry(0, height() - barHeight, ClientWidth(), barHeight);
    FVert.FBar->setGeometry(width() - barWidth, 0, barWidth, ClientHeight());
    for (TControlScrollBar* bar : {&FHorz, &FVert}) {
        const QSignalBlocker block(bar->FBar);
        bar->FBar->raise();
        bar->FBar->setRange(0, bar->MaxPosition());
        bar->FBar->setPageStep(bar == &FHorz ? ClientWidth() : ClientHeight());
        bar->FBar->setValue(bar->FPosition);
        // Pulls the content back when the range shrank: in a box 100 high, position 200 with a
        // range of 220 becomes 120 and the children move down by 80.
        bar->SetPosition(bar->FPosition);
    }
}

void TScrollBox::childEvent(QChildEvent* event)
{
    QObject* child = event->child();
    // The bars are left unfiltered, or placing them would ask for another fitting.
    if (event->added() && child->isWidgetType() && FVert.FBar && child != FHorz.FBar && child != FVert.FBar)
        child->installEventFilter(this);
    TCustomControl::childEvent(event);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    // A child moved to another parent keeps this filter, so its events are passed over.
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            UpdateScrollBars();
            break;
        default:
            break;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

} // namespace vcl
