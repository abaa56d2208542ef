// The layout editor's painting: the sheet tabs and the drawing over the site.

#include "editor/FLayout.h"

#include "editor/FMain.h"

#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"
#include "document/label/ULabelData.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Text.h"
#include "platform/ui/TabControl.h"

namespace {

// Platform colour values ($00BBGGRR).
constexpr vcl::TColor FaceShapeColor = 0xFFFFFF;
constexpr vcl::TColor LineGridColor = 0xC0C0C0;
// The high byte is blue, so 0xFF0000 paints blue, not red; the guides use the same value.
constexpr vcl::TColor PointGridColor = 0xFF0000;
constexpr vcl::TColor GuideColor = 0xFF0000;
constexpr vcl::TColor CutLineColor = 0x808080;
// The tab's name stands this far above the tab's lower edge.
constexpr int TabTextLift = 3;

// Sets all four pen properties on each call, so no mode or style leaks from one drawing step into
// the next. Width 0 is the thinnest line, one pixel wide at any zoom.
void SetPen(vcl::TCanvas& canvas, vcl::TPenMode mode, vcl::TPenStyle style, vcl::TColor color)
{
    vcl::TPen& pen = *canvas.Pen();
    pen.SetMode(mode);
    pen.SetStyle(style);
    pen.SetWidth(0);
    pen.SetColor(color);
}

} // namespace

void TfrmLayout::DrawSitePaintAfter(vcl::TObject*)
{
    TLabelData* document = frmMain ? frmMain->Document() : nullptr;
    vcl::TCanvas& canvas = *DrawSite1->GetDrawCanvas();
    // With a clear brush the border rectangle further down draws only its outline; a filled one
    // would cover the site.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const vcl::TRect area{0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()};

    // Xor with white inverts the pixels beneath, so the face outline shows on light and dark
    // drawing alike: 0xC0C0C0 turns into 0x3F3F3F. It comes before the grid and guides, which
    // therefore keep their own colours.
    SetPen(canvas, vcl::TPenMode::pmXor, vcl::TPenStyle::psSolid, FaceShapeColor);
    FFaceInfo->DrawFace(canvas, true, FFaceInfo->HasHole());

    // Without a main form or document only the grid and guides are left out; the face, border and
    // cut lines are still drawn.
    if (document) {
        const TGrid& grid = *document->Grid();
        if (grid.LineShape())
            SetPen(canvas, vcl::TPenMode::pmCopy, vcl::TPenStyle::psDot, LineGridColor);
        else
            SetPen(canvas, vcl::TPenMode::pmCopy, vcl::TPenStyle::psSolid, PointGridColor);
        grid.Draw(canvas, area);

        SetPen(canvas, vcl::TPenMode::pmCopy, vcl::TPenStyle::psDot, GuideColor);
        document->Guide()->Draw(canvas, area);
    }

    SetPen(canvas, vcl::TPenMode::pmCopy, vcl::TPenStyle::psSolid, vcl::clBlack);
    canvas.Rectangle(area);

    SetPen(canvas, vcl::TPenMode::pmCopy, vcl::TPenStyle::psDot, CutLineColor);
    FFaceInfo->DrawCutLine(canvas, true);
}

void TfrmLayout::DrawTab(vcl::TTabControl* control, int index, const vcl::TRect& rect, bool)
{
    vcl::TCanvas& canvas = *control->Canvas();
    canvas.FillRect(rect);
    vcl::TRect text = rect;
    // Shortens a copy of the rectangle, so the background fill keeps the full height: a bottom of
    // 20 puts the text's bottom at 17. DT_BOTTOM needs DT_SINGLELINE to take effect, and
    // DT_NOPREFIX keeps an ampersand in a sheet name visible.
    text.Bottom -= TabTextLift;
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::DrawText(canvas.Handle(), control->Tabs()->Strings(index), text,
                  vcl::DT_CENTER | vcl::DT_BOTTOM | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX);
}
