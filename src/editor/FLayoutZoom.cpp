// The layout editor's zoom, its resize step and the snapping of dragged objects.

#include "editor/FLayout.h"

#include "controls/UFillImage.h"
#include "controls/URuler.h"
#include "platform/ui/Shape.h"

#include "editor/FMain.h"

#include "controls/UScaleScrollBox.h"
#include "controls/UFillImage.h"
#include "document/draw/UDOList.h"
#include "document/label/UPaperSite.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"
#include "document/label/ULabelData.h"
#include "foundation/USupportUtil.h"
#include "imaging/UScaler.h"
#include "platform/ui/ActnList.h"

#include <QEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// Guides catch a dragged point within this many screen pixels.
constexpr int GuideSnapPixels = 10;

// The offset on one axis that is nearer to zero (the no-target value is the largest).
int Nearer(int a, int b)
{
    // The values are widened to 64 bits because the magnitude of the smallest int does not fit an
    // int. A tie keeps a, so offsets 5 and -5 give 5, while -4 and 3 give 3.
    return std::abs(static_cast<int64_t>(b)) < std::abs(static_cast<int64_t>(a)) ? b : a;
}

// Scrolls Bar so that the span From..To (client coordinates of a box Extent long) is in
// view, its start first when it is longer than the view.
void ScrollSpanIntoView(vcl::TControlScrollBar& bar, int from, int to, int extent)
{
    // A start before the view takes priority over an end behind it. For a span 250..450 in a box
    // 400 long the bar moves by min(250, 50) = 50; for 50..500 it moves by min(50, 100) = 50,
    // which puts the start at 0 and leaves the end outside.
    if (from < 0)
        bar.SetPosition(bar.Position() + from);
    else if (to > extent)
        bar.SetPosition(bar.Position() + std::min(from, to - extent));
}

} // namespace

int TfrmLayout::Scale() const
{
    return DrawSite1->GetScaler()->Scale();
}

bool TfrmLayout::IsAutoScale() const
{
    return FAutoScale;
}

void TfrmLayout::ApplyScale(int percent)
{
    // A percent of zero or less becomes 1. The scale has to be set before Realign, which lays the
    // box out for the new size.
    DrawSite1->Scaler()->SetScale(std::max(percent, 1));
    ExScrollBox1->Realign();
}

void TfrmLayout::CheckZoomEntry()
{
    if (FAutoScale) {
        actAutoScale->SetChecked(true);
        return;
    }
    actAutoScale->SetChecked(false);
    // The actions stand in the order of ZoomSteps. A step added there without an action here
    // leaves a null pointer at the end, which the loop would dereference.
    const std::array<vcl::TAction*, ZoomSteps.size()> steps{act25, act50, act75, act100, act150, act200, act400};
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i]->SetChecked(ZoomSteps[i] == Scale());
}

void TfrmLayout::SetZoomStep(int percent)
{
    // The flag is cleared first because both CheckZoomEntry and ResizeStep branch on it; left set,
    // ResizeStep would replace the chosen percent with the fitted one.
    FAutoScale = false;
    ApplyScale(percent);
    CheckZoomEntry();
    ResizeStep();
}

void TfrmLayout::ZoomStepExecute(vcl::TObject* sender)
{
    // The percent is the sender's Tag, so this handler may only be attached to components that
    // carry one.
    SetZoomStep(dynamic_cast<vcl::TComponent*>(sender)->Tag());
}

void TfrmLayout::AutoScaleExecute(vcl::TObject*)
{
    // No percent is set here: ResizeStep sees the flag and works out the fit itself.
    FAutoScale = true;
    CheckZoomEntry();
    ResizeStep();
}

void TfrmLayout::MagnifyExecute(vcl::TObject*)
{
    const int scale = Scale();
    // The first larger step is right only while ZoomSteps ascends. From a fitted 87, between steps
    // 75 and 100, this goes to 100; at or above the largest step nothing changes, automatic mode
    // included.
    const auto next = std::find_if(ZoomSteps.begin(), ZoomSteps.end(), [scale](int step) { return step > scale; });
    if (next != ZoomSteps.end())
        SetZoomStep(*next);
}

void TfrmLayout::ReduceExecute(vcl::TObject*)
{
    const int scale = Scale();
    // The search runs backwards, so the first smaller step is the nearest one: a fitted 87 goes
    // down to 75.
    const auto previous =
        std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(), [scale](int step) { return step < scale; });
    if (previous != ZoomSteps.rend())
        SetZoomStep(*previous);
}

int TfrmLayout::FitScale(const vcl::TRect& room)
{
    // The site's fit is rounded to the nearest percent, which may overshoot by a pixel
    // and bring up a scroll bar: the largest percent that fits is taken.
    vcl::TCanvas& canvas = *DrawSite1->Canvas();
    TScaler scaler;
    // Trial scales go into a copy, so the site on screen keeps its own scale during the search.
    scaler.Assign(DrawSite1->GetScaler());
    const vcl::TRect area{0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()};
    int scale = DrawSite1->GetFitScale(canvas, room, true, true);
    // If 63 percent gives 781 pixels in a room of 780, the loop tries 62 next. It ends at 1 even
    // when that does not fit either.
    for (; scale > 1; --scale) {
        scaler.SetScale(scale);
        const vcl::TRect device = scaler.LogRectToDev(canvas, area);
        if (device.Right <= room.Right - room.Left && device.Bottom <= room.Bottom - room.Top)
            break;
    }
    return std::max(scale, 1);
}

void TfrmLayout::ResizeStep()
{
    if (FAutoScale) {
        const int edge = ExScrollBox1->Edge();
        const vcl::TRect room{edge, edge, ExScrollBox1->ClientWidth() - edge, ExScrollBox1->ClientHeight() - edge};
        // An empty site or a box with no room inside its edges keeps the scale it had.
        if (DrawSite1->LogWidth() > 0 && DrawSite1->LogHeight() > 0 && room.Right > room.Left
            && room.Bottom > room.Top)
            ApplyScale(FitScale(room));
    } else {
        // The bars return to the start before the site's position is read below, since scrolling
        // moves the site within the box.
        ExScrollBox1->HorzScrollBar()->SetPosition(0);
        ExScrollBox1->VertScrollBar()->SetPosition(0);
    }
    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    if (selected.Count() == 0)
        return;
    // Only the first object of the list is brought into view, however many are selected.
    const TDrawObject* top = selected.Items(0);
    const int left = DrawSite1->x() + top->Left();
    const int upper = DrawSite1->y() + top->Top();
    ScrollSpanIntoView(*ExScrollBox1->HorzScrollBar(), left, left + top->Width(), ExScrollBox1->ClientWidth());
    ScrollSpanIntoView(*ExScrollBox1->VertScrollBar(), upper, upper + top->Height(), ExScrollBox1->ClientHeight());
}

bool TfrmLayout::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        if (watched == static_cast<QObject*>(DrawSite1) || watched == static_cast<QObject*>(FillImage8))
            return SiteMouseEvent(event);
        if (watched == static_cast<QObject*>(rlrHorizontal) || watched == static_cast<QObject*>(rlrVertical)
            || watched == static_cast<QObject*>(shpTop) || watched == static_cast<QObject*>(shpLeft))
            return RulerMouseEvent(watched, event);
    }
    // Resize events are acted on here and still passed to the base filter, whereas the mouse
    // handlers' results are returned directly.
    if (event->type() == QEvent::Resize) {
        if (watched == ExScrollBox1)
            ResizeStep();
        else if (watched == fimgSheetImage)
            PaperSite1->FitToParent();
    }
    return vcl::TForm::eventFilter(watched, event);
}

void TfrmLayout::SnapPoint(TUniversalGhost*, const vcl::TPoint& point, vcl::TPoint& delta)
{
    // Cleared before the Alt test, so holding Alt leaves the point where it is.
    delta = vcl::TPoint{0, 0};
    if (GetShiftState().Contains(vcl::TShiftStateFlag::ssAlt))
        return;
    const TLabelData& document = *frmMain->Document();
    // Converting the pixels to logical units keeps the catch distance equal on screen at different
    // zooms.
    const int tolerance =
        DrawSite1->GetScaler()->DevToLog(*DrawSite1->Canvas(), vcl::TPoint{GuideSnapPixels, 0}).X;
    const vcl::TPoint guide = document.Guide()->GetSnapOffset(point, tolerance);
    const vcl::TPoint grid = document.Grid()->GetSnapOffset(point);
    // Each axis chooses for itself: grid (3, -8) and guide (-2, no target) give (-2, -8). The grid
    // comes first and so wins a tie.
    delta = vcl::TPoint{Nearer(grid.X, guide.X), Nearer(grid.Y, guide.Y)};
}
