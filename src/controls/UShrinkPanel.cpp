/*
 * Implements a panel that folds down to its header line and opens again on a click. HeaderHeight
 * is the shared measure: AdjustClientRect takes it off the top of the child area, SetShrinked uses
 * that result to find how much height to remove, and Paint draws the image and caption within it.
 * The header images come from a pack the panel does not own; a listener attached to the pack
 * triggers repaints and clears the pointer when the pack is destroyed.
 */
#include "controls/UShrinkPanel.h"

#include "imaging/UImagePack.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Filer.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"
#include "platform/graphics/Text.h"

#include <algorithm>

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool ShrinkPanelRegistered = [] {
    // Runs during static initialisation. StaticClassInfo builds its object on first call, so the
    // order in which source files are initialised does not matter.
    vcl::RegisterClass(TShrinkPanel::StaticClassInfo());
    return true;
}();

uint32_t CaptionFormat(vcl::TAlignment alignment, vcl::TTextLayout layout)
{
    // Vertical centring and bottom alignment in DrawText work only together with DT_SINGLELINE.
    // Left and top need no flag, as they are what DrawText does without one.
    uint32_t format = vcl::DT_SINGLELINE | vcl::DT_END_ELLIPSIS;
    if (alignment == vcl::TAlignment::taRightJustify)
        format |= vcl::DT_RIGHT;
    else if (alignment == vcl::TAlignment::taCenter)
        format |= vcl::DT_CENTER;
    if (layout == vcl::TTextLayout::tlCenter)
        format |= vcl::DT_VCENTER;
    else if (layout == vcl::TTextLayout::tlBottom)
        format |= vcl::DT_BOTTOM;
    return format;
}

// The size of image Index of Pack; none without the pack or the image.
vcl::TSize ImageSize(TImagePack* pack, int index)
{
    // The zero size lets HeaderHeight fall back to the text height and Paint reserve no width for
    // an image.
    if (!pack || pack->InvalidIndex(index))
        return vcl::TSize{0, 0};
    return vcl::TSize{pack->GetImageWidth(index), pack->GetImageHeight(index)};
}

} // namespace

const vcl::TClassInfo& TShrinkPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TShrinkPanel>, QStringLiteral("TShrinkPanel"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TShrinkPanel::Caption, &TShrinkPanel::SetCaption);
        p.Boolean(QStringLiteral("Shrinked"), &TShrinkPanel::Shrinked, &TShrinkPanel::SetShrinked).NoDefault();
        p.Integer(QStringLiteral("ImageIndexShrinked"), &TShrinkPanel::ImageIndexShrinked,
                  &TShrinkPanel::SetImageIndexShrinked)
            .Default(-1);
        p.Integer(QStringLiteral("ImageIndexExpanded"), &TShrinkPanel::ImageIndexExpanded,
                  &TShrinkPanel::SetImageIndexExpanded)
            .Default(-1);
        p.Enumeration(QStringLiteral("Alignment"), vcl::AlignmentTypeInfo(), &TShrinkPanel::Alignment,
                      &TShrinkPanel::SetAlignment)
            .Default(static_cast<int64_t>(vcl::TAlignment::taLeftJustify));
        p.Enumeration(QStringLiteral("Layout"), vcl::TextLayoutTypeInfo(), &TShrinkPanel::Layout,
                      &TShrinkPanel::SetLayout)
            .Default(static_cast<int64_t>(vcl::TTextLayout::tlCenter));
        p.Enumeration(QStringLiteral("ImageAlignment"), vcl::AlignmentTypeInfo(), &TShrinkPanel::ImageAlignment,
                      &TShrinkPanel::SetImageAlignment)
            .Default(static_cast<int64_t>(vcl::TAlignment::taLeftJustify));
        p.template Component<TImagePack>(QStringLiteral("HeaderImagePack"), &TShrinkPanel::HeaderImagePack,
                                         &TShrinkPanel::SetHeaderImagePack);
        p.Boolean(QStringLiteral("AutoSize"), &TShrinkPanel::AutoSize, &TShrinkPanel::SetAutoSize).Default(0);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TShrinkPanel::Font, &TShrinkPanel::SetFont);
        p.Boolean(QStringLiteral("ParentFont"), &TShrinkPanel::ParentFont, &TShrinkPanel::SetParentFont).Default(1);
    });
    return info;
}

TShrinkPanel::TShrinkPanel(vcl::TComponent* owner)
    : TFillImage(owner),
      FHeaderListener([this](vcl::TObject* sender, const vcl::TGUID& id) { HeaderPackNotify(sender, id); }),
      FFont(std::make_unique<vcl::TFont>())
{
    // The text height feeds HeaderHeight, so a new font can move the top of the child area; a
    // repaint alone would leave the children where they were.
    FFont->OnChange = [this](vcl::TObject*) {
        Realign();
        update();
    };
}

TShrinkPanel::~TShrinkPanel()
{
    // The listener calls back into this panel, so it is taken off a pack that may live on after
    // it.
    if (FHeaderImagePack)
        FHeaderListener.Detach(vcl::Supports<IBroadcaster>(FHeaderImagePack).Get());
    DestroyComponents();
}

void TShrinkPanel::SetShrinked(bool value)
{
    // Also keeps a panel that is already shrunk from having its body height subtracted a second
    // time.
    if (value == FShrinked)
        return;
    FShrinked = value;
    if (FShrinked) {
        vcl::TRect client = ClientRect();
        AdjustClientRect(client);
        // Takes off only the body's height and so keeps whatever Height counts outside the client
        // area. With a height of 204, a client area of 200 and a header of 20, the result is 204 +
        // 20 - 200 = 24. The old height is not recorded here; expanding relies on FExpandHeight
        // alone.
        resize(width(), Height() + client.Top - client.Bottom);
    } else if (FExpandHeight != 0) {
        resize(width(), FExpandHeight);
    }
    update();
}

void TShrinkPanel::SetHeaderImage(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    // The expanded image's height can set the header height, so the children may have to move.
    Realign();
    update();
}

void TShrinkPanel::SetHeaderImagePack(TImagePack* value)
{
    // Must come before the assignment, while the pointer still names the pack that holds the
    // listener. Setting the same pack again detaches and attaches once, leaving a single
    // registration.
    if (FHeaderImagePack)
        FHeaderListener.Detach(vcl::Supports<IBroadcaster>(FHeaderImagePack).Get());
    FHeaderImagePack = value;
    if (FHeaderImagePack)
        FHeaderListener.Attach(vcl::Supports<IBroadcaster>(FHeaderImagePack).Get());
    update();
}

void TShrinkPanel::HeaderPackNotify(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (sender != FHeaderImagePack)
        return;
    // Cleared before the repaint below, so that Paint and the destructor no longer reach for the
    // pack.
    if (id == NID_Destroyed)
        FHeaderImagePack = nullptr; // the broadcaster detaches its listeners itself
    if (id == NID_Destroyed || id == NID_ImagePackChanged)
        update();
}

int TShrinkPanel::HeaderHeight()
{
    // TextHeight measures with the canvas font, so the panel's font has to be set first.
    Canvas()->SetFont(FFont.get());
    // Measures the expanded image in both states, so toggling does not change the header's height,
    // and a fixed digit, so an empty caption still leaves a line. An image 24 high with text 16
    // high gives 24; without an image it is 16.
    return std::max(ImageSize(FHeaderImagePack, FImageIndexExpanded).cy, Canvas()->TextHeight(QStringLiteral("0")));
}

void TShrinkPanel::DefineProperties(vcl::TFiler& filer)
{
    TFillImage::DefineProperties(filer);
    // ExpandHeight is not among the properties in StaticClassInfo, so it is streamed here. Reading
    // stores the value without resizing the panel.
    filer.DefineProperty(
        QStringLiteral("ExpandHeight"), [this](vcl::TReader& reader) { FExpandHeight = reader.ReadInteger(); },
        [this](vcl::TWriter& writer) { writer.WriteInteger(FExpandHeight); }, true);
}

void TShrinkPanel::AdjustClientRect(vcl::TRect& rect)
{
    // The inherited adjustment goes first; the header is then taken off what it leaves.
    TFillImage::AdjustClientRect(rect);
    rect.Top += HeaderHeight();
}

void TShrinkPanel::Paint()
{
    TFillImage::Paint();
    vcl::TCanvas& canvas = *Canvas();
    const vcl::TRect client = ClientRect();
    vcl::TRect header = client;
    header.Bottom = client.Top + HeaderHeight();
    if (FHeaderImagePack) {
        // The expanded image's width is used in both states, so the caption does not shift when
        // the panel is toggled.
        const int imageWidth = ImageSize(FHeaderImagePack, FImageIndexExpanded).cx;
        const int image = FShrinked ? FImageIndexShrinked : FImageIndexExpanded;
        int x = client.Left;
        // With a client area from 0 to 200 and an image 16 wide, left puts the image at 0 and the
        // caption in 16 to 200; right puts them at 184 and in 0 to 184. Centred, the image goes to
        // 92 and the caption keeps the full width, so its text can run over the image.
        switch (FImageAlignment) {
        case vcl::TAlignment::taLeftJustify:
            header.Left += imageWidth;
            break;
        case vcl::TAlignment::taRightJustify:
            x = client.Right - imageWidth;
            header.Right -= imageWidth;
            break;
        case vcl::TAlignment::taCenter:
            x = (client.Right - client.Left - imageWidth) / 2;
            break;
        }
        // Checked separately because image may be the shrunk index, which can be missing from the
        // pack even when the expanded one is there.
        if (!FHeaderImagePack->InvalidIndex(image))
            FHeaderImagePack->Draw(canvas, x, client.Top, image);
    }
    canvas.SetFont(FFont.get());
    // A clear brush draws the text without a background, so the fill image stays visible behind
    // the caption.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::DrawText(canvas.Handle(), FCaption, header, CaptionFormat(FAlignment, FLayout));
}

void TShrinkPanel::Click()
{
    // Toggling first means code run by the inherited Click finds the new state and height.
    SetShrinked(!FShrinked);
    TFillImage::Click();
}

void TShrinkPanel::DblClick()
{
    // Toggles by itself and does not go through Click, so a double click counts as a toggle of its
    // own.
    SetShrinked(!FShrinked);
    TFillImage::DblClick();
}
