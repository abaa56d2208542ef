/*
 * Gives a Qt push button the properties and behaviour of a dialog button. Setting the kind fills
 * in caption, glyph and modal result, and changes to the glyph come back through its OnChange to
 * rebuild the icon. Mouse clicks and the window keys for Default and Cancel both end in Qt's
 * clicked signal, which calls Click. That one method acts on the form and then calls OnClick.
 */
#include "platform/ui/BitBtn.h"

#include "platform/ui/Application.h"
#include "platform/ui/ShortCut.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace vcl {

namespace {

// The style's standard picture for the glyph of a kind.
QStyle::StandardPixmap GlyphOf(TBitBtnKind kind)
{
    // SetKind returns before asking for the picture of bkCustom, so the value after the switch is
    // only a fallback.
    switch (kind) {
    case TBitBtnKind::bkOK: return QStyle::SP_DialogOkButton;
    case TBitBtnKind::bkCancel: return QStyle::SP_DialogCancelButton;
    case TBitBtnKind::bkHelp: return QStyle::SP_DialogHelpButton;
    case TBitBtnKind::bkYes: return QStyle::SP_DialogYesButton;
    case TBitBtnKind::bkNo: return QStyle::SP_DialogNoButton;
    case TBitBtnKind::bkClose: return QStyle::SP_DialogCloseButton;
    case TBitBtnKind::bkAbort: return QStyle::SP_DialogAbortButton;
    case TBitBtnKind::bkRetry: return QStyle::SP_DialogRetryButton;
    case TBitBtnKind::bkIgnore: return QStyle::SP_DialogIgnoreButton;
    case TBitBtnKind::bkAll: return QStyle::SP_DialogYesToAllButton;
    case TBitBtnKind::bkCustom: break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

const TClassInfo& TBitBtn::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TBitBtn>, QStringLiteral("TBitBtn"), [](auto& p) {
        p.Boolean(QStringLiteral("Cancel"), &TBitBtn::Cancel, &TBitBtn::SetCancel).Default(0);
        p.String(QStringLiteral("Caption"), &TBitBtn::Caption, &TBitBtn::SetCaption);
        p.Boolean(QStringLiteral("Default"), &TBitBtn::Default, &TBitBtn::SetDefault).Default(0);
        p.template Object<TBitmap>(QStringLiteral("Glyph"), &TBitBtn::Glyph, &TBitBtn::SetGlyph);
        p.Integer(QStringLiteral("HelpContext"), &TBitBtn::HelpContext, &TBitBtn::SetHelpContext).Default(0);
        p.Enumeration(QStringLiteral("Kind"), BitBtnKindTypeInfo(), &TBitBtn::Kind, &TBitBtn::SetKind)
            .Default(static_cast<int64_t>(TBitBtnKind::bkCustom));
        p.Integer(QStringLiteral("ModalResult"), &TBitBtn::ModalResult, &TBitBtn::SetModalResult).Default(mrNone);
        p.Integer(QStringLiteral("NumGlyphs"), &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
        p.Boolean(QStringLiteral("Visible"), &TBitBtn::Visible, &TBitBtn::SetVisible).Default(1);
        p.Event(QStringLiteral("OnClick"), &TBitBtn::OnClick);
    });
    return info;
}

// The Qt parent stays null: the owner governs the component's lifetime, not where the button is
// shown.
TBitBtn::TBitBtn(TComponent* owner) : QPushButton(nullptr), TComponent(owner), FGlyph(std::make_unique<TBitmap>())
{
    resize(75, 25);
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
    // Click is virtual and called through the lambda, so a descendant's override runs for mouse
    // and keyboard alike.
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

TBitBtn::~TBitBtn()
{
    // Runs in the destructor body, while the glyph and the other members still exist.
    DestroyComponents();
}

void TBitBtn::SetName(const QString& name)
{
    TComponent::SetName(name);
    setObjectName(name);
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    FKind = kind;
    // Going back to bkCustom changes only the kind; caption, glyph and modal result stay as they
    // were.
    if (kind == TBitBtnKind::bkCustom)
        return;
    setText(BitBtnKindCaption(kind));
    FGlyph->AssignImage(style()->standardPixmap(GlyphOf(kind)).toImage());
    FModalResult = BitBtnKindModalResult(kind);
    if (kind == TBitBtnKind::bkOK)
        SetDefault(true);
    if (kind == TBitBtnKind::bkCancel)
        SetCancel(true);
}

void TBitBtn::SetNumGlyphs(int value)
{
    // The lower bound also protects the division in GlyphChanged from a zero divisor.
    FNumGlyphs = std::clamp(value, 1, 4);
    GlyphChanged();
}

void TBitBtn::GlyphChanged()
{
    if (FGlyph->Empty()) {
        setIcon(QIcon());
        return;
    }
    // The images lie side by side in one bitmap. A 64 x 16 glyph with NumGlyphs 4 gives a width of
    // 16, and the leftmost 16 x 16 pixels become the icon.
    const int width = FGlyph->Width() / FNumGlyphs;
    setIcon(QIcon(QPixmap::fromImage(FGlyph->Image().copy(0, 0, width, FGlyph->Height()))));
    setIconSize(QSize(width, FGlyph->Height()));
}

void TBitBtn::SetDefault(bool value)
{
    FDefault = value;
    // The key runs ClickByKey, which checks the button's state at the moment of the press, so
    // enabling or hiding the button needs no change to the key.
    SetWindowKey(FDefaultKey, this, value, Qt::Key_Return, [this] { ClickByKey(); });
}

void TBitBtn::SetCancel(bool value)
{
    FCancel = value;
    SetWindowKey(FCancelKey, this, value, Qt::Key_Escape, [this] { ClickByKey(); });
}

void TBitBtn::ClickByKey()
{
    // isVisible also requires the parents to be shown, unlike the Visible property, which looks
    // only at the button's own hidden state. animateClick shows the press and then emits clicked,
    // so the key takes the same path as the mouse.
    if (isEnabled() && isVisible())
        animateClick();
}

void TBitBtn::Click()
{
    // Null when the button's window is not a form; the modal result and closing are then skipped,
    // while help and OnClick still work.
    auto* form = dynamic_cast<TCustomForm*>(window());
    // A button with mrNone leaves the form's result alone, so it does not overwrite one set
    // elsewhere. The result is set before a Close button closes the form.
    if (form && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    if (form && FKind == TBitBtnKind::bkClose)
        form->Close();
    if (FKind == TBitBtnKind::bkHelp && Application)
        Application->HelpContext(FHelpContext);
    if (OnClick)
        OnClick(this);
}

} // namespace vcl
