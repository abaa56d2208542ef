#include "imaging/UResourceImageLoader.h"

#include "imaging/UPictureEx.h"

#include "foundation/UResStream.h"
#include "foundation/UZLIB.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/ResourceStream.h"
#include "platform/metafile/Metafile.h"
#include "platform/pictures/Icon.h"

#include <QCoreApplication>

using namespace vcl;

const TClassInfo& TResourceImageLoader::StaticClassInfo()
{
    static const TClassInfo info(
        std::in_place_type<TResourceImageLoader>, QStringLiteral("TResourceImageLoader"), [](auto& b) {
            b.Boolean(QStringLiteral("AutoLoad"), &TResourceImageLoader::AutoLoad, &TResourceImageLoader::SetAutoLoad)
                .Default(1)
                .Stored(&TResourceImageLoader::AutoLoadStored);
            b.String(QStringLiteral("ResFile"), &TResourceImageLoader::ResFile, &TResourceImageLoader::SetResFile);
            b.String(QStringLiteral("ResType"), &TResourceImageLoader::ResType, &TResourceImageLoader::SetResType);
            b.String(QStringLiteral("ResName"), &TResourceImageLoader::ResName, &TResourceImageLoader::SetResName);
        });
    return info;
}

namespace {

constexpr int BitmapFileHeaderSize = 14;

// The program's folder in the system's form, with its trailing "\".
QString ProgramFolder()
{
    return FromNativePath(QCoreApplication::applicationDirPath()) + u'\\';
}

TResourceId ResourceTypeOf(const QString& resType)
{
    if (resType == QLatin1String("RT_BITMAP"))
        return TResourceId(RT_BITMAP);
    if (resType == QLatin1String("RT_ICON"))
        return TResourceId(RT_ICON);
    return TResourceId(resType);
}

bool IsNamed(const TResourceId& type, const char* name)
{
    return !type.IsIdentifier() && type.Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A whole BMP file from bitmap resource data: the compressed container's payload,
// or the data behind a file header that is zero but for its "BM".
void BitmapFileOfResource(TStream& resource, TMemoryStream& file)
{
    int32_t size = 0;
    if (ReadCompressedHeader(resource, size)) {
        DecompressStream(resource, file, size);
    } else {
        char header[BitmapFileHeaderSize] = {'B', 'M'};
        file.WriteBuffer(header, BitmapFileHeaderSize);
        file.CopyFrom(resource, 0);
    }
    file.SetPosition(0);
}

} // namespace

TResourceImageLoader::TResourceImageLoader(TPictureEx* picture) : FPicture(picture)
{
}

void TResourceImageLoader::ReferenceChanged()
{
    FPicture->SetResourceLoaded(false);
    if (FAutoLoad && FOwnerLoaded)
        LoadImage();
}

void TResourceImageLoader::SetResFile(const QString& value)
{
    if (value == FResFile)
        return;
    FResFile = value;
    ReferenceChanged();
}

void TResourceImageLoader::SetResType(const QString& value)
{
    if (value == FResType)
        return;
    FResType = value;
    ReferenceChanged();
}

void TResourceImageLoader::SetResName(const QString& value)
{
    if (value == FResName)
        return;
    FResName = value;
    ReferenceChanged();
}

void TResourceImageLoader::AssignTo(TPersistent* dest) const
{
    auto* loader = dynamic_cast<TResourceImageLoader*>(dest);
    if (!loader) {
        inherited::AssignTo(dest);
        return;
    }
    loader->FResFile = FResFile;
    loader->FResName = FResName;
    loader->FResType = FResType;
    loader->ReferenceChanged();
}

void TResourceImageLoader::LoadImage()
{
    if (FResName.isEmpty() || FResType.isEmpty())
        return;
    const QString resFile = FResFile.isEmpty() ? QString() : ProgramFolder() + FResFile;
    const TResourceId type = ResourceTypeOf(FResType);
    TResStream resource(resFile, FResName, type);
    if ((type.IsIdentifier() && type.Identifier() == RT_BITMAP) || IsNamed(type, "CBM")) {
        TMemoryStream file;
        BitmapFileOfResource(resource, file);
        FPicture->GetSafetyBitmap()->LoadFromStream(file);
    } else if (type.IsIdentifier() && type.Identifier() == RT_ICON) {
        FPicture->Icon()->LoadFromStream(resource);
    } else if (IsNamed(type, "METAFILE")) {
        FPicture->Metafile()->LoadFromStream(resource);
    } else if (IsNamed(type, "JPEG")) {
        FPicture->GetSafetyJPEG()->LoadFromStream(resource);
    } else {
        return;
    }
    FPicture->SetResourceLoaded(true);
}
