#include "imaging/UFileImagePack.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/USupportUtil.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/pictures/Picture.h"
#include "platform/text/StrUtil.h"

#include <QDir>
#include <QFile>

VCL_DEFINE_CLASS(TFileImagePackBase, "TFileImagePackBase")

const vcl::TClassInfo& TFolderImagePack::StaticClassInfo()
{
    using T = TFolderImagePack;
    static const vcl::TClassInfo info(std::in_place_type<TFolderImagePack>, QStringLiteral("TFolderImagePack"),
                                      [](auto& b) {
        b.String(QStringLiteral("FileMask"), &T::FileMask, &T::SetFileMask);
        b.Integer(QStringLiteral("CacheLimit"), &T::CacheLimit, &T::SetCacheLimit).Default(1);
    });
    return info;
}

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

void TFileImagePackBase::FilterByExtensions(const QString& extensions)
{
    const QString wanted = extensions.toUpper() + QLatin1Char(';');
    const auto update = vcl::UpdateScope(*FFileList);
    for (int i = FFileList->Count() - 1; i >= 0; --i) {
        const QString name = vcl::ExtractFileName(FFileList->Strings(i));
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QStringLiteral(".") : name.mid(dot).toUpper();
        if (!wanted.contains(extension + QLatin1Char(';')))
            FFileList->Delete(i);
    }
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

TFolderImagePack::TFolderImagePack(vcl::TComponent* owner) : TFileImagePackBase(owner)
{
    FileList()->SetSorted(true);
}

void TFolderImagePack::SetFileMask(const QString& mask)
{
    if (mask == FFileMask)
        return;
    FFileMask = mask;
    const auto update = vcl::UpdateScope(*FileList());
    FileList()->Clear();
    if (mask.isEmpty())
        return;
    const QString folder = vcl::ExtractFilePath(mask);
    const QString name = vcl::ExtractFileName(mask);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        ListFolder(folder, name);
    else
        ReadListFile(folder);
}

void TFolderImagePack::ListFolder(const QString& folder, const QString& pattern)
{
    // "*.*" names every file, as the system's own search does, also those without a dot.
    const QString filter = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    const QDir dir(vcl::ToNativePath(folder));
    for (const QString& entry : dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (!entry.startsWith(QLatin1Char('.')))
            FileList()->Add(folder + entry);
}

void TFolderImagePack::ReadListFile(const QString& folder)
{
    FileList()->SetSorted(false);
    vcl::TStringList lines;
    lines.LoadFromFile(FFileMask);
    QString base = folder;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            FileList()->Add(line);
        } else if (line.toUpper().startsWith(QLatin1String("FOLDER"))) {
            base = folder + line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        } else {
            FileList()->Add((base.endsWith(QLatin1Char('\\')) ? base : base + QLatin1Char('\\')) + line);
        }
    }
}
