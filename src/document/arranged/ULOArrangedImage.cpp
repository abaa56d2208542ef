/*
 * Composes a list of pictures into one square image with a coverage mask and installs both in the
 * object. BuildImage and BuildFixedImage prepare the two bitmaps with InitImages, run the layout
 * for the current style and pass the result to InstallImages. The row layout is planned as a list
 * of cells first and painted afterwards, because the row height has to be found by trial; the
 * scattered and fixed layouts paint as they go. The layout functions are static and work on the
 * bitmaps they are given, so they depend on no object state.
 */
#include "document/arranged/ULOArrangedImage.h"

#include "document/arranged/UAOFixedStyles.h"
#include "document/arranged/UArrangeRing.h"
#include "document/arranged/internal/ArrangeDrawing.h"

#include "foundation/UGeometry.h"

#include "imaging/UPalettes.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

// The names stand in the order of the TArrangeStyle values; a new style has to take the same place
// in both lists.
const vcl::TEnumInfo& ArrangeStyleTypeInfo()
{
    static const vcl::TEnumInfo info{
        QStringLiteral("TArrangeStyle"),
        {QStringLiteral("asNone"), QStringLiteral("asCirCircum"), QStringLiteral("asCirContinue"),
         QStringLiteral("asCirDoughnut"), QStringLiteral("asCirCircle"), QStringLiteral("asRectTile"),
         QStringLiteral("asRectRandom"), QStringLiteral("asFixed")}};
    return info;
}

// Built once, on the first call. The progress receiver is not registered, as it is a borrowed
// pointer and no part of the document.
const vcl::TClassInfo& TLOArrangedImage::StaticClassInfo()
{
    using T = TLOArrangedImage;
    static const vcl::TClassInfo info(
        std::in_place_type<TLOArrangedImage>, QStringLiteral("TLOArrangedImage"), [](auto& p) {
            p.Integer(QStringLiteral("BaseWidth"), &T::BaseWidth, &T::SetBaseWidth).Stored(true);
            p.Integer(QStringLiteral("BaseHeight"), &T::BaseHeight, &T::SetBaseHeight).Stored(true);
            p.Enumeration(QStringLiteral("ArrangeStyle"), ArrangeStyleTypeInfo(), &T::ArrangeStyle,
                          &T::SetArrangeStyle)
                .Stored(true);
            p.Boolean(QStringLiteral("Transform"), &T::Transform, &T::SetTransform).Stored(true);
            p.Boolean(QStringLiteral("Reverse"), &T::Reverse, &T::SetReverse).Stored(true);
            p.Boolean(QStringLiteral("Rotate"), &T::Rotate, &T::SetRotate).Stored(true);
            p.Boolean(QStringLiteral("TileRepeat"), &T::TileRepeat, &T::SetTileRepeat).Stored(true);
        });
    return info;
}

TLOArrangedImage::TLOArrangedImage(vcl::TComponent* owner) : TLOImage(owner) {}

// A target of another class gets only what the base class copies. FProgress stays as it is in the
// target.
void TLOArrangedImage::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOArrangedImage*>(dest);
    if (!target)
        return;
    target->FBaseWidth = FBaseWidth;
    target->FBaseHeight = FBaseHeight;
    target->FArrangeStyle = FArrangeStyle;
    target->FTransform = FTransform;
    target->FReverse = FReverse;
    target->FRotate = FRotate;
    target->FTileRepeat = FTileRepeat;
}

void TLOArrangedImage::GetImageSize(int& width, int& height) const
{
    // 254 base units make one inch, so the base size is in tenths of a millimetre: a smaller side
    // of 1200 gives 850 pixels.
    width = height = vcl::MulDiv(std::min(FBaseWidth, FBaseHeight), 180, 254);
}

void TLOArrangedImage::InitImages(vcl::TBitmap& image, vcl::TBitmap& mask) const
{
    int width = 0;
    int height = 0;
    GetImageSize(width, height);
    // A negative base size yields empty bitmaps instead of a negative size.
    width = std::max(width, 0);
    height = std::max(height, 0);
    image.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    image.SetHandleType(vcl::TBitmapHandleType::bmDIB);
    image.SetSize(width, height);
    image.Canvas()->Brush()->SetColor(vcl::clWhite);
    image.Canvas()->FillRect(vcl::TRect{0, 0, width, height});
    mask.SetPixelFormat(vcl::TPixelFormat::pf8bit);
    mask.SetPalette(GetGrayPalette());
    mask.SetSize(width, height);
    // Black stands for uncovered. The layouts add white where they place a picture, so the mask
    // has to start out entirely black.
    mask.Canvas()->Brush()->SetColor(vcl::clBlack);
    mask.Canvas()->FillRect(vcl::TRect{0, 0, width, height});
    mask.Canvas()->Brush()->SetColor(vcl::clWhite);
}

void TLOArrangedImage::BuildImage(const TArrangePictures& pictures)
{
    TSafetyBitmap image;
    TSafetyBitmap mask;
    InitImages(image, mask);
    switch (FArrangeStyle) {
    // Leaves before InstallImages, so the object keeps its present picture and frame.
    case TArrangeStyle::asNone:
    case TArrangeStyle::asFixed:
        return;
    case TArrangeStyle::asCirCircum:
        ArrangeCircum(pictures, FRotate, FReverse, FProgress, &mask, image);
        break;
    case TArrangeStyle::asCirContinue:
        ArrangeContinue(pictures, FReverse, FProgress, &mask, image);
        break;
    case TArrangeStyle::asCirDoughnut:
        ArrangeDoughnut(pictures, FTransform, FReverse, FProgress, &mask, image);
        break;
    case TArrangeStyle::asCirCircle:
        ArrangeCircle(pictures, FTransform, FReverse, FProgress, &mask, image);
        break;
    case TArrangeStyle::asRectTile:
        ArrangeTile(image, &mask, pictures, FProgress, FTileRepeat);
        break;
    case TArrangeStyle::asRectRandom:
        ArrangeRandom(image, &mask, pictures, FProgress);
        break;
    }
    // Also reached when a layout has drawn nothing: a ring style with two pictures installs a
    // white image under an all black mask.
    InstallImages(image, mask);
}

void TLOArrangedImage::BuildFixedImage(const TArrangePictures& pictures, const TFixedPosition& style)
{
    if (FArrangeStyle != TArrangeStyle::asFixed)
        return;
    TSafetyBitmap image;
    TSafetyBitmap mask;
    InitImages(image, mask);
    DrawFixedPositions(image, &mask, pictures, style, FProgress);
    InstallImages(image, mask);
}

// Picture and frame are replaced together, because a mask fits only the composition it was made
// with.
void TLOArrangedImage::InstallImages(vcl::TBitmap& image, vcl::TBitmap& mask)
{
    ImageData()->Picture()->SetGraphic(&image);
    ImageData()->SetClipAspect(0, 0);
    SetAlphaFrame(true);
    FramePicture()->SetGraphic(&mask);
}

// ---- rows ----

namespace {

// Picture is an index into the picture list. Filler marks a cell that merely completes a row; its
// rectangle may reach past the right edge.
struct TTileCell {
    vcl::TRect Rect;
    int Picture = 0;
    bool Filler = false;
};

// The used size covers the regularly placed cells; fillers do not enlarge it.
struct TTileLayout {
    std::vector<TTileCell> Cells;
    int UsedWidth = 0;
    int UsedHeight = 0;
};

// The cell width of Picture in a row of RowHeight; 0 for a picture without area.
int TileCellWidth(const vcl::TPicture& picture, int rowHeight)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return 0;
    // Keeps the proportions: 400 x 300 in a row of 150 becomes 200 wide. A very narrow picture can
    // come out as 0 too and is then passed over like one without area.
    return vcl::MulDiv(picture.Width(), rowHeight, picture.Height());
}

// Lays the pictures out in rows of RowHeight on Width x Height; false when they do not
// all fit.
bool LayoutTile(const TArrangePictures& pictures, int width, int height, int rowHeight, bool tileRepeat,
                TTileLayout& layout)
{
    layout = TTileLayout{};
    const int n = static_cast<int>(pictures.size());
    if (rowHeight <= 0)
        return false;
    int x = 0;
    int y = 0;
    int fillerIndex = n - 1;
    const auto fillRow = [&] {
        // Pictures from the list end backwards, the last one cut by the edge.
        for (int guard = 0; x < width && guard < n; fillerIndex = (fillerIndex + n - 1) % n) {
            const int w = TileCellWidth(*pictures[fillerIndex], rowHeight);
            if (w <= 0) {
                ++guard;
                continue;
            }
            guard = 0;
            layout.Cells.push_back({vcl::TRect{x, y, x + w, y + rowHeight}, fillerIndex, true});
            x += w;
        }
    };
    // The row is completed before x and y move on, since fillRow works at the current position.
    const auto newRow = [&] {
        if (tileRepeat)
            fillRow();
        x = 0;
        y += rowHeight;
        fillerIndex = n - 1;
    };
    // False means that the row height is too large: the picture is wider than a whole row, or its
    // row would end below the image. A picture without width counts as placed, so that it cannot
    // make every height fail.
    const auto place = [&](int index) {
        const int w = TileCellWidth(*pictures[index % n], rowHeight);
        if (w <= 0)
            return true;
        if (x + w > width) {
            if (x == 0)
                return false;
            newRow();
        }
        if (y + rowHeight > height)
            return false;
        layout.Cells.push_back({vcl::TRect{x, y, x + w, y + rowHeight}, index % n, false});
        x += w;
        layout.UsedWidth = std::max(layout.UsedWidth, std::min(x, width));
        layout.UsedHeight = std::max(layout.UsedHeight, y + rowHeight);
        return true;
    };
    for (int i = 0; i < n; ++i)
        if (!place(i))
            return false;
    // With three pictures, each 200 wide, on a width of 500, the second row holds picture 2, then
    // picture 0 again; picture 1 would end at 600, so fillRow closes the row with picture 2, cut
    // at the edge.
    if (tileRepeat && !layout.Cells.empty()) {
        // The last row is completed with the pictures in list order.
        const int lastRowTop = y;
        for (int i = n; y == lastRowTop; ++i) {
            const int w = TileCellWidth(*pictures[i % n], rowHeight);
            // The width test keeps place from opening a new row here. The bound on i is consulted
            // only for pictures without width.
            if (w <= 0 ? i > 2 * n : x + w > width) {
                fillRow();
                break;
            }
            if (w > 0)
                place(i);
        }
    }
    return true;
}

// The first row height S div k for which every picture is placed.
bool TrialTileLayout(const TArrangePictures& pictures, int width, int height, bool tileRepeat, TTileLayout& layout)
{
    // Tries the tallest rows first, so the pictures come out as large as possible: a height of
    // 1000 gives 1000, 500, 333, 250 and so on. k stops at the height, where rows are one pixel
    // high.
    for (int k = 1; k <= height; ++k)
        if (LayoutTile(pictures, width, height, height / k, tileRepeat, layout))
            return true;
    return false;
}

// A copy of Source's top-left Width x Height, same pixel format and palette.
void CutInto(vcl::TBitmap& dest, const vcl::TBitmap& source, int width, int height)
{
    vcl::TBitmap cut;
    cut.SetPixelFormat(source.PixelFormat());
    // An 8-bit bitmap stores palette indexes, so the copy needs the grey palette before anything
    // is drawn on it.
    if (source.PixelFormat() == vcl::TPixelFormat::pf8bit)
        cut.SetPalette(GetGrayPalette());
    cut.SetSize(width, height);
    cut.Canvas()->Draw(0, 0, const_cast<vcl::TBitmap*>(&source));
    dest.Assign(&cut);
}

} // namespace

void TLOArrangedImage::ArrangeTile(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                                   TPhasedProgressBase* progress, bool tileRepeat)
{
    TTileLayout trial;
    // A list of pictures without area passes the trial with no cells, hence the separate test;
    // front() below needs at least one.
    if (pictures.empty() || !TrialTileLayout(pictures, image.Width(), image.Height(), tileRepeat, trial)
        || trial.Cells.empty())
        return;
    TLayoutProgress phase(progress, static_cast<int>(trial.Cells.size()));
    const int rowHeight = RectHeight(trial.Cells.front().Rect);
    vcl::TBitmap working;
    CutInto(working, image, trial.UsedWidth, trial.UsedHeight);
    vcl::TBitmap workingMask;
    if (mask)
        CutInto(workingMask, *mask, mask->Width(), mask->Height());
    TTileLayout final;
    // Planned again on the used width, so that fillers only close gaps inside it. Cells of 200 on
    // a width of 500 use 400, and a row of two is now full. Regular cells break at the same places
    // as in the trial, so the result needs no check.
    LayoutTile(pictures, trial.UsedWidth, image.Height(), rowHeight, tileRepeat, final);
    for (const TTileCell& cell : final.Cells) {
        working.Canvas()->StretchDraw(cell.Rect, pictures[cell.Picture]->Graphic());
        if (mask) {
            workingMask.Canvas()->Brush()->SetColor(vcl::clWhite);
            workingMask.Canvas()->FillRect(cell.Rect);
        }
        phase.Step();
    }
    const int usedWidth = std::min(final.UsedWidth, trial.UsedWidth);
    const int usedHeight = std::min(final.UsedHeight, trial.UsedHeight);
    // Image and mask are cut to the same size, which keeps them matched pixel for pixel.
    CutInto(image, working, usedWidth, usedHeight);
    if (mask)
        CutInto(*mask, workingMask, usedWidth, usedHeight);
}

// ---- scattered ----

namespace {

// Picture fitted into Box, turned by Angle and drawn centred on the box; its coverage
// added to Mask.
void DrawScattered(vcl::TBitmap& image, vcl::TBitmap* mask, const vcl::TPicture& picture, const vcl::TRect& box,
                   int angle)
{
    const std::unique_ptr<TSafetyBitmap> bitmap = NaturalBitmap(picture);
    DrawPictureTurned(image, mask, *bitmap, angle, box, nullptr);
}

// Gives 0 to n - 1; n must be positive.
int RandomBelow(int n)
{
    return static_cast<int>(QRandomGenerator::global()->bounded(n));
}

// A random entry of the free ones, marked used.
int TakeRandomFree(std::vector<bool>& used, int& freeCount)
{
    // Picks the free entry with this ordinal, so each is equally likely. With entries 1, 3 and 4
    // free, skip = 1 passes 1 and takes 3. The loop has no end test: freeCount must be above zero
    // and match the unused entries.
    int skip = RandomBelow(freeCount);
    for (size_t i = 0;; ++i)
        if (!used[i] && skip-- == 0) {
            used[i] = true;
            --freeCount;
            return static_cast<int>(i);
        }
}

// The side of the grid: k cells by k.
int RandomGridSide(int count)
{
    // The smallest k with 2^k >= count, raised where its square is too small: 5 pictures give 3,
    // while 26 give 5 from the powers and 6 from the root.
    int k = 1;
    while ((int64_t{1} << k) < count)
        ++k;
    // The grid must hold a cell for every picture: k * k >= count.
    return std::max(k, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
}

} // namespace

void TLOArrangedImage::ArrangeRandom(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                                     TPhasedProgressBase* progress)
{
    const int n = static_cast<int>(pictures.size());
    if (n == 0)
        return;
    const int k = RandomGridSide(n);
    const int cells = k * k;
    // Columns across the width and rows down the height: on an image of another shape than
    // a square (a background of a face), rows spaced by the width would put the lower
    // cells and their pictures below the image.
    const int imageWidth = image.Width();
    const int imageHeight = image.Height();
    const int width = vcl::MulDiv(imageWidth, 1, k);
    const int height = vcl::MulDiv(imageHeight, 1, k);
    TLayoutProgress phase(progress, cells);
    std::vector<bool> slotUsed(cells, false);
    std::vector<bool> cellUsed(cells, false);
    int freeSlots = cells;
    int freeCells = cells;
    while (freeSlots > 0) {
        const int slot = TakeRandomFree(slotUsed, freeSlots);
        // Slots below n stand for the pictures themselves and the rest draw one at random. As each
        // slot is taken once, no picture is left out: five pictures on nine cells leave four
        // random ones.
        const int picture = slot < n ? slot : RandomBelow(n);
        const int cell = TakeRandomFree(cellUsed, freeCells);
        const int row = cell / k;
        const int column = cell % k;
        // Scaled from the full width rather than added up from rounded cells: on 980 pixels with k
        // = 6, column 3 starts at 490, not at 3 * 163 = 489.
        const int left = vcl::MulDiv(imageWidth, column, k);
        const int top = vcl::MulDiv(imageHeight, row, k);
        // The box is one and a half cells in each direction, so neighbours overlap and outer
        // pictures can run over the image edge.
        const vcl::TRect box = CenterRectOn(vcl::TRect{0, 0, width + width / 2, height + height / 2},
                                            RectCenter(vcl::TRect{left, top, left + width, top + height}));
        // The first draw gives 0 or 1 in two of ten cases, so one picture in five turns by 0 to 29
        // degrees and the others by 331 to 360, a slight turn the other way.
        const int angle = RandomBelow(10) / 2 == 0 ? RandomBelow(30) : 360 - RandomBelow(30);
        DrawScattered(image, mask, *pictures[picture], box, angle);
        phase.Step();
    }
}

// ---- fixed positions ----

void TLOArrangedImage::DrawFixedPositions(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                                          const TFixedPosition& style, TPhasedProgressBase* progress)
{
    const int side = image.Width();
    TLayoutProgress phase(progress, style.GetCount());
    for (int i = 0; i < style.GetCount() && i < static_cast<int>(pictures.size()); ++i) {
        TFixedPositionRec position;
        style.GetPosition(i, position);
        // The side serves both axes, as the composed image is square. On a side of 850, Left 100
        // and Right 500 become 85 and 425.
        const vcl::TRect cell{vcl::MulDiv(position.Left, side, 1000), vcl::MulDiv(position.Top, side, 1000),
                              vcl::MulDiv(position.Right, side, 1000), vcl::MulDiv(position.Bottom, side, 1000)};
        const vcl::TPicture& picture = *pictures[i];
        // A picture or cell without area is left out, but its position still counts as a step.
        if (picture.Width() > 0 && picture.Height() > 0 && RectWidth(cell) > 0 && RectHeight(cell) > 0) {
            // An upright picture is stretched straight onto the image, and its mask is simply the
            // fitted rectangle.
            if (position.Angle == 0) {
                const vcl::TRect fitted = CenterFitRect(vcl::TRect{0, 0, picture.Width(), picture.Height()}, cell);
                image.Canvas()->StretchDraw(fitted, picture.Graphic());
                if (mask) {
                    mask->Canvas()->Brush()->SetColor(vcl::clWhite);
                    mask->Canvas()->FillRect(fitted);
                }
            } else {
                DrawScattered(image, mask, picture, cell, position.Angle);
            }
        }
        phase.Step();
    }
}
