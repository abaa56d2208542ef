/*
 * Holds a JAN code with its font, colour and angle, and leaves the drawing of bars and digits to
 * DrawJANCode. The font is the master of the colour: the colour object forwards its changes to the
 * font, whose own handler notifies, repaints and updates the bounds. The rotator's centre is kept
 * in step by SetLogRect, and hit test, bounds and outline rely on it.
 */
#include "document/objects/ULOJANCode.h"

#include "document/text/UJANCode.h"

#include "foundation/UGeometry.h"

#include "imaging/UStroke.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/text/MathUtil.h"

#include <array>

namespace {

// 30 mm x 10 mm in logical units.
constexpr int DefaultWidth = 300;
constexpr int DefaultHeight = 100;

} // namespace

const vcl::TClassInfo& TLOJANCode::StaticClassInfo()
{
    using T = TLOJANCode;
    static const vcl::TClassInfo info(std::in_place_type<TLOJANCode>, QStringLiteral("TLOJANCode"), [](auto& p) {
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Stored(true);
        // An empty code is not written to the stream.
        p.String(QStringLiteral("JANCode"), &T::JANCode, &T::SetJANCode).Stored(&T::HasJANCode);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &T::Font, &T::SetFont);
        p.Boolean(QStringLiteral("ShowNumber"), &T::ShowNumber, &T::SetShowNumber).Stored(true);
        p.Boolean(QStringLiteral("ShowFrame"), &T::ShowFrame, &T::SetShowFrame).Stored(true);
    });
    return info;
}

TLOJANCode::TLOJANCode(vcl::TComponent* owner)
    : TLORectBase(owner), FRotator(std::make_unique<TRotator>()), FFont(std::make_unique<TPointBasedFont>()),
      FColorSpec(std::make_unique<TColorSpec>())
{
    FColorSpec->OnChange = [this](vcl::TObject*) { FFont->SetColor(FColorSpec->Color()); };
    FFont->OnChange = [this](vcl::TObject*) {
        NotifyChange();
        Invalidate();
        UpdateBounds();
    };
    // Comes last because it goes through this class's SetLogRect, which needs the rotator and
    // gives it its first centre.
    SetLogRect(vcl::TRect{0, 0, DefaultWidth, DefaultHeight});
}

TLOJANCode::~TLOJANCode()
{
    // The handlers capture this object and reach into its members, so they are removed before
    // those are destroyed.
    FColorSpec->OnChange = nullptr;
    FFont->OnChange = nullptr;
}

bool TLOJANCode::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDORotate, IDOFont, IDOLineColor>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLOJANCode::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOJANCode*>(dest);
    if (!target)
        return;
    target->SetAngle(Angle());
    target->SetJANCode(FJANCode);
    // The colour travels with the font, so the colour object needs no copy of its own.
    target->SetFont(FFont.get());
    target->SetShowNumber(FShowNumber);
    target->SetShowFrame(FShowFrame);
}

void TLOJANCode::Changed()
{
    NotifyChange();
    Invalidate();
}

void TLOJANCode::SetAngle(int value)
{
    if (value == Angle())
        return;
    FRotator->SetAngle(value);
    Changed();
    // The enclosing bounds depend on the angle, unlike the code and the two switches, whose
    // setters just notify and repaint.
    UpdateBounds();
}

void TLOJANCode::SetJANCode(const QString& value)
{
    if (value == FJANCode)
        return;
    // The text is kept as given; no digits or length are checked here.
    FJANCode = value;
    Changed();
}

void TLOJANCode::SetShowNumber(bool value)
{
    if (value == FShowNumber)
        return;
    FShowNumber = value;
    Changed();
}

void TLOJANCode::SetShowFrame(bool value)
{
    if (value == FShowFrame)
        return;
    FShowFrame = value;
    Changed();
}

// The returned object stays owned by this one, and a change made to it reaches the font through
// OnChange.
TColorSpec* TLOJANCode::GetColor()
{
    // The font's colour may have come with an assigned or stored font.
    FColorSpec->SetColor(FFont->Color());
    return FColorSpec.get();
}

void TLOJANCode::SetColor(TColorSpec* value)
{
    FColorSpec->SetColor(value->Color());
}

void TLOJANCode::SetLogRect(const vcl::TRect& r)
{
    inherited::SetLogRect(r);
    // Taken from the rectangle the base has stored, not from the argument, and set before the
    // bounds are updated, since GetEncloseBounds turns the corners about this centre.
    FRotator->Center = RectCenter(LogRect());
    UpdateBounds();
}

// Does not set the centre itself, so it is correct only while SetLogRect has seen every change of
// the rectangle. The corners are listed in order around the frame, as the polygon needs.
vcl::HRGN TLOJANCode::TurnedFrameRegion() const
{
    const vcl::TRect& r = LogRect();
    std::array<vcl::TPoint, 4> corners{{{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}};
    FRotator->Transform(corners);
    return vcl::CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), vcl::WINDING);
}

bool TLOJANCode::HitTest(const vcl::TPoint& logPoint)
{
    return vcl::PtInRegion(TurnedFrameRegion(), logPoint.X, logPoint.Y);
}

void TLOJANCode::GetEncloseBounds(vcl::TRect& rect)
{
    vcl::GetRgnBox(TurnedFrameRegion(), rect);
}

void TLOJANCode::SetEncloseSize(int width, int height)
{
    // A copy of the old rectangle, from which both sides are computed before a single SetLogRect.
    // A frame of 300 x 100 with bounds of 100 x 300, asked for 200 x 600, becomes 300 * 200 / 100
    // = 600 wide and 100 * 600 / 300 = 200 high. The unturned left and top stay, but the centre
    // moves, so a turned frame's enclosing box may shift.
    const vcl::TRect r = LogRect();
    int w = width;
    int h = height;
    if (Angle() != 0) {
        vcl::TRect e;
        GetEncloseBounds(e);
        // Bounds without extent give no scale: that side keeps its size.
        w = RectWidth(e) != 0 ? vcl::MulDiv(RectWidth(r), width, RectWidth(e)) : RectWidth(r);
        h = RectHeight(e) != 0 ? vcl::MulDiv(RectHeight(r), height, RectHeight(e)) : RectHeight(r);
    }
    SetLogRect(vcl::TRect{r.Left, r.Top, r.Left + w, r.Top + h});
}

void TLOJANCode::DrawOutline(vcl::TCanvas& canvas)
{
    TStroke stroke;
    stroke.SetRect(LogRect());
    Transform(*FRotator, stroke);
    stroke.Draw(canvas);
}

void TLOJANCode::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    // DrawJANCode receives no font, so the canvas must carry it beforehand. It gets the unturned
    // rectangle together with the angle.
    canvas.Font()->Assign(FFont.get());
    DrawJANCode(canvas, FJANCode, LogRect(), FShowFrame, FShowNumber, Angle());
}
