// The matrix paper: a grid of equal faces.
#include "document/papers/UPaperInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

const vcl::TClassInfo& TMatrixPaperInfo::StaticClassInfo()
{
    using T = TMatrixPaperInfo;
    // These setters each store their own value without looking at another property, so the grid
    // does not depend on the order of reading.
    static const vcl::TClassInfo info(std::in_place_type<T>, QStringLiteral("TMatrixPaperInfo"), [](auto& p) {
        p.Integer(QStringLiteral("TopOffset"), &T::TopOffset, &T::SetTopOffset);
        p.Integer(QStringLiteral("LeftOffset"), &T::LeftOffset, &T::SetLeftOffset);
        p.Integer(QStringLiteral("BottomMargin"), &T::BottomMargin, &T::SetBottomMargin);
        p.Integer(QStringLiteral("RightMargin"), &T::RightMargin, &T::SetRightMargin);
        p.Integer(QStringLiteral("FaceWidth"), &T::FaceWidth, &T::SetFaceWidth);
        p.Integer(QStringLiteral("FaceHeight"), &T::FaceHeight, &T::SetFaceHeight);
        p.Integer(QStringLiteral("FaceCountX"), &T::FaceCountX, &T::SetFaceCountX);
        p.Integer(QStringLiteral("FaceCountY"), &T::FaceCountY, &T::SetFaceCountY);
        p.Enumeration(QStringLiteral("FaceShape"), FaceShapeTypeInfo(), &T::FaceShape, &T::SetFaceShape);
        p.String(QStringLiteral("FacePurpose"), &T::FacePurpose, &T::SetFacePurpose);
        p.Integer(QStringLiteral("FaceMargin"), &T::FaceMargin, &T::SetFaceMargin);
        DeclareFaceTail(p);
    });
    return info;
}

TMatrixPaperInfo::TMatrixPaperInfo(vcl::TComponent* owner) : TPaperInfo(owner) {}

void TMatrixPaperInfo::Assign(const vcl::TPersistent* source)
{
    // Runs first and for every source, so a free paper still passes on its size, names and
    // purposes, while the grid and face fields here keep their values.
    inherited::Assign(source);
    const auto* paper = dynamic_cast<const TMatrixPaperInfo*>(source);
    if (!paper)
        return;
    FTopOffset = paper->FTopOffset;
    FLeftOffset = paper->FLeftOffset;
    FBottomMargin = paper->FBottomMargin;
    FRightMargin = paper->FRightMargin;
    FFaceWidth = paper->FFaceWidth;
    FFaceHeight = paper->FFaceHeight;
    FFaceCountX = paper->FFaceCountX;
    FFaceCountY = paper->FFaceCountY;
    FFace.Assign(&paper->FFace);
}

// The product is formed in 64 bits before it is capped: 100000 x 100000 would overflow an int but
// yields 2147483647 here. Counts of -3 and 4 yield 0.
int TMatrixPaperInfo::GetFaceCount() const
{
    // A stored grid too large to count (a damaged file) has as many faces as an int holds.
    const int64_t count = int64_t(std::max(FFaceCountX, 0)) * std::max(FFaceCountY, 0);
    return int(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

TFaceShape TMatrixPaperInfo::GetFaceShape(int) const
{
    return FFace.FaceShape;
}

void TMatrixPaperInfo::GetFacePurpose(int, QString& id) const
{
    // The field holds the untranslated purpose, the same for every face of the grid.
    id = TranslatePurposeID(FFace.FacePurpose);
}

// Faces run along a row before the next row begins. With 3 columns, face 4 is in column 1, row 1;
// a width of 500, a gap of 20 and a left offset of 100 then give Left = 1 * 520 + 100 = 620 and
// Right = 1120. The index is not compared with GetFaceCount, so callers keep it in range.
void TMatrixPaperInfo::GetFaceRect(int n, vcl::TRect& rect) const
{
    // At least one column, so that the remainder and the division below never divide by zero.
    const int columns = std::max(FFaceCountX, 1);
    const int column = n % columns;
    const int row = n / columns;
    rect.Left = column * (FFaceWidth + FRightMargin) + FLeftOffset;
    rect.Top = row * (FFaceHeight + FBottomMargin) + FTopOffset;
    rect.Right = rect.Left + FFaceWidth;
    rect.Bottom = rect.Top + FFaceHeight;
}

int32_t TMatrixPaperInfo::GetFaceMargin(int) const
{
    return FFace.FaceMargin;
}

// Portrait values, as for a free paper; the exchange for landscape belongs to GetFaceInfo.
void TMatrixPaperInfo::GetCutCenter(int, int32_t& width, int32_t& height) const
{
    width = FFace.CutCenterWidth;
    height = FFace.CutCenterHeight;
}

int32_t TMatrixPaperInfo::GetRoundSize(int) const
{
    return FFace.RoundSize;
}

TCenterShape TMatrixPaperInfo::GetCenterShape(int) const
{
    return FFace.CenterShape;
}

void TMatrixPaperInfo::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    // Adds FaceType and CutCenter, which are not among the published properties of the class.
    DefineFaceProperties(filer);
}
