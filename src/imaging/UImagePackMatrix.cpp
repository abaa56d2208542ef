// TMatrixImagePack: one picture cut into equal cells, numbered row by row.
#include "imaging/UImagePack.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/USupportUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Palette.h"
#include "platform/core/NewInstance.h"

#include <algorithm>
#include <climits>
#include <cstring>

const vcl::TClassInfo& TMatrixImagePack::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TMatrixImagePack>, QStringLiteral("TMatrixImagePack"),
                                      [](auto& b) {
        b.template Object<TResourceImageLoader>(QStringLiteral("ImageLoader"), &TMatrixImagePack::ImageLoader,
                                                &TMatrixImagePack::SetImageLoader);
        b.template Object<TPictureEx>(QStringLiteral("Image"), &TMatrixImagePack::Image, &TMatrixImagePack::SetImage);
        b.Integer(QStringLiteral("CountCol"), &TMatrixImagePack::CountCol, &TMatrixImagePack::SetCountCol).Default(1);
        b.Integer(QStringLiteral("CountRow"), &TMatrixImagePack::CountRow, &TMatrixImagePack::SetCountRow).Default(1);
    });
    return info;
}

namespace {

// Edge N of Count cells over Size pixels, rounded down: a 10-pixel image in three
// columns has cells 0..3, 3..6 and 6..10.
int CellEdge(int n, int size, int count)
{
    return static_cast<int>(int64_t{n} * size / count);
}

} // namespace

TMatrixImagePack::TMatrixImagePack(vcl::TComponent* owner)
    : TImagePack(owner),
      FImage(std::make_unique<TPictureEx>()),
      FImageLoader(std::make_unique<TResourceImageLoader>(FImage.get()))
{
    FImage->OnChange = [this](vcl::TObject*) { Changed(); };
}

TMatrixImagePack::~TMatrixImagePack()
{
    FImageLoader.reset();
    FImage.reset();
}

void TMatrixImagePack::SetImageLoader(const TResourceImageLoader* value)
{
    FImageLoader->Assign(value);
}

void TMatrixImagePack::SetImage(const TPictureEx* value)
{
    FImage->Assign(value);
}

void TMatrixImagePack::SetCountCol(int value)
{
    if (value == FCountCol)
        return;
    FCountCol = value;
    Changed();
}

void TMatrixImagePack::SetCountRow(int value)
{
    if (value == FCountRow)
        return;
    FCountRow = value;
    Changed();
}

int TMatrixImagePack::GetCount()
{
    if (FCountCol < 1 || FCountRow < 1)
        return 0;
    return static_cast<int>(std::min<int64_t>(int64_t{FCountCol} * FCountRow, INT_MAX));
}

bool TMatrixImagePack::InvalidIndex(int index)
{
    return inherited::InvalidIndex(index) || IsPictureEmpty(FImage.get());
}

vcl::TRect TMatrixImagePack::GetImageRect(int index)
{
    if (InvalidIndex(index))
        return {};
    const int row = index / FCountCol;
    if (row >= FCountRow)
        return {};
    const int col = index % FCountCol;
    const int width = FImage->Width();
    const int height = FImage->Height();
    return {CellEdge(col, width, FCountCol), CellEdge(row, height, FCountRow), CellEdge(col + 1, width, FCountCol),
            CellEdge(row + 1, height, FCountRow)};
}

void TMatrixImagePack::DoGetImage(vcl::TPicture& picture, int index)
{
    picture.Assign(nullptr);
    const vcl::TRect cell = GetImageRect(index);
    if (vcl::IsRectEmpty(cell))
        return;
    if (FCountCol == 1 && FCountRow == 1) {
        picture.SetGraphic(FImage->Graphic());
        return;
    }
    TSafetyBitmap bitmap;
    if (IsPaletteDisplay()) {
        bitmap.SetPixelFormat(vcl::TPixelFormat::pf8bit);
        bitmap.SetPalette(vcl::CopyPalette(FImage->Graphic()->Palette()));
    }
    bitmap.SetSize(cell.Right - cell.Left, cell.Bottom - cell.Top);
    bitmap.Canvas()->Draw(-cell.Left, -cell.Top, FImage->Graphic());
    picture.SetGraphic(&bitmap);
}

void TMatrixImagePack::StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index)
{
    const vcl::TRect cell = GetImageRect(index);
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(FImage->Graphic());
    if (!vcl::IsRectEmpty(cell) && bitmap)
        StretchDrawBitmapRect(canvas, rect, *bitmap, cell);
    else
        inherited::StretchDraw(canvas, rect, index);
}

namespace {

// Strips wider than this are not made: the cells are drawn one by one instead.
constexpr int64_t MaxStripWidth = 8192;

// Count copies of Cell of Bitmap side by side, in a 32-bit bitmap of its class: the
// values a transfer of the 24- or 32-bit cell writes into a 32-bit bitmap (a 24-bit
// pixel gains a fourth byte 0), so the strip copies onto 32-bit targets as it is and
// converts onto any other as the cell would.
std::unique_ptr<vcl::TBitmap> CellStrip(const vcl::TBitmap& bitmap, const vcl::TRect& cell, int count)
{
    const int width = cell.Right - cell.Left;
    const int height = cell.Bottom - cell.Top;
    std::unique_ptr<vcl::TBitmap> strip = vcl::NewInstanceLike(bitmap);
    strip->SetPixelFormat(vcl::TPixelFormat::pf32bit);
    strip->SetSize(width * count, height);
    const bool wide = bitmap.PixelFormat() == vcl::TPixelFormat::pf32bit;
    const size_t cellBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = bitmap.ScanLine(cell.Top + y) + static_cast<size_t>(cell.Left) * (wide ? 4 : 3);
        uint8_t* row = strip->ScanLine(y);
        if (wide) {
            std::memcpy(row, source, cellBytes);
        } else {
            for (int x = 0; x < width; ++x) {
                std::memcpy(row + 4 * x, source + 3 * x, 3);
                row[4 * x + 3] = 0;
            }
        }
        for (int i = 1; i < count; ++i)
            std::memcpy(row + static_cast<size_t>(i) * cellBytes, row, cellBytes);
    }
    return strip;
}

} // namespace

void TMatrixImagePack::TileDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index)
{
    // Drawing a row of cells as one strip gives the pixels of drawing each cell (every
    // cell is copied at its own size, and the clip cuts what it would skip), with one
    // transfer per row instead of one per cell.
    const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(FImage->Graphic());
    const vcl::TRect cell = GetImageRect(index);
    const int width = cell.Right - cell.Left;
    const int height = cell.Bottom - cell.Top;
    const int64_t columns = width > 0 ? (int64_t{rect.Right} - rect.Left + width - 1) / width : 0;
    const bool direct = bitmap && (bitmap->PixelFormat() == vcl::TPixelFormat::pf24bit ||
                                   bitmap->PixelFormat() == vcl::TPixelFormat::pf32bit);
    if (!direct || bitmap->Transparent() || height <= 0 || columns < 2 || columns * width > MaxStripWidth ||
        cell.Left < 0 || cell.Top < 0 || cell.Right > bitmap->Width() || cell.Bottom > bitmap->Height()) {
        inherited::TileDraw(canvas, rect, index);
        return;
    }
    const std::unique_ptr<vcl::TBitmap> strip = CellStrip(*bitmap, cell, static_cast<int>(columns));
    for (int top = rect.Top; top < rect.Bottom; top += height) {
        const vcl::TRect row{rect.Left, top, rect.Left + strip->Width(), top + height};
        if (vcl::RectVisible(canvas.SourceHandle(), row))
            canvas.StretchDraw(row, strip.get());
    }
}

void TMatrixImagePack::Loaded()
{
    inherited::Loaded();
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDesigning) || FImageLoader->AutoLoad())
        FImageLoader->LoadImage();
    FImageLoader->SetOwnerLoaded(true);
}
