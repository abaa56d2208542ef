#pragma once
// TShadowPanel: a painted panel that draws a box with a drop shadow and a caption, and
// whose window is cut to the box and the shadow.

#include "controls/UPaintPanel.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

enum class TAlignmentEx { taeLeftJustify, taeRightJustify, taeCenter, taeLeftRight };
const vcl::TEnumInfo& AlignmentExTypeInfo();

class TShadowPanel : public TPaintPanel {
    Q_OBJECT
    VCL_CLASS(TShadowPanel, TPaintPanel)

    explicit TShadowPanel(vcl::TComponent* owner);
    ~TShadowPanel() override;

    // With taeLeftRight the first line shows at the left and the second at the right of one
    // row; line n is the text after the n-th line feed, up to its first carriage return.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption) { Change(FCaption, caption); }
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* font) { FFont->Assign(font); }
    vcl::TPen* Pen() const { return FPen.get(); }
    void SetPen(vcl::TPen* pen) { FPen->Assign(pen); }
    bool Shadow() const { return FShadow; }
    void SetShadow(bool value);
    vcl::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(vcl::TColor value) { Change(FShadowColor, value); }
    int ShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(int value);
    TAlignmentEx Alignment() const { return FAlignment; }
    void SetAlignment(TAlignmentEx value) { Change(FAlignment, value); }

    // The panel's own: when assigned it does all the painting.
    vcl::TNotifyEvent OnPaint;

protected:
    void Paint() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class T>
    void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }
    // Cuts the window to the box and the shadow, or gives it its whole rectangle back.
    void UpdateShape();
    // One line in the box inset by the pen width; a left clip edge narrows the box.
    void DrawCaptionLine(const vcl::TRect& box, const QString& text, TAlignmentEx alignment, int clipLeft);

    QString FCaption;
    std::unique_ptr<vcl::TFont> FFont;
    std::unique_ptr<vcl::TPen> FPen;
    bool FShadow = true;
    vcl::TColor FShadowColor = vcl::clBlack;
    int FShadowWidth = 2;
    TAlignmentEx FAlignment = TAlignmentEx::taeLeftJustify;
};

// Line Index of Caption: the text after the Index-th line feed up to its first carriage
// return; empty when there is no such line.
QString CaptionLine(const QString& caption, int index);
