#include "imaging/UFileImagePack.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/USupportUtil.h"

#include "platform/pictures/Picture.h"

VCL_DEFINE_CLASS(TFileImagePackBase, "TFileImagePackBase")

const vcl::TClassInfo& TFileImagePack::StaticClassInfo()
{
    using T = TFileImagePack;
    static const vcl::TClassInfo info(std::in_place_type<TFileImagePack>, QStringLiteral("TFileImagePack"),
                                      [](auto& b) {
        b.template Object<vcl::TStrings>(QStringLiteral("FileList"), &T::FileList, &T::SetFileList);
        b.Integer(QStringLiteral("CacheLimit"), &T::CacheLimit, &T::SetCacheLimit).Default(1);
    });
    return info;
}

TFileImagePackBase::TFileImagePackBase(vcl::TComponent* owner)
    : TCachedImagePack(owner), FFileList(std::make_unique<vcl::TStringList>())
{
    FFileList->OnChanging = [this](vcl::TObject*) { Changing(); };
    FFileList->OnChange = [this](vcl::TObject*) { Refresh(); };
}

TFileImagePackBase::~TFileImagePackBase() = default;

int TFileImagePackBase::GetCount()
{
    return FFileList->Count();
}

void TFileImagePackBase::LoadImage(TPictureEx& picture, int index)
{
    const QString fileName = FFileList->Strings(index);
    if (OnFileLoad) {
        try {
            OnFileLoad(this, fileName, &picture);
        } catch (const std::exception&) {
            picture.Assign(GetErrorPicture());
        }
    }
    if (IsPictureEmpty(&picture))
        picture.LoadFromFile(fileName);
    SetPictureTransparent(&picture, FTransparentColor, FTransparent);
    if (auto* bitmap = dynamic_cast<TSafetyBitmap*>(picture.Graphic()))
        bitmap->UpdateMaskedImage();
}

TFileImagePack::TFileImagePack(vcl::TComponent* owner) : TFileImagePackBase(owner)
{
}
