/*
 * Loads Photo CD images through the replaceable table of library calls. Opening a file obtains its
 * handle, records the resolutions it offers as a bit mask and chooses a default resolution and
 * format. Loading then asks the library for a packed DIB and writes it out as a BMP file, which
 * the bitmap route reads back through a memory stream. Opening, closing and loading report failure
 * by returning false, while the property methods throw. Registration ties the bitmap class and the
 * dialog to the picture loader.
 */
#include "materials/UPhotoCD.h"

#include "materials/FPhotoCD.h"

#include "controls/UMiscUtils.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/Form.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>

namespace {

constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t CoreHeaderBytes = 12;
constexpr int BitmapFileHeaderBytes = 14;

// A function in the call table takes precedence over the real screen. With no primary screen the
// depth is taken as 32, which makes Open choose RGB.
int ScreenBitsPerPixel()
{
    if (const auto screenBits = PcdCalls().ScreenBitsPerPixel)
        return screenBits();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

// Copies byte by byte because the address need not be aligned for a 32-bit read.
uint32_t Read32(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

uint16_t Read16(const uint8_t* bytes)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes, 2);
    return value;
}

uint32_t TableEntries(uint16_t bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Writes the packed DIB of Size bytes as a BMP file; false when its headers do not fit.
bool WriteBitmapFileOf(const uint8_t* dib, size_t size, vcl::TStream& stream)
{
    // The first four bytes give the header's own size, which decides how the rest is laid out.
    if (size < 4)
        return false;
    const uint32_t headerBytes = Read32(dib);
    QByteArray header;
    size_t tableBytes = 0;
    size_t keptTable = 0;
    if (headerBytes == InfoHeaderBytes && size >= InfoHeaderBytes) {
        header = QByteArray(reinterpret_cast<const char*>(dib), InfoHeaderBytes);
        const uint16_t bitCount = Read16(dib + 14);
        const uint32_t used = Read32(dib + 32);
        // A count of 0 means a full table for the bit depth. Entries take 4 bytes here, so an
        // 8-bit image with count 0 has 256 * 4 = 1024 table bytes.
        tableBytes = static_cast<size_t>(used != 0 ? used : TableEntries(bitCount)) * 4;
        keptTable = tableBytes;
        if (used != 0 && bitCount > 8) {
            // The table of a true-colour image only suggests colours: left out.
            keptTable = 0;
            // The colour count in the copied header must agree with the omitted table, or a reader
            // would look for entries that are not written. The library's own DIB stays unchanged.
            std::memset(header.data() + 32, 0, 4);
        }
    } else if (headerBytes == CoreHeaderBytes && size >= CoreHeaderBytes) {
        header = QByteArray(reinterpret_cast<const char*>(dib), CoreHeaderBytes);
        // Entries after this shorter header take 3 bytes, so 8 bits give 256 * 3 = 768.
        tableBytes = static_cast<size_t>(TableEntries(Read16(dib + 10))) * 3;
        keptTable = tableBytes;
    } else {
        return false;
    }
    // Measured in the source, so a table that is left out still has to be skipped.
    const size_t bitsStart = headerBytes + tableBytes;
    if (bitsStart > size)
        return false;
    const size_t bitsBytes = size - bitsStart;
    // Counts only what is written. A 24-bit image with a suggested table of 256 colours has its
    // bits at 40 + 1024 = 1064 in the source, but at 40 + 0 + 14 = 54 in the file.
    const uint32_t written = static_cast<uint32_t>(header.size() + keptTable);
    const uint32_t fileSize = static_cast<uint32_t>(written + bitsBytes + BitmapFileHeaderBytes);
    const uint32_t bitsOffset = written + BitmapFileHeaderBytes;
    const uint32_t reserved = 0;
    stream.WriteBuffer("BM", 2);
    stream.WriteBuffer(&fileSize, 4);
    stream.WriteBuffer(&reserved, 4);
    stream.WriteBuffer(&bitsOffset, 4);
    stream.WriteBuffer(header.constData(), static_cast<int32_t>(header.size()));
    stream.WriteBuffer(dib + headerBytes, static_cast<int32_t>(keptTable));
    stream.WriteBuffer(dib + bitsStart, static_cast<int32_t>(bitsBytes));
    return true;
}

} // namespace

TPcdCalls& PcdCalls()
{
    // One table for the whole program, handed out by reference, so a replaced call takes effect
    // for later uses everywhere.
    static TPcdCalls calls;
    return calls;
}

TPCDAccess::~TPCDAccess()
{
    Close();
}

bool TPCDAccess::Open(const QString& fileName)
{
    // If the old file refuses to close, its handle is kept and the new file is not opened, since a
    // new handle would overwrite it.
    if (IsOpen() && !Close())
        return false;
    const TPcdCalls& calls = PcdCalls();
    vcl::HPCD handle = nullptr;
    // The system names files with "\" separators; the library opens the file system's name.
    FStatus = calls.Open(vcl::ToNativePath(fileName), &handle);
    if (FStatus != vcl::pcdSuccess)
        return false;
    FHandle = handle;
    uint32_t resolutions = 0;
    uint32_t images = 0;
    FStatus = calls.GetCount(FHandle, &resolutions, &images);
    if (FStatus != vcl::pcdSuccess) {
        // Close stores its own result in FStatus, so the status that explains the failure is saved
        // and put back afterwards.
        const vcl::PCDstatus failed = FStatus;
        Close();
        FStatus = failed;
        return false;
    }
    FResolutions = resolutions;
    // Bit n of the mask stands for resolution n, so the lowest set bit is the smallest one: a mask
    // of 6 (binary 110) gives resolution 1.
    int lowest = 0;
    while (lowest <= 8 && !HasResolution(lowest))
        ++lowest;
    calls.SetResolution(FHandle, lowest);
    calls.SetFormat(FHandle, ScreenBitsPerPixel() <= 8 ? vcl::pcdFormatPalette : vcl::pcdFormatRGB);
    return true;
}

bool TPCDAccess::Close()
{
    if (!FHandle)
        return true;
    FStatus = PcdCalls().Close(FHandle);
    // The handle stays set after a failure, so IsOpen remains true and closing can be tried again.
    if (FStatus != vcl::pcdSuccess)
        return false;
    FHandle = nullptr;
    FResolutions = 0;
    return true;
}

void TPCDAccess::Check(vcl::PCDstatus status, const char* message)
{
    FStatus = status;
    if (status != vcl::pcdSuccess)
        throw EPCDError(QString::fromLatin1(message).arg(status), status);
}

int TPCDAccess::GetTransform()
{
    int transform = 0;
    Check(PcdCalls().GetTransform(FHandle, &transform), "cannot get Transform from PCD(%1)");
    return transform;
}

void TPCDAccess::SetTransform(int transform)
{
    Check(PcdCalls().SetTransform(FHandle, transform), "cannot set Transform to PCD(%1)");
}

int TPCDAccess::GetFormat()
{
    int format = 0;
    Check(PcdCalls().GetFormat(FHandle, &format), "cannot get Format from PCD(%1)");
    return format;
}

void TPCDAccess::SetFormat(int format)
{
    Check(PcdCalls().SetFormat(FHandle, format), "cannot set Format from PCD(%1)");
}

int TPCDAccess::GetResolution()
{
    int resolution = 0;
    Check(PcdCalls().GetResolution(FHandle, &resolution), "cannot get Resolution from PCD(%1)");
    return resolution;
}

void TPCDAccess::SetResolution(int resolution)
{
    // The mask is zero until a file has been opened, so every resolution is then refused here,
    // before the library is called.
    if (!HasResolution(resolution))
        throw EPCDError(QStringLiteral("cannot support specified Resolution(%1)").arg(resolution), resolution);
    Check(PcdCalls().SetResolution(FHandle, resolution), "cannot set Resolution from PCD(%1)");
}

bool TPCDAccess::LoadToStream(vcl::TStream& stream)
{
    const TPcdCalls& calls = PcdCalls();
    vcl::HGLOBAL dib = nullptr;
    FStatus = calls.LoadImage(FHandle, 0, &dib);
    if (FStatus != vcl::pcdSuccess)
        return false;
    const auto* memory = static_cast<const uint8_t*>(vcl::GlobalLock(dib));
    bool written = false;
    // The DIB has to be released by this method, also when writing to the stream throws; the
    // exception then goes on to the caller.
    try {
        written = memory && WriteBitmapFileOf(memory, vcl::GlobalSize(dib), stream);
    } catch (...) {
        vcl::GlobalUnlock(dib);
        calls.FreeBitmap(dib);
        throw;
    }
    vcl::GlobalUnlock(dib);
    calls.FreeBitmap(dib);
    return written;
}

bool TPCDAccess::LoadToBitmap(vcl::TBitmap& bitmap)
{
    vcl::TMemoryStream stream;
    if (!LoadToStream(stream))
        return false;
    // Writing left the position at the end, and the bitmap reads from the current position.
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
    return true;
}

VCL_DEFINE_CLASS(TPCDBitmap, "TPCDBitmap")

void TPCDBitmap::LoadFromFile(const QString& fileName)
{
    // The image goes into a local bitmap first and replaces this one's content only after
    // everything has succeeded. Leaving the method closes the file.
    TPCDAccess access;
    vcl::TBitmap image;
    if (!access.Open(fileName) || !access.LoadToBitmap(image))
        throw vcl::EInvalidGraphic(QStringLiteral("PhotoCDイメージを読み込めません (%1)").arg(fileName));
    Assign(&image);
}

void RegisterPhotoCDFormat()
{
    vcl::TPicture::RegisterFileFormat(QStringLiteral("PCD"), QStringLiteral("PCD Bitmaps"),
                                      &TPCDBitmap::StaticClassInfo());
    TPhotoCDImport& import = PhotoCDImport();
    import.PictureClass = &TPCDBitmap::StaticClassInfo();
    import.ShowDialog = [](vcl::TComponent* owner, const QString& fileName, vcl::TPicture& picture) {
        TfrmPhotoCD dialog(owner);
        dialog.FileName = fileName;
        // The caller's picture is assigned only after the dialog is confirmed.
        if (dialog.ShowModal() != vcl::mrOk)
            return false;
        picture.Assign(dialog.Picture.get());
        return true;
    };
}
