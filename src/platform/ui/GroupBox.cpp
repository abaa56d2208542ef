#include "platform/ui/GroupBox.h"

#include "platform/graphics/Text.h"
#include "platform/ui/Frame3D.h"

#include <QKeySequence>
#include <QShortcut>

namespace vcl {

namespace {

// Where the caption begins.
constexpr int CaptionLeft = 8;

} // namespace

VCL_DEFINE_CLASS(TGroupBox, "TGroupBox")

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(185, 105);
    SetColor(clBtnFace);
    FFont.OnChange = [this](TObject*) {
        update();
        Realign();
    };
}

TGroupBox::~TGroupBox()
{
    DestroyComponents();
}

void TGroupBox::SetCaption(const QString& caption)
{
    if (!SetAndRepaint(FCaption, caption))
        return;
    delete FAccelerator;
    FAccelerator = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return;
    FAccelerator = new QShortcut(key, this, [this] { FocusFirstControl(); });
    FAccelerator->setContext(Qt::WindowShortcut);
}

int TGroupBox::CaptionHeight()
{
    Canvas()->SetFont(&FFont);
    return Canvas()->TextHeight(QStringLiteral("0"));
}

void TGroupBox::AdjustClientRect(TRect& rect)
{
    rect.Top += CaptionHeight();
    InflateRect(rect, -2, -2);
}

void TGroupBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
    const int captionHeight = CaptionHeight();
    // Etched: a highlight frame one pixel right and down of the shadow frame.
    TRect frame{1, captionHeight / 2, Width(), Height()};
    canvas.Brush()->SetColor(clBtnHighlight);
    canvas.FrameRect(frame);
    OffsetRect(frame, -1, -1);
    canvas.Brush()->SetColor(clBtnShadow);
    canvas.FrameRect(frame);
    if (FCaption.isEmpty())
        return;
    TRect text{CaptionLeft, 0, CaptionLeft, captionHeight};
    DrawText(canvas.Handle(), FCaption, text, DT_SINGLELINE | DT_CALCRECT);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(text);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    if (isEnabled())
        DrawText(canvas.Handle(), FCaption, text, DT_SINGLELINE);
    else
        DrawDisabledText(canvas, FCaption, text, DT_SINGLELINE);
}

void TGroupBox::FocusFirstControl()
{
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain())
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

} // namespace vcl
