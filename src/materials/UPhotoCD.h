#pragma once
// Photo CD pictures: TPCDAccess holds one file of the Photo CD library open and loads its
// image at the chosen resolution, format and transform, as a BMP stream or into a bitmap;
// the library is reached through a table of its calls that tests may replace.
// TPCDBitmap is the bitmap class of the picture format "PCD": it reads a .pcd file at its
// smallest resolution (256 colours on a screen of 8 bits or fewer, else 16 million) and
// stores and reads back as a bitmap. A file that does not open raises EInvalidGraphic and
// leaves the bitmap as it was.

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/photocd/PcdLibrary.h"

namespace vcl {
class TStream;
}

// A failed library call: its status, or the resolution that the file lacks.
class EPCDError : public vcl::Exception {
public:
    EPCDError(const QString& message, int status) : vcl::Exception(message), Status(status) {}
    QString ClassName() const override { return QStringLiteral("EPCDError"); }
    int Status;
};

// The library's calls, and the screen depth that decides the default format.
struct TPcdCalls {
    vcl::PCDstatus (*Open)(const QString& fileName, vcl::HPCD* handle) = vcl::PCDopen;
    vcl::PCDstatus (*GetCount)(vcl::HPCD, uint32_t* resolutions, uint32_t* images) = vcl::PCDgetCount;
    vcl::PCDstatus (*SetResolution)(vcl::HPCD, int) = vcl::PCDsetResolution;
    vcl::PCDstatus (*GetResolution)(vcl::HPCD, int*) = vcl::PCDgetResolution;
    vcl::PCDstatus (*SetFormat)(vcl::HPCD, int) = vcl::PCDsetFormat;
    vcl::PCDstatus (*GetFormat)(vcl::HPCD, int*) = vcl::PCDgetFormat;
    vcl::PCDstatus (*SetTransform)(vcl::HPCD, int) = vcl::PCDsetTransform;
    vcl::PCDstatus (*GetTransform)(vcl::HPCD, int*) = vcl::PCDgetTransform;
    vcl::PCDstatus (*LoadImage)(vcl::HPCD, int reserved, vcl::HGLOBAL* dib) = vcl::PCDloadImage;
    vcl::PCDstatus (*FreeBitmap)(vcl::HGLOBAL) = vcl::PCDfreeBitmap;
    vcl::PCDstatus (*Close)(vcl::HPCD) = vcl::PCDclose;
    // Null: the primary screen's depth.
    int (*ScreenBitsPerPixel)() = nullptr;
};
TPcdCalls& PcdCalls();

class TPCDAccess {
public:
    TPCDAccess() = default;
    TPCDAccess(const TPCDAccess&) = delete;
    TPCDAccess& operator=(const TPCDAccess&) = delete;
    // Closes the file.
    ~TPCDAccess();

    // Opens the file (closing the one open first) at its smallest resolution, in the
    // screen's format; false when the library refuses (Status tells why).
    bool Open(const QString& fileName);
    bool Close();
    bool IsOpen() const { return FHandle != nullptr; }
    vcl::PCDstatus Status() const { return FStatus; }

    int GetTransform();
    void SetTransform(int transform);
    int GetFormat();
    void SetFormat(int format);
    int GetResolution();
    // EPCDError when the file lacks the resolution or the library refuses it.
    void SetResolution(int resolution);
    bool HasResolution(int resolution) const { return resolution >= 0 && resolution < 32 && (FResolutions >> resolution) & 1u; }

    // The image as a BMP file at the stream's position; false when the library fails.
    bool LoadToStream(vcl::TStream& stream);
    bool LoadToBitmap(vcl::TBitmap& bitmap);

private:
    // Keeps the status; EPCDError with Message when it is not success.
    void Check(vcl::PCDstatus status, const char* message);

    vcl::HPCD FHandle = nullptr;
    vcl::PCDstatus FStatus = vcl::pcdSuccess;
    uint32_t FResolutions = 0;
};

class TPCDBitmap : public vcl::TBitmap {
    VCL_CLASS(TPCDBitmap, vcl::TBitmap)

    TPCDBitmap() = default;
    void LoadFromFile(const QString& fileName) override;
};

// Registers "PCD" ("PCD Bitmaps") for TPCDBitmap and installs the Photo CD import of the
// picture loader (TPhotoCDImport) with the Photo CD dialog.
void RegisterPhotoCDFormat();
