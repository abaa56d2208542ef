/*
 * Registers the speed button classes for form streaming and implements their properties and
 * painting. Paint runs down the inheritance chain: the framed class draws its frame, the class
 * below it lends its picture to the platform's pattern bitmap, and TSpeedButtonBase finally draws
 * the button with the chosen caption. That pattern bitmap is shared by the whole process, so its
 * original pixels are saved in SavedPattern before a button can paint and are put back after each
 * paint.
 */
#include "controls/UExSpeedButton.h"

#include "controls/UFramedSpeedButton.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PatternBitmap.h"
#include "platform/ui/SizeConstraints.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// Forms read these buttons from their streams.
[[maybe_unused]] const bool ExSpeedButtonsRegistered = [] {
    // The variable exists only so that this lambda runs during static initialisation, before a
    // form is read.
    vcl::RegisterClass(TExSpeedButton::StaticClassInfo());
    vcl::RegisterClass(TSpeedButtonBase::StaticClassInfo());
    vcl::RegisterClass(TSpeedButtonExSp::StaticClassInfo());
    vcl::RegisterClass(TFramedSpeedButtonSp::StaticClassInfo());
    vcl::RegisterClass(TSpeedButtonSpecial::StaticClassInfo());
    return true;
}();

// The platform's pattern for down buttons and the copy of its own pixels.
vcl::TBitmap* SharedPattern()
{
    // CapturePattern and Paint must get the same bitmap the platform draws down buttons with, so
    // the two colours have to stay those the platform asks for.
    return vcl::AllocPatternBitmap(vcl::clBtnFace, vcl::clBtnHighlight);
}

// Null until the first CapturePattern call; one copy serves the buttons of all classes here.
std::unique_ptr<vcl::TBitmap> SavedPattern;

} // namespace

const vcl::TClassInfo& TExSpeedButton::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TExSpeedButton>, QStringLiteral("TExSpeedButton"),
                                      [](auto& p) {
                                          using B = TExSpeedButton;
                                          p.template Component<vcl::TBasicAction>(QStringLiteral("Action"),
                                                                                  &B::Action, &B::SetAction);
                                          p.Set(QStringLiteral("Anchors"), vcl::AnchorKindTypeInfo(), &B::Anchors,
                                                &B::SetAnchors)
                                              .Default(vcl::DefaultAnchors.Bits());
                                          p.Enumeration(QStringLiteral("BiDiMode"), vcl::BiDiModeTypeInfo(),
                                                        &B::BiDiMode, &B::SetBiDiMode)
                                              .Default(static_cast<int64_t>(vcl::TBiDiMode::bdLeftToRight));
                                          p.template Object<vcl::TSizeConstraints>(
                                              QStringLiteral("Constraints"), &B::Constraints, &B::SetConstraints);
                                          // Default names the value that streaming leaves out, so
                                          // it has to match the state of a newly created button;
                                          // otherwise a differing setting would be lost on saving.
                                          p.Boolean(QStringLiteral("Enabled"), &B::Enabled, &B::SetEnabled).Default(1);
                                          p.Boolean(QStringLiteral("ParentBiDiMode"), &B::ParentBiDiMode,
                                                    &B::SetParentBiDiMode)
                                              .Default(1);
                                          p.Boolean(QStringLiteral("ParentFont"), &B::ParentFont, &B::SetParentFont)
                                              .Default(1);
                                          p.Boolean(QStringLiteral("ParentShowHint"), &B::ParentShowHint,
                                                    &B::SetParentShowHint)
                                              .Default(1);
                                          p.template Component<vcl::TPopupMenu>(QStringLiteral("PopupMenu"),
                                                                                &B::PopupMenu, &B::SetPopupMenu);
                                          // No constant default fits here, so a method decides at
                                          // writing time whether the value is stored.
                                          p.Boolean(QStringLiteral("ShowHint"), &B::ShowHint, &B::SetShowHint)
                                              .Stored(&B::IsShowHintStored);
                                          p.Boolean(QStringLiteral("Visible"), &B::Visible, &B::SetVisible).Default(1);
                                      });
    return info;
}

vcl::TBasicAction* TExSpeedButton::Action() const
{
    return vcl::SpeedButtonAction(this);
}

void TExSpeedButton::SetAction(vcl::TBasicAction* action)
{
    vcl::SetSpeedButtonAction(this, action);
}

const vcl::TClassInfo& TSpeedButtonBase::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TSpeedButtonBase>, QStringLiteral("TSpeedButtonBase"),
                                      [](auto& p) {
                                          // NoDefault has the value written even when it is False.
                                          p.Boolean(QStringLiteral("DisableCaption"),
                                                    &TSpeedButtonBase::DisableCaption,
                                                    &TSpeedButtonBase::SetDisableCaption)
                                              .NoDefault();
                                          p.String(QStringLiteral("FixedCaption"), &TSpeedButtonBase::FixedCaption,
                                                   &TSpeedButtonBase::SetFixedCaption);
                                      });
    return info;
}

void TSpeedButtonBase::SetDisableCaption(bool value)
{
    SetAndRepaint(FDisableCaption, value);
}

void TSpeedButtonBase::SetFixedCaption(const QString& value)
{
    SetAndRepaint(FFixedCaption, value);
}

QString TSpeedButtonBase::CaptionToDraw() const
{
    // DisableCaption wins over FixedCaption. With Caption "Open" and FixedCaption "Go" the button
    // draws "Go"; with an empty FixedCaption it draws "Open"; with DisableCaption set it draws no
    // text in either case.
    if (FDisableCaption)
        return QString();
    return FFixedCaption.isEmpty() ? Caption() : FFixedCaption;
}

void TSpeedButtonBase::Paint()
{
    // The text is passed as an argument and Caption stays untouched, so an action can go on
    // updating Caption without affecting what is drawn.
    PaintButton(CaptionToDraw());
}

const vcl::TClassInfo& TSpeedButtonExSp::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TSpeedButtonExSp>, QStringLiteral("TSpeedButtonExSp"),
                                      [](auto& p) {
                                          p.template Object<vcl::TBitmap>(QStringLiteral("DownGlyph"),
                                                                          &TSpeedButtonExSp::DownGlyph,
                                                                          &TSpeedButtonExSp::SetDownGlyph);
                                      });
    return info;
}

TSpeedButtonExSp::TSpeedButtonExSp(vcl::TComponent* owner)
    : TSpeedButtonBase(owner), FDownGlyph(std::make_unique<vcl::TBitmap>())
{
    // Taken in the constructor, because the first Paint of such a button already overwrites the
    // shared pattern.
    CapturePattern();
    // Reacts to the bitmap itself, so drawing into DownGlyph directly repaints the button just as
    // SetDownGlyph does.
    FDownGlyph->OnChange = [this](vcl::TObject*) { update(); };
}

TSpeedButtonExSp::~TSpeedButtonExSp()
{
    // Destroys owned components while FDownGlyph still exists; in a base class destructor the
    // members of this class would already be gone.
    DestroyComponents();
}

void TSpeedButtonExSp::CapturePattern()
{
    // The first copy is kept. A later one, taken while a button paints, could hold that button's
    // DownGlyph instead of the platform's pixels.
    if (SavedPattern)
        return;
    SavedPattern = std::make_unique<vcl::TBitmap>();
    SavedPattern->Assign(SharedPattern());
    // Frees the copy when the application object is destroyed, instead of leaving it to static
    // destruction, which comes after Qt has shut down its graphics.
    qAddPostRoutine([] { SavedPattern.reset(); });
}

void TSpeedButtonExSp::Paint()
{
    vcl::TBitmap* pattern = SharedPattern();
    pattern->Assign(FDownGlyph.get());
    // Other speed buttons draw with the same bitmap and would show this button's picture if it
    // were left there. The guard restores the pixels even when painting throws, and the base Paint
    // must stay inside its scope to see the lent picture.
    const auto restore = qScopeGuard([pattern] { pattern->Assign(SavedPattern.get()); });
    TSpeedButtonBase::Paint();
}

const vcl::TClassInfo& TFramedSpeedButtonSp::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TFramedSpeedButtonSp>,
                                      QStringLiteral("TFramedSpeedButtonSp"), [](auto& p) {
                                          p.Boolean(QStringLiteral("Framed"), &TFramedSpeedButtonSp::Framed,
                                                    &TFramedSpeedButtonSp::SetFramed)
                                              .NoDefault();
                                      });
    return info;
}

void TFramedSpeedButtonSp::SetFramed(bool value)
{
    SetAndRepaint(FFramed, value);
}

void TFramedSpeedButtonSp::Paint()
{
    // The frame is drawn first, so whatever the button paints afterwards lies over it.
    if (FFramed && !Down())
        DrawEtchedFrame(*Canvas(), Width(), Height());
    TSpeedButtonExSp::Paint();
}

// Adds no properties of its own, but needs its own class information because streams find classes
// by name.
VCL_DEFINE_CLASS(TSpeedButtonSpecial, "TSpeedButtonSpecial")
