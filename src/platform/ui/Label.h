#pragma once
// TCustomLabel / TLabel: a child widget showing a caption, with "&" marking its
// accelerator: the accelerator (Alt and the marked key) focuses FocusControl. The label
// fills itself with its colour unless Transparent, and with AutoSize takes the size of its
// text (keeping its width when it wraps words).

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"

class QShortcut;

namespace vcl {

class TCustomLabel : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TCustomLabel, TCustomControl)

    // 65 x 17, clBtnFace, AutoSize, ShowAccelChar.
    explicit TCustomLabel(TComponent* owner);
    ~TCustomLabel() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    // The widget the accelerator focuses (a component that is a widget), not owned.
    TComponent* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TComponent* control);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* font) { FFont->Assign(font); }

    // Sizes the label to its text when AutoSize is set.
    void AdjustBounds();

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Runs after the caption changed, however it was set; nothing here.
    virtual void CaptionChanged() {}
    void Paint() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // DrawText's format for the caption.
    uint32_t TextFormat() const;
    // Draws (or with DT_CALCRECT measures) the caption in Rect with the label's font.
    void DoDrawText(TRect& rect, uint32_t format);
    void Changed();
    void UpdateAccelerator();
    void FocusByAccelerator();

    QString FCaption;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TComponent* FFocusControl = nullptr;
    std::unique_ptr<TFont> FFont;
    QShortcut* FAccelerator = nullptr;
};

class TLabel : public TCustomLabel {
    Q_OBJECT
    VCL_CLASS(TLabel, TCustomLabel)

    using TCustomLabel::TCustomLabel;
};

} // namespace vcl
