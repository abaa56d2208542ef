#pragma once
// TShrinkPanel: a collapsible section of the side frames. A header line with a caption and
// a state image of its header pack; below it a body of child controls on the tiled fill
// image. A click on the panel shrinks it to its header or expands it again.

#include "controls/UFillImage.h"

#include "platform/graphics/Font.h"
#include "platform/ui/ControlTypes.h"

class TShrinkPanel : public TFillImage {
    Q_OBJECT
    VCL_CLASS(TShrinkPanel, TFillImage)

    explicit TShrinkPanel(vcl::TComponent* owner);
    ~TShrinkPanel() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { SetAndRepaint(FCaption, value); }
    bool Shrinked() const { return FShrinked; }
    // Shrinks to the header, or returns to ExpandHeight (when that is not 0).
    void SetShrinked(bool value);
    // The height an expanding panel returns to; 0 keeps the height it has.
    int ExpandHeight() const { return FExpandHeight; }
    void SetExpandHeight(int value) { FExpandHeight = value; }
    int ImageIndexExpanded() const { return FImageIndexExpanded; }
    void SetImageIndexExpanded(int value) { SetHeaderImage(FImageIndexExpanded, value); }
    int ImageIndexShrinked() const { return FImageIndexShrinked; }
    void SetImageIndexShrinked(int value) { SetHeaderImage(FImageIndexShrinked, value); }
    vcl::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(vcl::TAlignment value) { SetAndRepaint(FAlignment, value); }
    vcl::TTextLayout Layout() const { return FLayout; }
    void SetLayout(vcl::TTextLayout value) { SetAndRepaint(FLayout, value); }
    vcl::TAlignment ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(vcl::TAlignment value) { SetAndRepaint(FImageAlignment, value); }
    TImagePack* HeaderImagePack() const { return FHeaderImagePack; }
    // Listens to the new pack instead of the old one and repaints.
    void SetHeaderImagePack(TImagePack* value);
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* value) { FFont->Assign(value); }
    // Kept and streamed: the panel sizes itself only by shrinking and expanding.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }

    // The larger of the expanded header image's height and the font's text height.
    int HeaderHeight();

    // "ExpandHeight", always written.
    void DefineProperties(vcl::TFiler& filer) override;

protected:
    // Below the header.
    void AdjustClientRect(vcl::TRect& rect) override;
    void Paint() override;
    // Each toggles Shrinked before its event fires.
    void Click() override;
    void DblClick() override;

private:
    // Stores a header image index; a change realigns and repaints.
    void SetHeaderImage(int& field, int value);
    void HeaderPackNotify(vcl::TObject* sender, const vcl::TGUID& id);

    QString FCaption;
    bool FShrinked = false;
    int FExpandHeight = 0;
    int FImageIndexExpanded = -1;
    int FImageIndexShrinked = -1;
    vcl::TAlignment FAlignment = vcl::TAlignment::taLeftJustify;
    vcl::TTextLayout FLayout = vcl::TTextLayout::tlCenter;
    vcl::TAlignment FImageAlignment = vcl::TAlignment::taLeftJustify;
    TImagePack* FHeaderImagePack = nullptr;
    TListener FHeaderListener;
    std::unique_ptr<vcl::TFont> FFont;
    bool FAutoSize = false;
};
