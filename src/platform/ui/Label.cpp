#include "platform/ui/Label.h"

#include "platform/graphics/Text.h"
#include "platform/ui/Frame3D.h"

#include <QKeySequence>
#include <QShortcut>

namespace vcl {

const TClassInfo& TCustomLabel::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TCustomLabel>, QStringLiteral("TCustomLabel"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TCustomLabel::Align, &TCustomLabel::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alNone));
        p.Enumeration(QStringLiteral("Alignment"), AlignmentTypeInfo(), &TCustomLabel::Alignment,
                      &TCustomLabel::SetAlignment)
            .Default(static_cast<int64_t>(TAlignment::taLeftJustify));
        p.Boolean(QStringLiteral("AutoSize"), &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(1);
        p.String(QStringLiteral("Caption"), &TCustomLabel::Caption, &TCustomLabel::SetCaption);
        p.Integer(QStringLiteral("Color"), &TCustomLabel::Color, &TCustomLabel::SetColor, &ColorIdents())
            .Default(clBtnFace);
        p.template Component<TComponent>(QStringLiteral("FocusControl"), &TCustomLabel::FocusControl,
                                         &TCustomLabel::SetFocusControl);
        p.template Object<TFont>(QStringLiteral("Font"), &TCustomLabel::Font, &TCustomLabel::SetFont);
        p.Enumeration(QStringLiteral("Layout"), TextLayoutTypeInfo(), &TCustomLabel::Layout, &TCustomLabel::SetLayout)
            .Default(static_cast<int64_t>(TTextLayout::tlTop));
        p.Boolean(QStringLiteral("ShowAccelChar"), &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
            .Default(1);
        p.Boolean(QStringLiteral("Transparent"), &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(0);
        p.Boolean(QStringLiteral("WordWrap"), &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(0);
        p.Event(QStringLiteral("OnClick"), &TCustomLabel::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TCustomLabel::OnDblClick);
        p.Event(QStringLiteral("OnDragDrop"), &TCustomLabel::OnDragDrop);
        p.Event(QStringLiteral("OnDragOver"), &TCustomLabel::OnDragOver);
        p.Event(QStringLiteral("OnEndDrag"), &TCustomLabel::OnEndDrag);
        p.Event(QStringLiteral("OnMouseDown"), &TCustomLabel::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TCustomLabel::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TCustomLabel::OnMouseUp);
        p.Event(QStringLiteral("OnStartDrag"), &TCustomLabel::OnStartDrag);
    });
    return info;
}

VCL_DEFINE_CLASS(TLabel, "TLabel")

TCustomLabel::TCustomLabel(TComponent* owner) : TCustomControl(owner), FFont(std::make_unique<TFont>())
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    resize(65, 17);
    SetColor(clBtnFace);
    FFont->OnChange = [this](TObject*) { Changed(); };
}

TCustomLabel::~TCustomLabel()
{
    DestroyComponents();
}

void TCustomLabel::Changed()
{
    AdjustBounds();
    update();
}

void TCustomLabel::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    UpdateAccelerator();
    Changed();
    CaptionChanged();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    SetAndRepaint(FAlignment, value);
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    SetAndRepaint(FLayout, value);
}

void TCustomLabel::SetAutoSize(bool value)
{
    if (value != FAutoSize) {
        FAutoSize = value;
        Changed();
    }
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (value != FWordWrap) {
        FWordWrap = value;
        Changed();
    }
}

void TCustomLabel::SetTransparent(bool value)
{
    SetAndRepaint(FTransparent, value);
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (value == FShowAccelChar)
        return;
    FShowAccelChar = value;
    UpdateAccelerator();
    Changed();
}

void TCustomLabel::SetFocusControl(TComponent* control)
{
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = control;
    if (control)
        control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomLabel::UpdateAccelerator()
{
    delete FAccelerator;
    FAccelerator = nullptr;
    const QKeySequence key = FShowAccelChar ? QKeySequence::mnemonic(FCaption) : QKeySequence();
    if (key.isEmpty())
        return;
    FAccelerator = new QShortcut(key, this, [this] { FocusByAccelerator(); });
    FAccelerator->setContext(Qt::WindowShortcut);
}

void TCustomLabel::FocusByAccelerator()
{
    auto* target = dynamic_cast<QWidget*>(FFocusControl);
    if (target && isEnabled() && target->isEnabled() && target->isVisible())
        target->setFocus(Qt::ShortcutFocusReason);
}

uint32_t TCustomLabel::TextFormat() const
{
    static constexpr uint32_t alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    uint32_t format = DT_EXPANDTABS | alignments[static_cast<int>(FAlignment)];
    if (FWordWrap)
        format |= DT_WORDBREAK;
    if (!FShowAccelChar)
        format |= DT_NOPREFIX;
    return format;
}

void TCustomLabel::DoDrawText(TRect& rect, uint32_t format)
{
    TCanvas& canvas = *Canvas();
    canvas.SetFont(FFont.get());
    // An empty caption measures as one line.
    const QString text = FCaption.isEmpty() && (format & DT_CALCRECT) ? QStringLiteral(" ") : FCaption;
    if (format & DT_CALCRECT) {
        DrawText(canvas.Handle(), text, rect, format);
        return;
    }
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    if (isEnabled()) {
        DrawText(canvas.Handle(), text, rect, format);
        return;
    }
    DrawDisabledText(canvas, text, rect, format);
}

void TCustomLabel::Paint()
{
    TCanvas& canvas = *Canvas();
    if (!FTransparent) {
        canvas.Brush()->SetColor(Color());
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.FillRect(ClientRect());
    }
    TRect rect = ClientRect();
    if (FLayout != TTextLayout::tlTop) {
        TRect measured = rect;
        DoDrawText(measured, TextFormat() | DT_CALCRECT);
        const int textHeight = measured.Bottom - measured.Top;
        rect.Top = FLayout == TTextLayout::tlBottom ? rect.Bottom - textHeight
                                                     : (rect.Top + rect.Bottom - textHeight) / 2;
    }
    DoDrawText(rect, TextFormat());
}

void TCustomLabel::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    if (FWordWrap)
        AdjustBounds();
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    TRect rect = ClientRect();
    DoDrawText(rect, TextFormat() | DT_CALCRECT);
    const int width = FWordWrap ? Width() : rect.Right - rect.Left;
    int left = x();
    if (!FWordWrap && FAlignment == TAlignment::taRightJustify)
        left += Width() - width;
    else if (!FWordWrap && FAlignment == TAlignment::taCenter)
        left += (Width() - width) / 2;
    setGeometry(left, y(), width, rect.Bottom - rect.Top);
}

} // namespace vcl
