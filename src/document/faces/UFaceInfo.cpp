/*
 * Holds the geometry of one label face and converts between its stored rectangle and the
 * rectangles derived from it. FaceRect, the cut size and FaceMargin are the state; the margin,
 * hole and printed hole rectangles are computed from them on each call, so a changed field shows
 * at once. SetMarginRect goes the other way and relies on FaceMargin being set beforehand.
 */
#include "document/faces/UFaceInfo.h"

#include <iterator>

namespace {

struct TOldFaceType {
    TFaceShape Shape;
    const char* Purpose;
};

// The face type numbers of the old stored form, by number.
constexpr TOldFaceType OldFaceTypes[] = {
    {TFaceShape::fsRect, ""},           {TFaceShape::fsDoughnut, "CD"},    {TFaceShape::fsRect, "CDCover"},
    {TFaceShape::fsRect, "CDCaseTray"}, {TFaceShape::fsRect, "MOSquare"},  {TFaceShape::fsRect, "MOSquare"},
    {TFaceShape::fsEllipse, ""},        {TFaceShape::fsRoundRect, ""},
};

} // namespace

VCL_DEFINE_CLASS(TFaceInfo, "TFaceInfo")

const vcl::TEnumInfo& FaceShapeTypeInfo()
{
    // The names stand in the order of the enumerators, so a shape added to TFaceShape needs its
    // name at the same position here.
    static const vcl::TEnumInfo info{
        QStringLiteral("TFaceShape"),
        {QStringLiteral("fsRect"), QStringLiteral("fsDoughnut"), QStringLiteral("fsEllipse"),
         QStringLiteral("fsRoundRect"), QStringLiteral("fsRectCD"), QStringLiteral("fsBarrelCD")}};
    return info;
}

const vcl::TEnumInfo& CenterShapeTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TCenterShape"),
                                     {QStringLiteral("csEllipse"), QStringLiteral("csBarrel")}};
    return info;
}

void TFaceInfo::Assign(const vcl::TPersistent* source)
{
    const auto* face = dynamic_cast<const TFaceInfo*>(source);
    if (!face) {
        inherited::Assign(source);
        return;
    }
    FaceRect = face->FaceRect;
    CutCenterWidth = face->CutCenterWidth;
    CutCenterHeight = face->CutCenterHeight;
    FaceShape = face->FaceShape;
    FacePurpose = face->FacePurpose;
    FaceMargin = face->FaceMargin;
    CenterShape = face->CenterShape;
    RoundSize = face->RoundSize;
}

void TFaceInfo::GetMarginRect(vcl::TRect& rect) const
{
    rect = FaceRect;
    vcl::InflateRect(rect, FaceMargin, FaceMargin);
}

void TFaceInfo::SetMarginRect(const vcl::TRect& rect)
{
    FaceRect = rect;
    vcl::InflateRect(FaceRect, -FaceMargin, -FaceMargin);
}

void TFaceInfo::GetHoleRect(vcl::TRect& rect) const
{
    // The offset is half the free space, rounded toward zero: a face from 0 to 1201 with a cut
    // width of 410 has 791 free, so the hole runs from 395 to 805 and leaves 396 on the right.
    rect.Left = FaceRect.Left + (FaceRect.Right - FaceRect.Left - CutCenterWidth) / 2;
    rect.Top = FaceRect.Top + (FaceRect.Bottom - FaceRect.Top - CutCenterHeight) / 2;
    rect.Right = rect.Left + CutCenterWidth;
    rect.Bottom = rect.Top + CutCenterHeight;
}

void TFaceInfo::GetPrintHoleRect(vcl::TRect& rect) const
{
    GetHoleRect(rect);
    vcl::InflateRect(rect, -FaceMargin, -FaceMargin);
}

bool TFaceInfo::HasHole() const
{
    return FaceShape == TFaceShape::fsDoughnut || FaceShape == TFaceShape::fsRectCD
        || FaceShape == TFaceShape::fsBarrelCD;
}

bool TFaceInfo::HasRoundCorners() const
{
    return FaceShape == TFaceShape::fsRoundRect || FaceShape == TFaceShape::fsRectCD;
}

void TFaceInfo::SetHoleSize(int32_t n)
{
    CutCenterWidth = n;
    CutCenterHeight = n;
}

void TFaceInfo::SetFaceType(int32_t n)
{
    // Both bounds are checked before the table is indexed: 1 gives fsDoughnut with "CD", while -1
    // or 8 leaves shape and purpose as they were.
    if (n < 0 || n >= static_cast<int32_t>(std::size(OldFaceTypes)))
        return;
    FaceShape = OldFaceTypes[n].Shape;
    FacePurpose = QString::fromLatin1(OldFaceTypes[n].Purpose);
}

QString TFaceInfo::GetShapeNames()
{
    return QStringLiteral("角ラベル,CDラベル,丸ラベル,角丸ラベル,名刺CDラベル,樽CDラベル");
}
