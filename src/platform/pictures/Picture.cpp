/*
 * Keeps one graphic of any registered class and chooses that class by file extension, clipboard
 * format or the class name stored in a stream. The choice goes through a process-wide registry
 * guarded by a mutex and searched from the newest entry back. Loading follows one path: find the
 * class, create an instance with NewGraphic, let it read its data, then hand it to Adopt. Adopt
 * replaces the old graphic, connects the change event and notifies the owner, so a load that
 * throws earlier leaves the picture as it was.
 */
#include "platform/pictures/Picture.h"

#include "platform/core/Filer.h"

#include "platform/core/Cp932.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/metafile/Metafile.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/PNGImage.h"

#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace vcl {

VCL_DEFINE_CLASS(TPicture, "TPicture")

namespace {

struct TClipboardFormat {
    uint16_t Format;
    TGraphicClass GraphicClass;
};

// The registry with the class library's own registrations, the newest last.
struct TRegistry {
    // Guards both lists. It is not recursive, so a function holding it must not call another one
    // that takes it.
    std::mutex Lock;
    std::vector<TFileFormat> Files;
    std::vector<TClipboardFormat> Clipboard;

    // Fills the lists without the lock, since no other thread can reach the object before Registry
    // has finished building it.
    TRegistry()
    {
        Files.push_back({QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &TBitmap::StaticClassInfo()});
        Files.push_back({QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), &TJPEGImage::StaticClassInfo()});
        Files.push_back({QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), &TJPEGImage::StaticClassInfo()});
        Files.push_back({QStringLiteral("png"), QStringLiteral("Portable Network Graphics"), &TPNGImage::StaticClassInfo()});
        Files.push_back({QStringLiteral("gif"), QStringLiteral("GIF Image"), &TGIFImage::StaticClassInfo()});
        Files.push_back({QStringLiteral("ico"), QStringLiteral("Icons"), &TIcon::StaticClassInfo()});
        Files.push_back({QStringLiteral("wmf"), QStringLiteral("Metafiles"), &TMetafile::StaticClassInfo()});
        Files.push_back({QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles"), &TMetafile::StaticClassInfo()});
        Clipboard.push_back({CF_BITMAP, &TBitmap::StaticClassInfo()});
        Clipboard.push_back({CF_ENHMETAFILE, &TMetafile::StaticClassInfo()});
    }
};

TRegistry& Registry()
{
    // Built on the first call, and by the language's rules only once even with several threads.
    // Registrations made during static initialisation therefore find it ready.
    static TRegistry registry;
    return registry;
}

std::unique_ptr<TGraphic> NewGraphic(TGraphicClass graphicClass)
{
    // Owns the new object until the cast has shown that it is a TGraphic; if it is not, or the
    // class is null, the result is null and the object is deleted.
    std::unique_ptr<TObject> made(graphicClass ? graphicClass->CreateInstance() : nullptr);
    auto* graphic = dynamic_cast<TGraphic*>(made.get());
    if (!graphic)
        return nullptr;
    // Gives up ownership before the second pointer takes it, or the object would be deleted twice.
    made.release();
    return std::unique_ptr<TGraphic>(graphic);
}

} // namespace

std::vector<TFileFormat> RegisteredFileFormats()
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Returns a copy, so the caller can go through it without holding the lock.
    return r.Files;
}

TGraphicClass GraphicClassOfExtension(const QString& extension)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Backwards, so that a later registration for an extension wins over a built-in one. The
    // extension is expected without its dot.
    for (auto it = r.Files.rbegin(); it != r.Files.rend(); ++it)
        if (it->Extension.compare(extension, Qt::CaseInsensitive) == 0)
            return it->GraphicClass;
    return nullptr;
}

TGraphicClass GraphicClassOfClipboardFormat(uint16_t format)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (auto it = r.Clipboard.rbegin(); it != r.Clipboard.rend(); ++it)
        if (it->Format == format)
            return it->GraphicClass;
    return nullptr;
}

TGraphicClass GraphicClassOfName(const QString& name)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (auto it = r.Files.rbegin(); it != r.Files.rend(); ++it)
        if (it->GraphicClass->ClassName() == name)
            return it->GraphicClass;
    // The second list matters for classes registered for the clipboard alone; without it ReadData
    // could not find them by name.
    for (auto it = r.Clipboard.rbegin(); it != r.Clipboard.rend(); ++it)
        if (it->GraphicClass->ClassName() == name)
            return it->GraphicClass;
    return nullptr;
}

void TPicture::RegisterFileFormat(const QString& extension, const QString& description, TGraphicClass graphicClass)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Stored without the dot and in lower case: ".BMP" becomes "bmp".
    QString ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    r.Files.push_back({ext.toLower(), description, graphicClass});
}

void TPicture::RegisterClipboardFormat(uint16_t format, TGraphicClass graphicClass)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    r.Clipboard.push_back({format, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Entries of classes derived from the given one go as well. An older entry of an unrelated
    // class for the same extension then takes effect again.
    std::erase_if(r.Files, [graphicClass](const TFileFormat& f) { return f.GraphicClass->InheritsFrom(*graphicClass); });
    std::erase_if(r.Clipboard,
                  [graphicClass](const TClipboardFormat& f) { return f.GraphicClass->InheritsFrom(*graphicClass); });
}

bool TPicture::SupportsClipboardFormat(uint16_t format)
{
    return GraphicClassOfClipboardFormat(format) != nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// The sender is ignored: listeners get the picture itself, whether its graphic was edited or
// replaced.
void TPicture::Changed(TObject*)
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    // Destroys the previous graphic, so pointers obtained earlier from Bitmap, Icon or Metafile
    // are no longer valid.
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
    // Called for null too, so that listeners learn that the picture was cleared.
    Changed(this);
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    if (!graphic) {
        Adopt(nullptr);
        return;
    }
    // Made from the run-time class, so a derived graphic keeps its type. The caller keeps its own
    // object; the picture holds a copy.
    std::unique_ptr<TGraphic> copy = NewGraphic(&graphic->ClassType());
    if (!copy)
        throw EInvalidGraphic(QStringLiteral("%1 を作成できません").arg(graphic->ClassName()));
    // Done before Adopt for two reasons: the change event is not connected yet, so copying sends
    // no extra notification, and the old graphic still exists, so it may itself be the source.
    copy->Assign(graphic);
    Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get());
    // A graphic of another kind is replaced by an empty bitmap, not converted, so merely asking
    // can discard the content and fire OnChange. The picture owns the result.
    if (!bitmap) {
        auto fresh = std::make_unique<TBitmap>();
        bitmap = fresh.get();
        Adopt(std::move(fresh));
    }
    return bitmap;
}

TIcon* TPicture::Icon()
{
    // Works as Bitmap does: any graphic that is not an icon is lost.
    auto* icon = dynamic_cast<TIcon*>(FGraphic.get());
    if (!icon) {
        auto fresh = std::make_unique<TIcon>();
        icon = fresh.get();
        Adopt(std::move(fresh));
    }
    return icon;
}

TMetafile* TPicture::Metafile()
{
    // Again the same rule, with an empty metafile as the replacement.
    auto* metafile = dynamic_cast<TMetafile*>(FGraphic.get());
    if (!metafile) {
        auto fresh = std::make_unique<TMetafile>();
        metafile = fresh.get();
        Adopt(std::move(fresh));
    }
    return metafile;
}

void TPicture::Assign(const TPersistent* source)
{
    // Another picture is copied through its graphic, so an empty one clears this picture just as
    // null does.
    if (!source)
        SetGraphic(nullptr);
    else if (const auto* picture = dynamic_cast<const TPicture*>(source))
        SetGraphic(picture->Graphic());
    else if (const auto* graphic = dynamic_cast<const TGraphic*>(source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) const
{
    // Offered only when the target is of the graphic's class or one derived from it; other targets
    // are left to the base class.
    if (FGraphic && dest && dest->InheritsFrom(FGraphic->ClassType())) {
        dest->Assign(FGraphic.get());
        return;
    }
    TPersistent::AssignTo(dest);
}

void TPicture::LoadFromFile(const QString& fileName)
{
    // Qt treats a backslash as a separator only on Windows. Without the replacement, "a.b\pic"
    // would give the extension "b\pic" instead of none.
    const QString ext = QFileInfo(QString(fileName).replace(u'\\', u'/')).suffix();
    std::unique_ptr<TGraphic> graphic = NewGraphic(GraphicClassOfExtension(ext));
    if (!graphic)
        throw EInvalidGraphic(QStringLiteral("不明なピクチャ ファイルの拡張子です (.%1)").arg(ext));
    graphic->LoadFromFile(fileName);
    Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const QString& fileName) const
{
    if (FGraphic)
        FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette)
{
    // The new graphic stays separate until its data has loaded, so an unknown format or a failed
    // load keeps the current one.
    std::unique_ptr<TGraphic> graphic = NewGraphic(GraphicClassOfClipboardFormat(format));
    if (!graphic)
        throw EInvalidGraphic(QStringLiteral("サポートされていないクリップボード形式です"));
    graphic->LoadFromClipboardFormat(format, data, palette);
    Adopt(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const
{
    // Without a graphic the three arguments are left as the caller set them.
    if (FGraphic)
        FGraphic->SaveToClipboardFormat(format, data, palette);
}

void TPicture::ReadData(TStream& stream)
{
    uint8_t length = 0;
    // The form is one length byte, the class name in code page 932, then the graphic's own data.
    // Length 0 stands for an empty picture.
    stream.ReadBuffer(&length, 1);
    QByteArray name(length, '\0');
    if (length > 0)
        stream.ReadBuffer(name.data(), length);
    if (length == 0) {
        Adopt(nullptr);
        return;
    }
    // A class nobody registered leaves the picture empty and its data unread, as the
    // class library does.
    std::unique_ptr<TGraphic> graphic = NewGraphic(GraphicClassOfName(FromCp932(name)));
    if (graphic)
        graphic->ReadData(stream);
    Adopt(std::move(graphic));
}

void TPicture::WriteData(TStream& stream) const
{
    // Cut after the conversion because the length byte counts encoded bytes, not characters, and
    // holds at most 255.
    const QByteArray name = FGraphic ? ToCp932(FGraphic->ClassName()).left(255) : QByteArray();
    const uint8_t length = static_cast<uint8_t>(name.size());
    stream.WriteBuffer(&length, 1);
    if (length > 0) {
        stream.WriteBuffer(name.constData(), length);
        FGraphic->WriteData(stream);
    }
}

void TPicture::DefineProperties(TFiler& filer)
{
    inherited::DefineProperties(filer);
    // The last argument says whether there is anything to store, so an empty picture writes no
    // Data property.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { WriteData(stream); }, FGraphic != nullptr);
}

} // namespace vcl
