#include "imaging/UPictureEx.h"

#include "imaging/UEventHold.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/ui/Clipboard.h"

#include <utility>

using namespace vcl;

const TClassInfo& TPictureEx::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPictureEx>, QStringLiteral("TPictureEx"), [](auto& b) {
        b.String(QStringLiteral("ImageID"), &TPictureEx::ImageID, &TPictureEx::SetImageID);
        b.String(QStringLiteral("StorageID"), &TPictureEx::StorageID, &TPictureEx::SetStorageID);
    });
    return info;
}

namespace {

// Restores a flag's value on every path.
class TFlagRestore {
public:
    TFlagRestore(bool& flag, bool value) : FFlag(flag), FSaved(std::exchange(flag, value)) {}
    ~TFlagRestore() { FFlag = FSaved; }
    TFlagRestore(const TFlagRestore&) = delete;
    TFlagRestore& operator=(const TFlagRestore&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

// Keeps the clipboard open for the lifetime of the guard.
class TClipboardOpen {
public:
    explicit TClipboardOpen(TClipboard& clipboard) : FClipboard(clipboard) { FClipboard.Open(); }
    ~TClipboardOpen() { FClipboard.Close(); }
    TClipboardOpen(const TClipboardOpen&) = delete;
    TClipboardOpen& operator=(const TClipboardOpen&) = delete;

private:
    TClipboard& FClipboard;
};

bool IsJPEG(const TGraphic* graphic)
{
    return graphic && graphic->InheritsFrom(vcl::TJPEGImage::StaticClassInfo());
}

} // namespace

TPictureEx::TPictureEx() : FNotifier(this)
{
}

TPictureEx::~TPictureEx() = default;

bool TPictureEx::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

void TPictureEx::Changed(TObject* sender)
{
    if (FInChanged)
        return;
    TFlagRestore guard(FInChanged, true);
    inherited::Changed(sender);
    FNotifier.Changed();
}

void TPictureEx::DefineProperties(TFiler& filer)
{
    if (!FResourceLoaded)
        inherited::DefineProperties(filer);
}

bool TPictureEx::AssignFromClipboard()
{
    TClipboard& clipboard = *Clipboard();
    TClipboardOpen open(clipboard);
    for (const uint16_t format : clipboard.Formats()) {
        if ((format == CF_BITMAP || format == CF_DIB || format == CF_ENHMETAFILE) && SupportsClipboardFormat(format)) {
            LoadFromClipboardFormat(format, clipboard.GetAsData(format), nullptr);
            return true;
        }
    }
    return false;
}

void TPictureEx::Assign(const TPersistent* source)
{
    if (const auto* picture = dynamic_cast<const TPictureEx*>(source)) {
        FImageID = picture->FImageID;
        FStorageID = picture->FStorageID;
    } else if (dynamic_cast<const TClipboard*>(source)) {
        if (AssignFromClipboard())
            return;
        inherited::Assign(source);
        return;
    }
    if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
        TGraphic* own = Graphic();
        const TGraphic* other = picture->Graphic();
        if (!own && !other)
            return;
        if (own && other && &own->ClassType() == &other->ClassType() && !IsJPEG(own)) {
            own->Assign(other);
            return;
        }
    }
    inherited::Assign(source);
}

void TPictureEx::SaveToStream(TStream& stream) const
{
    WriteData(stream);
}

void TPictureEx::LoadFromStream(TStream& stream)
{
    ReadData(stream);
}

template <class T>
TGraphic* TPictureEx::ReplaceGraphicQuietly()
{
    TEventHold hold(OnChange);
    const T empty;
    SetGraphic(&empty);
    return Graphic();
}

TGraphic* TPictureEx::GetSafetyBitmap()
{
    if (!dynamic_cast<TSafetyBitmap*>(Graphic()))
        return ReplaceGraphicQuietly<TSafetyBitmap>();
    return Graphic();
}

TGraphic* TPictureEx::GetSafetyJPEG()
{
    if (!IsJPEG(Graphic()))
        return ReplaceGraphicQuietly<TSafetyJPEGImage>();
    return Graphic();
}
