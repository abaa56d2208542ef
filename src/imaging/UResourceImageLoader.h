#pragma once
// TResourceImageLoader: fills a TPictureEx from a resource, given by type and name,
// of an external ".res" file in the program's folder or of the program itself. The
// picture then stores only this reference in component streams, not its graphic.

#include "platform/core/Persistent.h"

#include <QString>

class TPictureEx;

class TResourceImageLoader : public vcl::TPersistent {
    VCL_CLASS(TResourceImageLoader, vcl::TPersistent)

    // Picture is filled by LoadImage; it is not owned and must outlive the loader.
    explicit TResourceImageLoader(TPictureEx* picture);

    TPictureEx* Picture() const { return FPicture; }
    bool AutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool value) { FAutoLoad = value; }
    // The setters of the reference: when the value differs, it is stored, the picture
    // no longer counts as loaded from a resource, and with AutoLoad and OwnerLoaded
    // the image is loaded again at once.
    const QString& ResFile() const { return FResFile; }
    void SetResFile(const QString& value);
    const QString& ResType() const { return FResType; }
    void SetResType(const QString& value);
    const QString& ResName() const { return FResName; }
    void SetResName(const QString& value);
    // Set by the owning component once it has finished loading.
    bool OwnerLoaded() const { return FOwnerLoaded; }
    void SetOwnerLoaded(bool value) { FOwnerLoaded = value; }

    // Loads the resource into the picture when ResType and ResName are given: the
    // resource file is the program's folder followed by ResFile (the program's own
    // resources when ResFile is empty or names no existing file). "RT_BITMAP" and
    // "CBM" are bitmaps (a compressed container, or bitmap data without the BMP
    // file header), "RT_ICON" an icon (an icon file), "JPEG" a JPEG image; other
    // types load nothing. EResNotFound for
    // a missing resource, EInvalidGraphic for damaged data.
    void LoadImage();

protected:
    // Dest must be a loader: it takes ResFile, ResName and ResType (not AutoLoad),
    // its picture no longer counts as loaded, and it reloads with AutoLoad and OwnerLoaded.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    bool AutoLoadStored() const { return !FAutoLoad; }
    void ReferenceChanged();

    TPictureEx* FPicture;
    bool FAutoLoad = true;
    bool FOwnerLoaded = false;
    QString FResFile;
    QString FResType;
    QString FResName;
};
