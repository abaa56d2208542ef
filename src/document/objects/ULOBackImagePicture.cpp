/*
 * Turns and mirrors a picture in place while keeping an untransformed copy. It takes over the
 * picture's OnChange: a picture set from outside becomes the new original and is transformed at
 * once. Each changed turn or mirror starts again from that original, so transforms do not add up.
 * While the owner is loading nothing is rebuilt; Loaded then recovers the original from the
 * stored, already transformed picture.
 */
#include "document/objects/ULOBackImagePicture.h"

#include "imaging/UImageUtil.h"

#include "platform/graphics/Bitmap.h"

namespace {

// Separate bits, so that both mirrors together give 1 | 2 = 3.
constexpr int FlipHorz = 1;
constexpr int FlipVert = 2;

int FlipOf(bool horz, bool vert)
{
    return (horz ? FlipHorz : 0) | (vert ? FlipVert : 0);
}

} // namespace

const vcl::TEnumInfo& RotateStyleTypeInfo()
{
    // The order matters: Rebuild and Loaded use the value as a number of quarter turns, from
    // rsNone as 0 to rs270 as 3.
    static const vcl::TEnumInfo info{
        QStringLiteral("TRotateStyle"),
        {QStringLiteral("rsNone"), QStringLiteral("rs90"), QStringLiteral("rs180"), QStringLiteral("rs270")}};
    return info;
}

const vcl::TEnumInfo& PosArrangeTypeInfo()
{
    static const vcl::TEnumInfo info{
        QStringLiteral("TPosArrange"),
        {QStringLiteral("paTile"), QStringLiteral("paTileShift"), QStringLiteral("paRandom")}};
    return info;
}

const vcl::TClassInfo& TBackImagePicture::StaticClassInfo()
{
    using T = TBackImagePicture;
    static const vcl::TClassInfo info(std::in_place_type<T>, QStringLiteral("TBackImagePicture"), [](auto& p) {
        p.Enumeration(QStringLiteral("RotateImage"), RotateStyleTypeInfo(), &T::RotateImage, &T::SetRotateImage);
        p.Boolean(QStringLiteral("ReverseVert"), &T::ReverseVert, &T::SetReverseVert);
        p.Boolean(QStringLiteral("ReverseHorz"), &T::ReverseHorz, &T::SetReverseHorz);
        p.Boolean(QStringLiteral("MultiImage"), &T::MultiImage, &T::SetMultiImage);
        p.Enumeration(QStringLiteral("PosArrange"), PosArrangeTypeInfo(), &T::PosArrange, &T::SetPosArrange);
    });
    return info;
}

TBackImagePicture::TBackImagePicture(TImageData* imageData)
    : FImageData(imageData), FOriginal(std::make_unique<TPictureEx>())
{
    // Without image data the object just keeps its settings, and Rebuild and Loaded do nothing.
    if (!FImageData)
        return;
    TPictureEx& picture = *FImageData->Picture();
    FSavedOnChange = picture.OnChange;
    picture.OnChange = [this](vcl::TObject* sender) { PictureChanged(sender); };
}

TBackImagePicture::~TBackImagePicture()
{
    // The handler captures this object, so it must come off the picture first. The image data has
    // to be alive at this point.
    if (FImageData)
        FImageData->Picture()->OnChange = FSavedOnChange;
}

void TBackImagePicture::PictureChanged(vcl::TObject* sender)
{
    // The flag marks Rebuild's own write. Without it the transformed picture would be taken as the
    // original and transformed again, over and over.
    if (!FRebuilding) {
        FOriginal->Assign(FImageData->Picture());
        Rebuild();
    }
    if (FSavedOnChange)
        FSavedOnChange(sender);
}

void TBackImagePicture::SetRotateImage(TRotateStyle value)
{
    if (value == FRotateImage)
        return;
    FRotateImage = value;
    Rebuild();
}

void TBackImagePicture::SetReverseVert(bool value)
{
    if (value == FReverseVert)
        return;
    FReverseVert = value;
    Rebuild();
}

void TBackImagePicture::SetReverseHorz(bool value)
{
    if (value == FReverseHorz)
        return;
    FReverseHorz = value;
    Rebuild();
}

void TBackImagePicture::Rebuild()
{
    // While loading, the picture already carries the transform, and applying it here would do so
    // twice.
    if (Loading() || !FImageData || !FOriginal->Graphic() || FOriginal->Graphic()->Empty())
        return;
    // Mirrors first, then the turn. A turn by an odd number of quarters exchanges the
    // directions, so the mirrors done after it swap.
    const int turns = static_cast<int>(FRotateImage);
    const bool odd = turns % 2 != 0;
    // With rs90 and only ReverseVert set, turns is 1 and the flip is 1, a horizontal mirror after
    // the turn; with rs180 it stays 2, the vertical one.
    const int flip = odd ? FlipOf(FReverseVert, FReverseHorz) : FlipOf(FReverseHorz, FReverseVert);
    vcl::TBitmap result;
    RotateAndFlipPicture(&result, FOriginal.get(), turns, flip);
    FRebuilding = true;
    FImageData->Picture()->SetGraphic(&result);
    FRebuilding = false;
}

void TBackImagePicture::Loaded()
{
    if (!FImageData || FImageData->IsEmpty())
        return;
    // The inverse: the turn back, then the same mirrors.
    const int turns = static_cast<int>(FRotateImage);
    vcl::TBitmap original;
    // For rs90 the turn back is (4 - 1) % 4 = 3 quarters, and for rsNone 4 % 4 = 0. The mirrors
    // are not swapped, because Rebuild's result equals mirroring first and turning afterwards.
    RotateAndFlipPicture(&original, FImageData->Picture(), (4 - turns) % 4, FlipOf(FReverseHorz, FReverseVert));
    FOriginal->SetGraphic(&original);
}

void TBackImagePicture::AssignTo(vcl::TPersistent* dest) const
{
    auto* target = dynamic_cast<TBackImagePicture*>(dest);
    if (!target)
        return;
    // The fields are written directly so that the target is rebuilt once, at the end, from the
    // copied original and the full settings.
    target->FRotateImage = FRotateImage;
    target->FReverseVert = FReverseVert;
    target->FReverseHorz = FReverseHorz;
    target->FMultiImage = FMultiImage;
    target->FPosArrange = FPosArrange;
    target->FOriginal->Assign(FOriginal.get());
    target->Rebuild();
}
