#pragma once
// TPictureEx: the picture container of the whole system. It announces its changes
// through its change notifier (listeners attach through IBroadcaster), carries the
// identifiers ImageID (the file it came from) and StorageID, keeps its bitmaps and
// JPEG images in the safe classes, and writes and reads its graphic in the picture
// stream form of the "Data" property: the graphic's class name as a short string,
// then the graphic's own data. A picture that a resource loader filled stores no
// "Data" in component streams; the loader's resource reference is stored instead.

#include "foundation/UChangeNotify.h"

#include "platform/pictures/Picture.h"

#include <QString>

class TPictureEx : public vcl::TPicture {
    VCL_CLASS(TPictureEx, vcl::TPicture)

    TPictureEx();
    ~TPictureEx() override;

    // Answers IBroadcaster with the change notifier.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    // The change notifier, which is the picture's IChangeNotify and IBroadcaster.
    TChangeNotify& Notifier() { return FNotifier; }

    const QString& ImageID() const { return FImageID; }
    void SetImageID(const QString& value) { FImageID = value; }
    const QString& StorageID() const { return FStorageID; }
    void SetStorageID(const QString& value) { FStorageID = value; }
    // Set by the resource loader once it has filled the picture.
    bool ResourceLoaded() const { return FResourceLoaded; }
    void SetResourceLoaded(bool value) { FResourceLoaded = value; }

    // From a TPictureEx the identifiers come along; from the clipboard the first of
    // its bitmap, DIB and enhanced-metafile formats that a picture class reads; a
    // graphic of the same class as this one's (JPEG images excepted) is assigned into
    // the graphic this picture holds; anything else as the platform's picture does.
    void Assign(const vcl::TPersistent* source) override;
    // No "Data" while ResourceLoaded; otherwise the platform's "Data" property.
    void DefineProperties(vcl::TFiler& filer) override;

    // The picture stream at the stream's position: an empty picture is one zero
    // byte. Reading looks the class name up among the registered picture classes,
    // newest first; an unknown name gives an empty picture and leaves the stream
    // just behind the name. Broken graphic data raises and keeps the previous graphic.
    void SaveToStream(vcl::TStream& stream) const;
    void LoadFromStream(vcl::TStream& stream);

    // The graphic, replaced first by a new empty TSafetyBitmap when it is not one
    // (its content is dropped, not converted).
    vcl::TGraphic* GetSafetyBitmap();
    // The graphic, replaced first by a new empty TSafetyJPEGImage when it is no JPEG.
    vcl::TGraphic* GetSafetyJPEG();

protected:
    // Once at a time: OnChange, then the notifier's change; a nested call does nothing.
    void Changed(vcl::TObject* sender) override;

private:
    // Replaces the graphic by a new one of class T with OnChange held back.
    template <class T>
    vcl::TGraphic* ReplaceGraphicQuietly();
    bool AssignFromClipboard();

    TChangeNotify FNotifier;
    QString FImageID;
    QString FStorageID;
    bool FInChanged = false;
    bool FResourceLoaded = false;
};
