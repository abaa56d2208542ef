/*
 * Rolls a text over a kept picture of the parent's background. Step moves the offset and repaints
 * at once; Paint copies the background to a buffer, draws the text there and puts the finished
 * buffer on the screen, so no half-drawn frame shows. A change of the text list refreshes the text
 * copy and marks the height as unmeasured. Nothing here runs a timer: the owner has to call Step
 * for each pixel.
 */
#include "controls/StaffRoll.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Text.h"

#include <QImage>
#include <QPainter>

const vcl::TClassInfo& TStaffRoll::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TStaffRoll>, QStringLiteral("TStaffRoll"), [](auto& p) {
        // The paint box's font, published again: it keeps the paint box's place in streams.
        p.template Object<vcl::TFont>(
            QStringLiteral("Font"), [](const TStaffRoll& c) { return const_cast<TStaffRoll&>(c).Font(); },
            &TStaffRoll::SetFont);
        p.Enumeration(QStringLiteral("Alignment"), vcl::AlignmentTypeInfo(), &TStaffRoll::Alignment,
                      &TStaffRoll::SetAlignment)
            .Default(static_cast<int64_t>(vcl::TAlignment::taLeftJustify));
        p.template Object<vcl::TStrings>(
            QStringLiteral("StaffText"), [](const TStaffRoll& c) { return static_cast<vcl::TStrings*>(c.FStaffText.get()); },
            [](TStaffRoll& c, vcl::TStrings* value) { c.SetStaffText(value); });
        p.Boolean(QStringLiteral("Repeating"), &TStaffRoll::Repeating, &TStaffRoll::SetRepeating);
        p.Event(QStringLiteral("OnRolled"), &TStaffRoll::OnRolled);
    });
    return info;
}

TStaffRoll::TStaffRoll(vcl::TComponent* owner)
    : vcl::TPaintBox(owner), FStaffText(std::make_unique<vcl::TStringList>())
{
    // The height is measured again when Step next needs it. The offset stays, so a text changed in
    // mid-roll goes on from the same place.
    FStaffText->OnChange = [this](vcl::TObject*) {
        FTextData = FStaffText->Text();
        FTextHeight = -1;
        update();
    };
}

TStaffRoll::~TStaffRoll()
{
    // Runs before the members are destroyed, so the text list and bitmaps still exist while owned
    // components go.
    DestroyComponents();
}

void TStaffRoll::SetAlignment(vcl::TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

uint32_t TStaffRoll::TextFormat() const
{
    switch (FAlignment) {
    case vcl::TAlignment::taRightJustify:
        return vcl::DT_RIGHT;
    case vcl::TAlignment::taCenter:
        return vcl::DT_CENTER;
    case vcl::TAlignment::taLeftJustify:
        break;
    }
    return vcl::DT_LEFT;
}

void TStaffRoll::CaptureBackground()
{
    // What the parent paints under the box, without its children (this box among them).
    QImage under(size(), QImage::Format_RGB32);
    // White remains where there is no parent to paint.
    under.fill(Qt::white);
    if (QWidget* parent = parentWidget()) {
        QPainter painter(&under);
        // The region is in the parent's coordinates and lands at the image's origin: for a box at
        // (20, 30) the parent's pixel (20, 30) becomes (0, 0).
        parent->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    FBackground.AssignImage(under);
    // Paint covers the whole box, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

int TStaffRoll::TextHeight()
{
    if (FTextHeight < 0) {
        vcl::TRect measured{0, 0, width(), height()};
        // DT_CALCRECT measures without drawing, so one pixel is bitmap enough; Paint fills the
        // buffer anew anyway.
        FBuffer.SetSize(1, 1);
        FBuffer.Canvas()->SetFont(Font());
        vcl::DrawText(FBuffer.Canvas()->Handle(), FTextData, measured,
                      vcl::DT_CALCRECT | vcl::DT_NOPREFIX | TextFormat());
        FTextHeight = measured.Bottom - measured.Top;
    }
    return FTextHeight;
}

void TStaffRoll::Paint()
{
    if (FBackground.Width() == 0 || FBackground.Height() == 0)
        CaptureBackground();
    FBuffer.Assign(&FBackground);
    vcl::TCanvas* canvas = FBuffer.Canvas();
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas->SetFont(Font());
    // In a box 200 high, offset 50 puts the text's top at 150. The far bottom keeps the rectangle
    // from cutting off long texts.
    vcl::TRect rect{0, height() - FOffset, width(), 32767};
    vcl::DrawText(canvas->Handle(), FTextData, rect, vcl::DT_NOPREFIX | TextFormat());
    Canvas()->Draw(0, 0, &FBuffer);
}

void TStaffRoll::Step()
{
    ++FOffset;
    repaint();
    // The sum is the bottom edge of the text. With a box of 100 and a text of 300, offset 400
    // gives 0 and goes on, 401 gives -1 and starts over. The offset is reset before OnRolled, so
    // the handler sees the new roll.
    if (height() + TextHeight() - FOffset < 0) {
        FOffset = 0;
        if (OnRolled)
            OnRolled(this);
    }
}
