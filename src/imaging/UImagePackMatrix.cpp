// TMatrixImagePack: one picture cut into equal cells, numbered row by row.
#include "imaging/UImagePack.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/USupportUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"

#include <algorithm>
#include <climits>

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

void TMatrixImagePack::Loaded()
{
    inherited::Loaded();
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDesigning) || FImageLoader->AutoLoad())
        FImageLoader->LoadImage();
    FImageLoader->SetOwnerLoaded(true);
}
