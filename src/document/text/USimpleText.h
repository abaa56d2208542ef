#pragma once
// TSimpleText: the text engine of the text objects. It lays out a multi-line text,
// horizontal or vertical (top-to-bottom columns, right to left), aligned at the start,
// the centre, the end or spread evenly, optionally slanted by a line-feed angle, turned by
// an angle or bent along a circular arc (bulge), and draws it character by character or
// records its outline as a path. Every string of Text is one line; lines are never
// wrapped. The engine measures on one shared bitmap whose font works at 254 pixels per
// inch, so text geometry is in logical units of 0.1 mm, and keeps one measured layout per
// line until text, font, spacing, direction or conversions change.
//
// TPointBasedFont: a font stored by its point size (Size) rather than its pixel height.

#include "document/text/UTextUtil.h"
#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

#include <memory>
#include <vector>

class TStroke;

class TPointBasedFont : public vcl::TFont {
    VCL_CLASS(TPointBasedFont, vcl::TFont)
};

class TSimpleText : public vcl::TPersistent {
    VCL_CLASS(TSimpleText, vcl::TPersistent)

    TSimpleText();
    ~TSimpleText() override;

    void BeginUpdate();
    // Fires OnChange when the outermost bracket closes after a change.
    void EndUpdate();
    // Notes a change and fires OnChange unless an update bracket is open.
    void Changed(vcl::TObject* sender);

    // The lines as entered.
    vcl::TStrings* Text() const { return FText.get(); }
    // Assigns only when the lines differ.
    void SetText(const vcl::TStrings* value);
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(const vcl::TFont* value);
    // 0 start (left, or top for vertical lines), 1 centre, 2 end, 3 spread evenly.
    int Align() const { return FAlign; }
    void SetAlign(int value);
    // Vertical writing with the "@" faces.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool value);
    // Extra advance after each character.
    int CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(int value);
    // Extra distance between lines.
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int value);
    // The signed sagitta of the arc the lines follow; 0 is straight.
    int Bulge() const { return FBulge; }
    void SetBulge(int value);
    // Degrees, clockwise on the page.
    int Angle() const { return FAngle; }
    void SetAngle(int value);
    // Half-width characters to full width; with MinusExc the hyphen "-" stays half-width.
    bool HanToZen() const { return FHanToZen; }
    void SetHanToZen(bool value);
    // Full-width digits to kanji numerals (after HanToZen, which makes ASCII digits full width).
    bool NumToKnj() const { return FNumToKnj; }
    void SetNumToKnj(bool value);
    bool MinusExc() const { return FMinusExc; }
    void SetMinusExc(bool value);
    // Degrees by which the line feed slants the block; only start and end alignment slant.
    int FeedAngle() const { return FFeedAngle; }
    void SetFeedAngle(int value);
    // The colour the canvas font takes when drawing; set by the owner before each draw.
    vcl::TColor FontColor() const { return FFontColor; }
    void SetFontColor(vcl::TColor value) { FFontColor = value; }

    // Text, or the placeholder line "未入力項目" when Text has none, after the conversions.
    vcl::TStrings& GetDisplayLines();
    // The cell height of the font on the measuring canvas.
    int GetLineHeight();
    // Measures every display line unless the layouts are still valid.
    void Measure();
    // Gives Canvas the engine's font at the canvas's resolution, in FontColor, without
    // underline and strike-out (the engine draws them), vertical when the text is.
    void ApplyFont(vcl::TCanvas& canvas);
    // R := the rectangle the text occupies when laid out in Rect; the line layouts are
    // aligned to Rect on the way. ForAutoSize measures spread lines at the start.
    void CalcTextRect(const vcl::TRect& rect, bool forAutoSize, vcl::TRect& r);
    // Draws the text laid out in Rect, with underline and strike-out bars.
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect);
    // Appends the outline of the text as Draw would draw it in Rect to Stroke.
    void BuildPath(TStroke& stroke, const vcl::TRect& rect, bool withDecorations);

    // One layout per display line, as the last CalcTextRect aligned them; empty when they
    // must be measured again.
    const std::vector<TCharLayout>& Lines() const { return FLines; }

    vcl::TNotifyEvent OnChange;

protected:
    // Copies every published property and the converted lines into another engine.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void TextChanged(vcl::TObject* sender);
    void FontChanged(vcl::TObject* sender);
    // A change that the measured layouts do not survive.
    void LayoutChanged();
    void ConversionChanged();
    void Render(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations);
    void DrawStraight(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations);
    void DrawRotated(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations);
    void DrawBulged(vcl::TCanvas& canvas, const vcl::TRect& rect);

    std::unique_ptr<vcl::TStringList> FConvertedLines;
    std::unique_ptr<vcl::TStringList> FText;
    std::unique_ptr<TPointBasedFont> FFont;
    int FAlign = 0;
    bool FVertical = false;
    int FCharSpacing = 0;
    int FLineSpacing = 0;
    int FBulge = 0;
    int FAngle = 0;
    int FUpdateCount = 0;
    int FChangeCount = 0;
    bool FNumToKnj = false;
    bool FHanToZen = false;
    bool FMinusExc = false;
    std::vector<TCharLayout> FLines;
    int FFeedAngle = 0;
    vcl::TColor FFontColor = vcl::clBlack;
};

// Adds Delta to every position of L and to its Start and End.
void ShiftLine(TCharLayout& l, int delta);

// The placeholder line and the measuring bitmap, made after the GUI application and
// freed before it goes; nested calls count.
void InitializeSimpleText();
void FinalizeSimpleText();
