#pragma once
// TImagePanel: a painted panel that shows a picture fitted into it with its aspect ratio
// kept and centred on whole pixels, with an optional frame round the panel and round the
// picture.

#include "controls/UPaintPanel.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Picture.h"

class TImagePanel : public TPaintPanel {
    Q_OBJECT
    VCL_CLASS(TImagePanel, TPaintPanel)

    explicit TImagePanel(vcl::TComponent* owner);
    ~TImagePanel() override;

    vcl::TPicture* Picture() const { return FPicture.get(); }
    // Copies Picture.
    void SetPicture(vcl::TPicture* picture) { FPicture->Assign(picture); }
    // A frame of BorderColor round the panel; the picture fits inside it.
    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    vcl::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(vcl::TColor value);
    // A frame of BorderColor round the picture.
    bool ImageBorder() const { return FImageBorder; }
    void SetImageBorder(bool value);
    // Whether the picture draws transparently (bitmaps with light grey F0 F0 F0 as their
    // transparent colour).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // The picture's place in client coordinates; kept as it was while the picture is empty.
    const vcl::TRect& ImageRect() const { return FImageRect; }

protected:
    void Paint() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CalcImageRect();
    void PictureChanged();
    // The background: a BorderColor frame filled with the brush, or the brush alone.
    void PaintBackground();

    std::unique_ptr<vcl::TPicture> FPicture;
    vcl::TColor FBorderColor = vcl::clBlack;
    bool FBorder = true;
    bool FTransparent = false;
    bool FImageBorder = false;
    vcl::TRect FImageRect;
};

// The decode scale of a JPEG picture FullWidth wide shown in a panel PanelWidth wide.
vcl::TJPEGScale JPEGScaleFor(int fullWidth, int panelWidth);
