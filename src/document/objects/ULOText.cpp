/*
 * Holds the settings of a text object and keeps its size, its text path and its stored form in
 * step with them. Text, font and spacing live in the engine, whose change report runs
 * EngineChanged: the path is dropped, the object resized and the listeners told. Settings of
 * appearance alone, such as the colours and the outline, go through Changed, which repaints and
 * notifies. Loaded converts older stored forms once the properties are read. AssignTo copies
 * mostly through the setters, with FAssigning set so that SetVertical does not turn a rectangle
 * that has already been copied.
 */
#include "document/objects/ULOText.h"

#include "foundation/UGeometry.h"

#include "platform/core/ScopeExit.h"

#include <QScopeGuard>

#include <array>
#include <utility>

namespace {

constexpr int DefaultFontSize = 24;

// Shadow offsets by index, in percent of the line height; index 0 is no shadow.
constexpr std::array<std::pair<int, int>, 9> ShadowTable{
    {{0, 0}, {-7, -7}, {0, -7}, {7, -7}, {-7, 0}, {7, 0}, {-7, 7}, {0, 7}, {7, 7}}};
// One past the last table index, 9 at present. The index is what gets stored, so reordering the
// table would change the shadows of existing documents.
constexpr int CustomShadow = static_cast<int>(ShadowTable.size());

constexpr int CurrentVersion = 1;

bool ShadowIsTablePair(const TLOText& t)
{
    return t.Shadow() != CustomShadow;
}

bool ShadowIsCustom(const TLOText& t)
{
    return !ShadowIsTablePair(t);
}

} // namespace

const vcl::TEnumInfo& FieldTypeTypeInfo()
{
    static const vcl::TEnumInfo info{
        QStringLiteral("TFieldType"),
        {QStringLiteral("ftProduct"), QStringLiteral("ftCreatorJapanese"), QStringLiteral("ftCreatorEnglish")}};
    return info;
}

const vcl::TClassInfo& TLOText::StaticClassInfo()
{
    using T = TLOText;
    static const vcl::TClassInfo info(std::in_place_type<TLOText>, QStringLiteral("TLOText"), [](auto& p) {
        // The reader returns the current version whatever version was loaded, so a converted text
        // is saved as a current one and Loaded does not convert it again.
        p.Integer(QStringLiteral("Version"), [](const T&) { return CurrentVersion; }, &T::SetStoredVersion)
            .Stored(true);
        p.template Object<vcl::TStrings>(QStringLiteral("Text"), &T::Text, &T::SetText);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &T::Font, &T::SetFont);
        p.Integer(QStringLiteral("Align"), &T::Align, &T::SetAlign).Default(0);
        p.Boolean(QStringLiteral("Vertical"), &T::Vertical, &T::SetVertical).Default(0);
        p.Integer(QStringLiteral("CharSpacing"), &T::CharSpacing, &T::SetCharSpacing).Default(0);
        p.Integer(QStringLiteral("LineSpacing"), &T::LineSpacing, &T::SetLineSpacing).Default(0);
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Stored(true);
        p.template Object<TCoonsDistortion>(QStringLiteral("CoonsDistortion"), &T::CoonsDistortion,
                                            &T::SetCoonsDistortion);
        p.Integer(QStringLiteral("DistortionRatio"), &T::DistortionRatio, &T::SetDistortionRatio).Stored(true);
        p.template Object<TColorSpec>(QStringLiteral("TextColor"), &T::TextColor, &T::SetTextColor);
        p.Boolean(QStringLiteral("Outline"), &T::Outline, &T::SetOutline).Stored(true);
        p.template Object<TColorSpec>(QStringLiteral("OutlineColor"), &T::OutlineColor, &T::SetOutlineColor);
        p.Integer(QStringLiteral("OutLineWidth"), &T::OutLineWidth, &T::SetOutLineWidth).Stored(true);
        // The shadow is stored in one of two forms: offsets found in the table as their index,
        // others as the two offsets. So (7, 7) is stored as Shadow 8, while (5, 3) is stored as
        // ShadowOffsetX 5 and ShadowOffsetY 3.
        p.Integer(QStringLiteral("Shadow"), &T::Shadow, &T::SetShadow).Info().StoredFn = [](const vcl::TObject& o) {
            return ShadowIsTablePair(static_cast<const T&>(o));
        };
        p.Integer(QStringLiteral("ShadowOffsetX"), &T::ShadowOffsetX, &T::SetShadowOffsetX).Info().StoredFn =
            [](const vcl::TObject& o) { return ShadowIsCustom(static_cast<const T&>(o)); };
        p.Integer(QStringLiteral("ShadowOffsetY"), &T::ShadowOffsetY, &T::SetShadowOffsetY).Info().StoredFn =
            [](const vcl::TObject& o) { return ShadowIsCustom(static_cast<const T&>(o)); };
        p.template Object<TColorSpec>(QStringLiteral("ShadowColor"), &T::ShadowColor, &T::SetShadowColor);
        p.Boolean(QStringLiteral("AutoSize"), &T::AutoSize, &T::SetAutoSize).Stored(true);
        p.Integer(QStringLiteral("Bulge"), &T::Bulge, &T::SetBulge).Stored(true);
        p.Integer(QStringLiteral("FieldNo"), &T::FieldNo, &T::SetFieldNo).Stored(true);
        p.Enumeration(QStringLiteral("FieldType"), FieldTypeTypeInfo(), &T::FieldType, &T::SetFieldType)
            .Stored(true);
        p.Boolean(QStringLiteral("HanToZen"), &T::HanToZen, &T::SetHanToZen).Default(0);
        p.Boolean(QStringLiteral("NumToKnj"), &T::NumToKnj, &T::SetNumToKnj).Default(0);
        p.Boolean(QStringLiteral("MinusExc"), &T::MinusExc, &T::SetMinusExc).Default(0);
        p.Integer(QStringLiteral("FeedAngle"), &T::FeedAngle, &T::SetFeedAngle).Default(0);
        // Accepted when read and turned into a feed angle by SetDiagonalAlign, but not written
        // back; FeedAngle carries the result.
        p.Integer(QStringLiteral("DiagonalAlign"), [](const T&) { return 0; }, &T::SetDiagonalAlign).Stored(false);
    });
    return info;
}

TLOText::TLOText(vcl::TComponent* owner)
    : TLORectBase(owner), FEngine(std::make_unique<TSimpleText>()), FTextColor(std::make_unique<TColorSpec>()),
      FOutlineColor(std::make_unique<TColorSpec>()), FShadowColor(std::make_unique<TColorSpec>()),
      FRotator(std::make_unique<TRotator>()), FTextPath(std::make_unique<TStroke>()),
      FRenderPath(std::make_unique<TStroke>()), FCoonsDistortion(std::make_unique<TCoonsDistortion>())
{
    for (TColorSpec* fill : {FTextColor.get(), FOutlineColor.get(), FShadowColor.get()})
        fill->OnChange = [this](vcl::TObject*) { Changed(); };
    // The font size is set before the engine's OnChange is connected, so EngineChanged does not
    // run on an object still under construction.
    FEngine->Font()->SetSize(DefaultFontSize);
    FEngine->OnChange = [this](vcl::TObject*) { EngineChanged(); };
}

TLOText::~TLOText()
{
    // The engine and the fills go with the object; their changes reach nobody now.
    FEngine->OnChange = nullptr;
    for (TColorSpec* fill : {FTextColor.get(), FOutlineColor.get(), FShadowColor.get()})
        fill->OnChange = nullptr;
}

bool TLOText::GetInterface(const vcl::TGUID& iid, void** out)
{
    // The fill colour would be the shadow's; editors must not offer it as the text's fill.
    if (iid == IDOFillColor::IID)
        return false;
    // A distorted straight text is laid through its distortion, not along a curve.
    if (iid == IDOCurve::IID || iid == IDOLine::IID)
        return !UsesDistortion() && vcl::AnswerInterfaces<IDOCurve, IDOLine>(this, iid, out);
    return vcl::AnswerInterfaces<IDOFeedAngle, IDOBlend, IDOLineColor, IDOAlign, IDOFont, IDOVertical, IDOAutoSize,
                                 IDORotate, IDORotateTo, IDOBulgeSnap>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLOText::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOText*>(dest);
    if (!target)
        return;
    // The inherited copy has already given the target its final rectangle. Without this flag
    // SetVertical would swap that rectangle's sides when the orientations differ. The guard below
    // clears the flag on every way out.
    target->FAssigning = true;
    const auto assigned = qScopeGuard([target] { target->FAssigning = false; });
    target->SetVertical(Vertical());
    target->SetAutoSize(FAutoSize);
    // Written straight to the field, without a notification; SetCoonsDistortion further down
    // reports a change whatever it is given, which covers this one too.
    target->FDistortionRatio = FDistortionRatio;
    target->SetTextColor(FTextColor.get());
    target->SetText(Text());
    target->SetFont(Font());
    target->SetAlign(Align());
    target->SetCharSpacing(CharSpacing());
    target->SetLineSpacing(LineSpacing());
    target->SetAngle(Angle());
    target->SetCoonsDistortion(FCoonsDistortion.get());
    target->SetOutline(FOutline);
    target->SetOutlineColor(FOutlineColor.get());
    target->SetOutLineWidth(FOutLineWidth);
    target->SetShadowOffsetX(FShadowOffsetX);
    target->SetShadowOffsetY(FShadowOffsetY);
    target->SetShadowColor(FShadowColor.get());
    target->SetBulge(Bulge());
    target->FFieldNo = FFieldNo;
    target->FFieldType = FFieldType;
    target->SetHanToZen(HanToZen());
    target->SetNumToKnj(NumToKnj());
    target->SetMinusExc(MinusExc());
    target->SetFeedAngle(FeedAngle());
    // The path comes last because setters such as SetShadowOffsetX run EngineChanged on the
    // target, which would clear a path copied earlier.
    target->FTextPath->Assign(FTextPath.get());
}

void TLOText::Loaded()
{
    inherited::Loaded();
    if (FOutline && FOutLineWidth == 0)
        SetOutLineWidth(1);
    // This conversion has to precede the version check: it sets the bulge that the check tests,
    // and it reads the align value that ConvertOldArcText overwrites with 1.
    if (Align() == 4 || Align() == 5)
        ConvertArcAlign();
    if (FStoredVersion != CurrentVersion && Bulge() != 0)
        ConvertOldArcText();
}

// Replaces the align values 4 and 5 by a bulge on a square around the same centre. The bulge is
// half of the shorter side less the line height, positive for 4 and negative for 5. For (0, 0,
// 100, 60) with a line height of 20, align 4 gives a bulge of 20 and the square (20, 0, 80, 60),
// which shrinks by 10 on each side to (30, 10, 70, 50). The bulge is then half the side of the
// final square.
void TLOText::ConvertArcAlign()
{
    const int h = FEngine->GetLineHeight();
    const vcl::TRect r = LogRect();
    const int w = RectWidth(r);
    const int ht = RectHeight(r);
    const bool outward = Align() == 4;
    vcl::TRect square;
    if (w < ht) {
        SetBulge(outward ? (w - h) / 2 : (h - w) / 2);
        const int top = r.Top + (ht - w) / 2;
        square = vcl::TRect{r.Left, top, r.Right, top + w};
    } else {
        SetBulge(outward ? (ht - h) / 2 : (h - ht) / 2);
        const int left = r.Left + (w - ht) / 2;
        square = vcl::TRect{left, r.Top, left + ht, r.Bottom};
    }
    // A line taller than the square leaves its centre, never an inverted frame.
    const int shrink = std::min(h / 2, RectWidth(square) / 2);
    // With a line height of 80 and a side of 60 the shrink is the smaller of 40 and 30, so the
    // sides just meet at the centre.
    vcl::InflateRect(square, -shrink, -shrink);
    SetLogRect(square);
}

void TLOText::ConvertOldArcText()
{
    FEngine->BeginUpdate();
    const vcl::TScopeExit endUpdate([this] { FEngine->EndUpdate(); });
    FEngine->SetAlign(1);
    FEngine->SetCharSpacing(0);
    vcl::TStrings& lines = *FEngine->Text();
    // Only the first line is kept. Deleting from the end leaves the remaining indices valid, and
    // an empty list stays empty.
    while (lines.Count() > 1)
        lines.Delete(lines.Count() - 1);
    if (Vertical()) {
        const vcl::TRect r = LogRect();
        // The square takes the width as its side and is centred on the old rectangle: (0, 0, 40,
        // 100) becomes (0, 30, 40, 70). The text stays vertical; the quarter turn is taken off the
        // angle instead, so 0 becomes 270.
        const vcl::TRect square{r.Left, r.Top, r.Right, r.Top + RectWidth(r)};
        SetLogRect(CenterRectOn(square, RectCenter(r)));
        SetAngle(Angle() - 90);
    }
}

// For changes that leave the layout alone: the text path is kept and the object is not resized.
void TLOText::Changed()
{
    Invalidate();
    NotifyChange();
}

void TLOText::EngineChanged()
{
    // Dropped first, so that neither the resizing nor a listener meets the path of the former
    // text. The resizing precedes the notification, so listeners see the new size.
    FTextPath->Clear();
    AdjustSize();
    NotifyChange();
    Invalidate();
    UpdateBounds();
}

void TLOText::SetVertical(bool value)
{
    if (value == Vertical())
        return;
    const vcl::TComponentState state = ComponentState();
    const bool reading = state.Contains(vcl::TComponentStateFlag::csReading)
                      || state.Contains(vcl::TComponentStateFlag::csLoading);
    // While a document is read or a copy is made, the rectangle comes from the source and already
    // suits the orientation, so only an ordinary change swaps its sides.
    if (!FAssigning && !reading) {
        const vcl::TPoint c = FRotator->Center;
        const vcl::TRect r = LogRect();
        const vcl::TRect moved{r.Left - c.X, r.Top - c.Y, r.Right - c.X, r.Bottom - c.Y};
        // Swaps the axes about the rotation centre. With the centre at (50, 20), the rectangle (0,
        // 0, 100, 40) becomes (30, -30, 70, 70): 40 by 100 around the same point.
        SetLogRect(vcl::TRect{moved.Top + c.X, moved.Left + c.Y, moved.Bottom + c.X, moved.Right + c.Y});
    }
    // Set after the rectangle is turned, so the resizing that follows an engine change starts from
    // the new shape.
    FEngine->SetVertical(value);
}

void TLOText::SetAngle(int value)
{
    if (value == Angle())
        return;
    // Values from -360 upward come out between 0 and 359: -90 becomes 270 and 360 becomes 0. The
    // engine is given the rotator's result, so both hold the same angle.
    FRotator->SetAngle((value + 360) % 360);
    FEngine->SetAngle(FRotator->Angle());
}

void TLOText::SetCoonsDistortion(const TCoonsDistortion* value)
{
    FCoonsDistortion->Assign(value);
    Changed();
}

void TLOText::SetDistortionRatio(int value)
{
    if (value == FDistortionRatio)
        return;
    FDistortionRatio = value;
    Changed();
}

void TLOText::SetOutline(bool value)
{
    if (value == FOutline)
        return;
    FOutline = value;
    Changed();
}

void TLOText::SetOutLineWidth(int value)
{
    if (value == FOutLineWidth)
        return;
    FOutLineWidth = value;
    Changed();
}

// The index is not kept in a field but looked up from the offsets, so setting an offset directly
// changes it at once: (0, 7) reads as 7, (5, 3) as CustomShadow.
int TLOText::Shadow() const
{
    for (size_t i = 0; i < ShadowTable.size(); ++i)
        if (ShadowTable[i] == std::pair{FShadowOffsetX, FShadowOffsetY})
            return static_cast<int>(i);
    return CustomShadow;
}

void TLOText::SetShadow(int value)
{
    // CustomShadow is refused as well, since it has no pair in the table; the offsets then stay as
    // they are.
    if (value < 0 || value >= CustomShadow)
        return;
    // Each offset that differs is a change of its own. Going from index 0 to 8 passes through (7,
    // 0), which reads as index 5, and runs EngineChanged twice.
    SetShadowOffsetX(ShadowTable[static_cast<size_t>(value)].first);
    SetShadowOffsetY(ShadowTable[static_cast<size_t>(value)].second);
}

void TLOText::SetShadowOffsetX(int value)
{
    if (value == FShadowOffsetX)
        return;
    FShadowOffsetX = value;
    // Unlike the outline, an offset goes through EngineChanged although the engine itself is
    // untouched, so the object is resized and its bounds are updated.
    EngineChanged();
}

void TLOText::SetShadowOffsetY(int value)
{
    if (value == FShadowOffsetY)
        return;
    FShadowOffsetY = value;
    EngineChanged();
}

void TLOText::SetDiagonalAlign(int value)
{
    // Values other than 1 to 4 leave the feed angle alone.
    if (value == 1 || value == 4)
        SetFeedAngle(45);
    else if (value == 2 || value == 3)
        SetFeedAngle(-45);
}

void TLOText::GetTextBounds(vcl::TRect& r)
{
    FEngine->CalcTextRect(LogRect(), false, r);
}

void TLOText::ParentChanged()
{
    // The inherited handling goes first, so the size is worked out after the base has dealt with
    // the new parent.
    inherited::ParentChanged();
    AdjustSize();
}
