// TTwain: one acquisition, its message hook and its transfers.

#include "materials/UTwain.h"

#include "foundation/Pathutil.h"
#include "platform/core/FileStream.h"
#include "platform/core/GlobalMemory.h"
#include "platform/core/NativePath.h"
#include "platform/core/ScopeExit.h"

#include <QFile>

#include <cstring>

namespace {

constexpr int BitmapFileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint16_t NoPendingCount = 0;

// Puts a little-endian value together byte by byte, so the address needs no alignment. The top
// byte is widened to unsigned first, because shifting 0x80 or more by 24 would reach the sign bit
// of an int.
uint32_t U32(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// 4 bits give 1 << 4 = 16 colours; depths other than 1, 4 and 8 give 0, meaning no table.
int PaletteColours(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 ? 1 << bitCount : 0;
}

// Drops the images the source still holds ready.
void ResetTransfers()
{
    vcl::TW_PENDINGXFERS pending;
    TwainManager().CallSource(vcl::DG_CONTROL, vcl::DAT_PENDINGXFERS, vcl::MSG_RESET, &pending);
}

} // namespace

int DibHeaderAndColourSize(const uint8_t* dib)
{
    const uint32_t headerSize = U32(dib);
    if (headerSize == CoreHeaderSize) {
        const int colours = PaletteColours(dib[10] | (dib[11] << 8));
        // An 8-bit bitmap with this header gives 12 + 3 * 256 = 780.
        return CoreHeaderSize + 3 * colours;
    }
    const int bitCount = dib[14] | (dib[15] << 8);
    const uint32_t used = U32(dib + 32);
    // A used count of 0 stands for the full table of the depth: 8 bits give 40 + 4 * 256 = 1064,
    // 24 bits just the 40 of the header.
    return static_cast<int>(headerSize + 4 * (used ? used : static_cast<uint32_t>(PaletteColours(bitCount))));
}

VCL_DEFINE_CLASS(TTwain, "TTwain")

TTwain::TTwain(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TTwain::~TTwain()
{
    TTwainManager& manager = TwainManager();
    if (manager.Current != this)
        return;
    // Dropped before closing, since DisableSource would otherwise fire it from an object being
    // destroyed.
    OnDisableSource = nullptr;
    try {
        manager.CloseSource();
    } catch (const vcl::Exception&) {
        // Closing while being destroyed: the source is marked closed all the same.
    }
    manager.Current = nullptr;
}

void TTwain::Acquire()
{
    TTwainManager& manager = TwainManager();
    manager.Current = this;
    manager.EnableSource();
    // Set after EnableSource, which saves the hook found here for DisableSource to put back.
    vcl::Application->OnMessage = [this](vcl::tagMSG& msg, bool& handled) { ProcessMessage(msg, handled); };
}

void TTwain::ProcessMessage(vcl::tagMSG& msg, bool& handled)
{
    TTwainManager& manager = TwainManager();
    if (!manager.SourceEnabled())
        return;
    try {
        vcl::TW_EVENT event;
        event.pEvent = &msg;
        // The source sees the message first; one it claims as its own is marked handled, so the
        // application leaves it alone.
        handled = manager.CallSource(vcl::DG_CONTROL, vcl::DAT_EVENT, vcl::MSG_PROCESSEVENT, &event) ==
                  vcl::TWRC_DSEVENT;
        if (event.TWMessage == vcl::MSG_XFERREADY) {
            Transfer();
            // Without AutoClose the source stays enabled and can announce further images.
            if (AutoClose)
                manager.CloseSource();
        } else if (event.TWMessage == vcl::MSG_CLOSEDSREQ) {
            manager.CloseSource();
        }
    } catch (...) {
        // Errors from the source or from the event handler are shown here and do not pass through
        // the message loop.
        vcl::Application->HandleException(this);
    }
}

void TTwain::Transfer()
{
    for (;;) {
        vcl::TW_HANDLE dib = nullptr;
        const vcl::TW_UINT16 rc =
            TwainManager().CallSource(vcl::DG_IMAGE, vcl::DAT_IMAGENATIVEXFER, vcl::MSG_GET, &dib);
        if (rc != vcl::TWRC_XFERDONE || !dib) {
            // A cancel, and any other answer that brings no image, ends the transfers.
            vcl::GlobalFree(static_cast<vcl::HGLOBAL>(dib));
            Cancelled();
            return;
        }
        vcl::TW_PENDINGXFERS pending;
        // Set up before the next call, so the image is freed even if ending the transfer or
        // delivering it throws.
        const vcl::TScopeExit freeDib([dib] { vcl::GlobalFree(static_cast<vcl::HGLOBAL>(dib)); });
        TwainManager().CallSource(vcl::DG_CONTROL, vcl::DAT_PENDINGXFERS, vcl::MSG_ENDXFER, &pending);
        DeliverImage(dib);
        // The count is what remains after this image: three pages give 2, 1 and 0, and the loop
        // ends at 0.
        if (pending.Count == NoPendingCount)
            return;
        if (!MultipleTransfer) {
            ResetTransfers();
            return;
        }
    }
}

void TTwain::DeliverImage(vcl::TW_HANDLE dib)
{
    const auto handle = static_cast<vcl::HGLOBAL>(dib);
    const QString fileName = MakeTempFileName(QStringLiteral("kzt"));
    if (fileName.isEmpty())
        throw ETwain(QStringLiteral("一時ファイルを作成できません"));
    // Declared before the stream and so run after it: the file is closed by the time it is
    // removed.
    const vcl::TScopeExit removeFile([&fileName] { QFile::remove(vcl::ToNativePath(fileName)); });
    vcl::TFileStream stream(fileName, vcl::fmOpenReadWrite);
    const auto size = static_cast<int32_t>(vcl::GlobalSize(handle));
    const auto* bits = static_cast<const uint8_t*>(vcl::GlobalLock(handle));
    if (!bits || size < 16)
        throw ETwain(QStringLiteral("TWAIN ERROR : %1").arg(vcl::TWCC_BADVALUE));
    uint8_t header[BitmapFileHeaderSize] = {'B', 'M'};
    const uint32_t fileSize = static_cast<uint32_t>(size) + BitmapFileHeaderSize;
    // The pixels' offset counts from the start of the file: a 24-bit image with a 40-byte header
    // gives 40 + 14 = 54.
    const uint32_t bitsOffset = static_cast<uint32_t>(DibHeaderAndColourSize(bits)) + BitmapFileHeaderSize;
    std::memcpy(header + 2, &fileSize, 4);
    std::memcpy(header + 10, &bitsOffset, 4);
    stream.WriteBuffer(header, BitmapFileHeaderSize);
    stream.WriteBuffer(bits, size);
    vcl::GlobalUnlock(handle);
    // The handler reads from the start. Stream and file are gone once the event returns, so it
    // must copy what it wants to keep.
    stream.SetPosition(0);
    if (OnTransferFromStream)
        OnTransferFromStream(&stream, false);
}

void TTwain::Cancelled()
{
    // The handler is told before the reset, so it hears of the cancel even if the reset throws.
    if (OnTransferFromStream)
        OnTransferFromStream(nullptr, true);
    ResetTransfers();
}
