/*
 * Draws a scroll bar from the images of a pack and turns mouse input into positions between Min
 * and Max. GetPartRect supplies the geometry for both painting and hit testing, so the two work on
 * the same rectangles. MouseDown records the pressed part, the step and the drag origin; after
 * that the timer repeats the step or MouseMove drags the thumb, until MouseUp stops the timer and
 * forgets the part. Clicks, repeats and drags all end in SetPosition, which limits the value,
 * repaints and fires OnChange.
 */
#include "controls/UBitmapScrollBar.h"

#include "imaging/UImagePack.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Filer.h"
#include "platform/core/Reader.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/SavedDCState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Runs during static initialisation for its side effect: the class is registered by name before a
// form that uses it is loaded.
[[maybe_unused]] const bool BitmapScrollBarRegistered = [] {
    vcl::RegisterClass(TBitmapScrollBar::StaticClassInfo());
    return true;
}();

constexpr int RepeatInterval = 50; // milliseconds
// TimerTick uses up six ticks by counting down, so the first repeat comes on the seventh, about
// 350 ms after the press, and then one follows every 50 ms.
constexpr int RepeatDelayTicks = 6;

// Number x Numerator / Denominator rounded half away from zero, in 64 bits.
int64_t MulDiv64(int64_t number, int64_t numerator, int64_t denominator)
{
    const int64_t product = number * numerator;
    int64_t quotient = product / denominator;
    const int64_t remainder = product % denominator;
    // Division truncates towards zero, so a remainder of at least half the denominator moves the
    // quotient one further from zero: -7 / 2 gives -3 with remainder -1, and 2 * 1 >= 2 makes it
    // -4. The denominator must not be zero.
    if (2 * std::llabs(remainder) >= std::llabs(denominator))
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    return quotient;
}

// Inverted rectangles count as empty too, such as a track whose buttons overlap.
bool IsEmpty(const vcl::TRect& rect)
{
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

// The right and bottom edges lie outside, so a pixel on the border of two adjoining parts belongs
// to one of them only.
bool Contains(const vcl::TRect& rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

} // namespace

const vcl::TClassInfo& TBSBImageIndex::StaticClassInfo()
{
    using I = TBSBImageIndex;
    // The defaults repeat the values the constructor sets, item by item; change the two together.
    static const vcl::TClassInfo info(std::in_place_type<I>, QStringLiteral("TBSBImageIndex"), [](auto& p) {
        p.Integer(QStringLiteral("TopLeftUp"), &I::TopLeftUp, &I::SetTopLeftUp).Default(0);
        p.Integer(QStringLiteral("Bar"), &I::Bar, &I::SetBar).Default(1);
        p.Integer(QStringLiteral("Thumb"), &I::Thumb, &I::SetThumb).Default(2);
        p.Integer(QStringLiteral("BottomRightUp"), &I::BottomRightUp, &I::SetBottomRightUp).Default(3);
        p.Integer(QStringLiteral("TopLeftDown"), &I::TopLeftDown, &I::SetTopLeftDown).Default(4);
        p.Integer(QStringLiteral("BottomRightDown"), &I::BottomRightDown, &I::SetBottomRightDown).Default(5);
        p.Integer(QStringLiteral("Erase"), &I::Erase, &I::SetErase).Default(6);
        p.Integer(QStringLiteral("BarTopLft"), &I::BarTopLft, &I::SetBarTopLft).Default(7);
        p.Integer(QStringLiteral("BarBtmRit"), &I::BarBtmRit, &I::SetBarBtmRit).Default(8);
    });
    return info;
}

// Each item starts as its own number, 0 to 8, which fits a pack that holds the nine images in this
// order.
TBSBImageIndex::TBSBImageIndex() : TIntegerList(9)
{
    for (int i = 0; i < Count(); ++i)
        SetValue(i, i);
}

const vcl::TClassInfo& TBitmapScrollBar::StaticClassInfo()
{
    using B = TBitmapScrollBar;
    static const vcl::TClassInfo info(std::in_place_type<B>, QStringLiteral("TBitmapScrollBar"), [](auto& p) {
        p.template Object<TBSBImageIndex>(QStringLiteral("ImageIndex"), &B::ImageIndex, &B::SetImageIndex);
        p.Integer(QStringLiteral("LargeChange"), &B::LargeChange, &B::SetLargeChange).NoDefault();
        p.Integer(QStringLiteral("SmallChange"), &B::SmallChange, &B::SetSmallChange).NoDefault();
        p.Integer(QStringLiteral("Max"), &B::Max, &B::SetMax).NoDefault();
        p.Integer(QStringLiteral("Min"), &B::Min, &B::SetMin).NoDefault();
        p.Integer(QStringLiteral("Position"), &B::Position, &B::SetPosition).NoDefault();
        p.Enumeration(QStringLiteral("Kind"), vcl::ScrollBarKindTypeInfo(), &B::Kind, &B::SetKind).NoDefault();
        p.Event(QStringLiteral("OnChange"), &B::OnChange);
        p.Boolean(QStringLiteral("BarAnime"), &B::BarAnime, &B::SetBarAnime).NoDefault();
    });
    return info;
}

TBitmapScrollBar::TBitmapScrollBar(vcl::TComponent* owner)
    : TBitmapControl(owner), FImageIndex(std::make_unique<TBSBImageIndex>())
{
    resize(16, 121);
    // The lambda holds this, which is sound because the button list belongs to the bar and goes
    // with it.
    FImageIndex->OnChange = [this](vcl::TObject*) { update(); };
    FTimer.setInterval(RepeatInterval);
    connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

TBitmapScrollBar::~TBitmapScrollBar()
{
    // No tick may arrive while the bar is being taken apart.
    FTimer.stop();
    DestroyComponents();
}

void TBitmapScrollBar::DefineProperties(vcl::TFiler& filer)
{
    TBitmapControl::DefineProperties(filer);
    // Values stored under these names are read and dropped, so a form that has them still loads.
    // There is no writer, so they are not saved again.
    for (const char* name : {"Shadow", "BorderLine", "BorderColor", "BarWidth"})
        filer.DefineProperty(QString::fromLatin1(name), [](vcl::TReader& reader) { reader.SkipValue(); }, nullptr,
                             false);
}

void TBitmapScrollBar::SetPosition(int value)
{
    if (value >= FMax)
        value = FMax;
    else if (value < FMin)
        value = FMin;
    // An unchanged position neither repaints nor fires OnChange, so a repeat that has reached the
    // end of the range stays silent.
    if (value == FPosition)
        return;
    FPosition = value;
    update();
    // Fires last, so a handler reads the new position.
    if (OnChange)
        OnChange(this);
}

void TBitmapScrollBar::SetMax(int value)
{
    if (value == FMax)
        return;
    // Stored before SetPosition, which limits against it. Lowering Max from 100 to 50 at position
    // 80 moves the position to 50 and fires OnChange.
    FMax = value;
    if (FPosition > FMax)
        SetPosition(FMax);
    update();
}

void TBitmapScrollBar::SetMin(int value)
{
    if (value == FMin)
        return;
    FMin = value;
    if (FPosition < FMin)
        SetPosition(FMin);
    update();
}

void TBitmapScrollBar::SetKind(vcl::TScrollBarKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    // Swaps the sides only when the shape contradicts the new kind: a 16 by 121 bar turned
    // horizontal becomes 121 by 16, while one that is already wide keeps its size.
    if ((Vertical() && Width() > Height()) || (!Vertical() && Height() > Width())) {
        resize(Height(), Width());
        update();
    }
}

bool TBitmapScrollBar::ImageValid(int index) const
{
    return ImagePack() && !ImagePack()->InvalidIndex(index);
}

vcl::TSize TBitmapScrollBar::ImageSize(int index) const
{
    // A zero size stands for a missing image; DrawTrack relies on it to leave out absent caps.
    if (!ImageValid(index))
        return vcl::TSize{0, 0};
    return vcl::TSize{ImagePack()->GetImageWidth(index), ImagePack()->GetImageHeight(index)};
}

// Gives a part's rectangle in client coordinates, all zeros when the part is not there. The thumb
// asks for the track and the track asks for the buttons, so the calls must not be made to run the
// other way. Button sizes come from the Up images, also while a Down image is shown.
vcl::TRect TBitmapScrollBar::GetPartRect(TBSBPart part)
{
    vcl::TRect rect{};
    int image = -1;
    switch (part) {
    case TBSBPart::TopLeftButton:
        image = FImageIndex->TopLeftUp();
        if (ImageValid(image))
            rect = vcl::TRect{0, 0, ImageSize(image).cx, ImageSize(image).cy};
        break;
    case TBSBPart::BottomRightButton: {
        image = FImageIndex->BottomRightUp();
        if (!ImageValid(image))
            break;
        const vcl::TSize size = ImageSize(image);
        rect = Vertical() ? vcl::TRect{0, Height() - size.cy, size.cx, Height()}
                          : vcl::TRect{Width() - size.cx, 0, Width(), size.cy};
        break;
    }
    case TBSBPart::Track: {
        if (!ImageValid(FImageIndex->Bar()))
            break;
        // Without a button image the track reaches the bar's end.
        const vcl::TRect first = GetPartRect(TBSBPart::TopLeftButton);
        const vcl::TRect second = GetPartRect(TBSBPart::BottomRightButton);
        if (Vertical())
            rect = vcl::TRect{0, first.Bottom, Width(), IsEmpty(second) ? Height() : second.Top};
        else
            rect = vcl::TRect{first.Right, 0, IsEmpty(second) ? Width() : second.Left, Height()};
        // Returns early because the track already spans the full width across the bar and needs no
        // centring.
        return rect;
    }
    case TBSBPart::Thumb: {
        image = FImageIndex->Thumb();
        // Equal limits leave no span to divide by, so there is no thumb.
        if (!ImageValid(image) || FMax == FMin)
            break;
        const vcl::TRect track = GetPartRect(TBSBPart::Track);
        const vcl::TSize size = ImageSize(image);
        const int64_t span = int64_t{FMax} - FMin;
        const int64_t free = Vertical() ? int64_t{track.Bottom - track.Top} - size.cy
                                        : int64_t{track.Right - track.Left} - size.cx;
        // The share of the free track that lies before the thumb, worked out in 64 bits: a 90
        // pixel track and a 10 pixel thumb leave 80, and position 25 of 0 to 100 gives 80 * 25 /
        // 100 = 20.
        const int offset = static_cast<int>(free * (int64_t{FPosition} - FMin) / span);
        rect = Vertical() ? vcl::TRect{0, track.Top + offset, size.cx, track.Top + offset + size.cy}
                          : vcl::TRect{track.Left + offset, 0, track.Left + offset + size.cx, size.cy};
        break;
    }
    case TBSBPart::None: break;
    }
    if (IsEmpty(rect))
        return vcl::TRect{};
    // Centres the part across the bar: a thumb 12 wide in a bar 16 wide moves 2 to the right.
    if (Vertical())
        vcl::OffsetRect(rect, (Width() - (rect.Right - rect.Left)) / 2, 0);
    else
        vcl::OffsetRect(rect, 0, (Height() - (rect.Bottom - rect.Top)) / 2);
    return rect;
}

void TBitmapScrollBar::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    if (!ImageValid(FImageIndex->Bar())) {
        // Shows where the bar is while it has nothing to draw.
        canvas.Pen()->SetStyle(vcl::TPenStyle::psDash);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas.Rectangle(0, 0, Width(), Height());
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        return;
    }
    // DrawPart cuts holes into the clip region; this restores it when painting ends.
    const vcl::TSavedDCState saved(canvas.Handle());
    // With a valid Erase image, odd positions show it in place of the thumb image, so the two
    // alternate as the bar moves by single steps. Comparing with zero also covers negative
    // positions, where the remainder is -1.
    const bool erase = ImageValid(FImageIndex->Erase()) && FPosition % 2 != 0;
    DrawPart(GetPartRect(TBSBPart::Thumb), erase ? FImageIndex->Erase() : FImageIndex->Thumb());
    DrawPart(GetPartRect(TBSBPart::TopLeftButton),
             FHotPart == TBSBPart::TopLeftButton ? FImageIndex->TopLeftDown() : FImageIndex->TopLeftUp());
    DrawPart(GetPartRect(TBSBPart::BottomRightButton), FHotPart == TBSBPart::BottomRightButton
                                                           ? FImageIndex->BottomRightDown()
                                                           : FImageIndex->BottomRightUp());
    // Comes last: the parts drawn before are cut out of the clip region, so the tiles fill only
    // what is left around them.
    DrawTrack(GetPartRect(TBSBPart::Track));
}

void TBitmapScrollBar::DrawPart(const vcl::TRect& rect, int image)
{
    vcl::TCanvas& canvas = *Canvas();
    if (!ImageValid(image) || IsEmpty(rect) || !vcl::RectVisible(canvas.Handle(), rect))
        return;
    ImagePack()->Draw(canvas, rect.Left, rect.Top, image);
    // Keeps the track's tiles off this part. A part that was not drawn is not cut out, and the
    // track shows there.
    vcl::ExcludeClipRect(canvas.Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TBitmapScrollBar::DrawTrack(const vcl::TRect& track)
{
    vcl::TCanvas& canvas = *Canvas();
    const int bar = FImageIndex->Bar();
    const vcl::TSize tile = ImageSize(bar);
    // A tile without area would never advance.
    if (tile.cx <= 0 || tile.cy <= 0 || IsEmpty(track))
        return;
    if (!Vertical()) {
        // With BarAnime the tiles shift with the position: at position 13 a tile 8 wide starts 5
        // pixels before the track. What sticks out over a drawn button is clipped away.
        for (int x = track.Left - (FBarAnime ? FPosition % tile.cx : 0); x < track.Right; x += tile.cx)
            ImagePack()->Draw(canvas, x, track.Top, bar);
        return;
    }
    if (FBarAnime) {
        for (int y = track.Top - FPosition % tile.cy; y < track.Bottom; y += tile.cy)
            ImagePack()->Draw(canvas, track.Left, y, bar);
        return;
    }
    int y = track.Top;
    const int topCap = ImageSize(FImageIndex->BarTopLft()).cy;
    if (topCap > 0) {
        ImagePack()->Draw(canvas, track.Left, y, FImageIndex->BarTopLft());
        y += topCap;
    }
    const int bottomCap = ImageSize(FImageIndex->BarBtmRit()).cy;
    // The tiles stop where the bottom cap begins. In a track from 0 to 100 with caps of 10 and
    // tiles of 30, they start at 10, 40 and 70, and the last is cut off at 90.
    const int end = track.Bottom - bottomCap;
    for (; y < end; y += tile.cy) {
        // Intersecting can only narrow the clip region, so it is restored after each tile;
        // otherwise the next tile would have nothing left to draw in.
        const vcl::TSavedDCState tileClip(canvas.Handle());
        vcl::IntersectClipRect(canvas.Handle(), track.Left, y, track.Right, std::min(y + tile.cy, end));
        ImagePack()->Draw(canvas, track.Left, y, bar);
    }
    if (bottomCap >= 1)
        ImagePack()->Draw(canvas, track.Left, end, FImageIndex->BarBtmRit());
}

// The step is subtracted from the position, so a positive one moves towards Min: the top or left
// button and the track before the thumb give positive steps, the opposite side negative ones. The
// thumb gives 0.
int TBitmapScrollBar::StepOf(TBSBPart part, int x, int y)
{
    switch (part) {
    case TBSBPart::TopLeftButton: return FSmallChange;
    case TBSBPart::BottomRightButton: return -FSmallChange;
    case TBSBPart::Track: {
        const vcl::TRect thumb = GetPartRect(TBSBPart::Thumb);
        if (Vertical())
            return y < thumb.Top ? FLargeChange : -FLargeChange;
        return x >= thumb.Left ? -FLargeChange : FLargeChange;
    }
    default: return 0;
    }
}

void TBitmapScrollBar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    TBitmapControl::MouseDown(button, shift, x, y);
    if (button != vcl::TMouseButton::mbLeft || !isEnabled())
        return;
    FPressedPart = TBSBPart::None;
    // The thumb lies inside the track, so it has to be tested first.
    for (TBSBPart part : {TBSBPart::TopLeftButton, TBSBPart::BottomRightButton, TBSBPart::Thumb, TBSBPart::Track})
        if (Contains(GetPartRect(part), x, y)) {
            FPressedPart = part;
            break;
        }
    FHotPart = FPressedPart;
    // Drags are measured from this point and position, not from the last move, so rounding errors
    // do not add up.
    FDragStart = vcl::TPoint{x, y};
    FDragStartPosition = FPosition;
    FStep = StepOf(FPressedPart, x, y);
    if (FPressedPart == TBSBPart::TopLeftButton || FPressedPart == TBSBPart::BottomRightButton) {
        InvalidateRect(GetPartRect(FPressedPart));
        // Paints the pressed button at once, before SetPosition runs an OnChange handler that may
        // take long.
        Repaint();
    }
    // The thumb and a press outside all parts have no step, so the timer stays off.
    if (FStep == 0)
        return;
    SetPosition(FPosition - FStep);
    FRepeatDelay = RepeatDelayTicks;
    FTimer.start();
}

void TBitmapScrollBar::TimerTick()
{
    if (FRepeatDelay > 0) {
        --FRepeatDelay;
        return;
    }
    SetPosition(FPosition - FStep);
    Repaint();
}

void TBitmapScrollBar::MouseMove(vcl::TShiftState shift, int x, int y)
{
    TBitmapControl::MouseMove(shift, x, y);
    // Once caught, the thumb follows the mouse even when the pointer leaves it.
    if (FPressedPart == TBSBPart::Thumb) {
        DragThumb(x, y);
        return;
    }
    if (FPressedPart == TBSBPart::None)
        return;
    if (Contains(GetPartRect(FPressedPart), x, y)) {
        FHotPart = FPressedPart;
    } else if (FHotPart != TBSBPart::None) {
        // The button shows its Up image while the pointer is off it; FPressedPart stays, so coming
        // back makes it hot again.
        FHotPart = TBSBPart::None;
        update();
    }
}

void TBitmapScrollBar::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    TBitmapControl::MouseUp(button, shift, x, y);
    if (button != vcl::TMouseButton::mbLeft)
        return;
    FTimer.stop();
    if (FPressedPart == TBSBPart::Thumb && Contains(GetPartRect(TBSBPart::Thumb), x, y))
        DragThumb(x, y);
    FPressedPart = TBSBPart::None;
    FHotPart = TBSBPart::None;
    update();
}

// Turns the distance since the press into a position. With 80 free pixels and a range of 0 to 100,
// a drag of 10 pixels from position 20 adds 12.5, rounded to 13, and gives 33.
void TBitmapScrollBar::DragThumb(int x, int y)
{
    const vcl::TRect track = GetPartRect(TBSBPart::Track);
    const vcl::TRect thumb = GetPartRect(TBSBPart::Thumb);
    const int delta = Vertical() ? y - FDragStart.Y : x - FDragStart.X;
    const int range = Vertical() ? (track.Bottom - track.Top) - (thumb.Bottom - thumb.Top)
                                 : (track.Right - track.Left) - (thumb.Right - thumb.Left);
    // A thumb that fills the track has nowhere to go.
    if (range <= 0)
        return;
    const int64_t target = FDragStartPosition + MulDiv64(delta, int64_t{FMax} - FMin, range);
    // The limits are applied in 64 bits, so the cast cannot overflow. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp requires.
    SetPosition(static_cast<int>(std::clamp<int64_t>(target, FMin, std::max(FMin, FMax))));
}
