// The device mode of UmPrinterConfiguration: one DEVMODE in the ANSI or the wide layout.
#include "printing/UmPrinterConfiguration.h"

#include "foundation/UInterfacedObject.h"
#include "platform/core/Cp932.h"

#include <QByteArray>

#include <cstddef>
#include <cstring>

namespace {

using vcl::DEVMODEA;
using vcl::DEVMODEW;

// The fixed fields copied as they are between the layouts: dmSpecVersion through dmCollate,
// and dmLogPixels to the end with the driver's bytes.
constexpr size_t MiddleBytes = offsetof(DEVMODEA, dmFormName) - offsetof(DEVMODEA, dmSpecVersion);
// dmDeviceName ends at 32 and dmFormName starts at 70, so 70 - 32 = 38 bytes; the assertion stops
// the build if the structure's packing changes.
static_assert(MiddleBytes == 38);
constexpr size_t TailBytes = sizeof(DEVMODEA) - offsetof(DEVMODEA, dmLogPixels);
// Both layouts must end with the same run of bytes, as one memcpy of TailBytes carries it in
// either direction.
static_assert(TailBytes == sizeof(DEVMODEW) - offsetof(DEVMODEW, dmLogPixels));

// A name that fills the field has no terminating zero, so the length is capped at the field's 32
// bytes.
QString AnsiName(const uint8_t* field)
{
    const auto* text = reinterpret_cast<const char*>(field);
    return vcl::FromCp932(QByteArrayView(text, static_cast<qsizetype>(strnlen(text, 32))));
}

void PutAnsiName(uint8_t* field, const QString& name)
{
    std::memset(field, 0, 32);
    const QByteArray bytes = vcl::ToCp932(vcl::TruncateToCp932Bytes(name, 32));
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString WideName(const char16_t* field)
{
    qsizetype length = 0;
    while (length < 32 && field[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar*>(field), length);
}

void PutWideName(char16_t* field, const QString& name)
{
    std::memset(field, 0, 64);
    const QString text = name.left(32);
    std::memcpy(field, text.utf16(), static_cast<size_t>(text.size()) * 2);
}

// One device mode kept as raw bytes in a single layout at a time. GetDevModeA and GetDevModeW
// convert it in place when the other layout is held, so a pointer from either holds good only
// until the next conversion, Take or Reset. Whatever a caller writes through such a pointer
// changes this object directly.
class TmDeviceMode : public TInterfacedObjectEx, public ImDeviceMode {
    VCL_CLASS(TmDeviceMode, TInterfacedObjectEx)

    TmDeviceMode()
    {
        SetAutoFree(true);
        Reset();
    }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImDeviceMode>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    vcl::HRESULT GetDevModeA(DEVMODEA*& mode) override
    {
        if (FWide)
            ToAnsi();
        mode = reinterpret_cast<DEVMODEA*>(FBytes.data());
        return vcl::S_OK;
    }
    vcl::HRESULT GetDevModeW(DEVMODEW*& mode) override
    {
        if (!FWide)
            ToWide();
        mode = reinterpret_cast<DEVMODEW*>(FBytes.data());
        return vcl::S_OK;
    }
    vcl::HRESULT SetFromHandle(vcl::HGLOBAL handle) override
    {
        if (!handle) {
            Reset();
            return vcl::S_OK;
        }
        // The block's size bounds what Take may read, so a dmDriverExtra that reaches past the
        // block is refused.
        const size_t size = vcl::GlobalSize(handle);
        const auto* mode = static_cast<const DEVMODEA*>(vcl::GlobalLock(handle));
        const vcl::HRESULT result = mode ? Take(mode, size) : vcl::E_INVALIDARG;
        vcl::GlobalUnlock(handle);
        return result;
    }
    vcl::HRESULT SetDevMode(const DEVMODEA* mode) override
    {
        if (!mode)
            return vcl::E_POINTER;
        // The caller gives no length, so SIZE_MAX leaves the length checks without effect: mode
        // must really have dmDriverExtra bytes after its 156.
        return Take(mode, SIZE_MAX);
    }
    vcl::HRESULT Assign(ImDeviceMode* source) override
    {
        if (!source)
            return vcl::E_POINTER;
        DEVMODEA* mode = nullptr;
        const vcl::HRESULT result = source->GetDevModeA(mode);
        return vcl::FAILED(result) ? result : SetDevMode(mode);
    }
    vcl::HRESULT GetGlobalHandle(vcl::HGLOBAL& handle) override
    {
        DEVMODEA* mode = nullptr;
        GetDevModeA(mode);
        // The block is new on each call and no reference to it is kept here. A device mode with
        // 1000 driver bytes gives 156 + 1000 = 1156 bytes.
        const size_t size = static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra;
        handle = vcl::GlobalAlloc(vcl::GMEM_MOVEABLE | vcl::GMEM_ZEROINIT, size);
        if (!handle)
            return vcl::E_OUTOFMEMORY;
        std::memcpy(vcl::GlobalLock(handle), mode, size);
        vcl::GlobalUnlock(handle);
        return vcl::S_OK;
    }
    vcl::HRESULT GetDevMode(DEVMODEA*& mode) override { return GetDevModeA(mode); }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    void Reset()
    {
        FBytes = QByteArray(vcl::DevModeASize, '\0');
        reinterpret_cast<DEVMODEA*>(FBytes.data())->dmSize = vcl::DevModeASize;
        FWide = false;
    }

    // An ANSI device mode of at most Available bytes: its dmSize must be 0 (taken as 156) or
    // 156, and the block must hold the fixed part and the driver's bytes it declares.
    vcl::HRESULT Take(const DEVMODEA* mode, size_t available)
    {
        // The first test comes before any field is read and keeps the subtraction in the last one
        // from wrapping below zero. A 200-byte block leaves 200 - 156 = 44, so dmDriverExtra may
        // be at most 44.
        if (available < sizeof(DEVMODEA) || (mode->dmSize != 0 && mode->dmSize != vcl::DevModeASize)
            || available - sizeof(DEVMODEA) < mode->dmDriverExtra)
            return vcl::E_INVALIDARG;
        // The bytes are copied out before FBytes is replaced, so mode may point into FBytes
        // itself, as when an object is assigned to itself.
        FBytes = QByteArray(reinterpret_cast<const char*>(mode), vcl::DevModeASize + mode->dmDriverExtra);
        reinterpret_cast<DEVMODEA*>(FBytes.data())->dmSize = vcl::DevModeASize;
        FWide = false;
        return vcl::S_OK;
    }

    void ToWide()
    {
        const auto* ansi = reinterpret_cast<const DEVMODEA*>(FBytes.constData());
        const size_t extra = ansi->dmDriverExtra;
        QByteArray wideBytes(static_cast<qsizetype>(sizeof(DEVMODEW) + extra), '\0');
        auto* wide = reinterpret_cast<DEVMODEW*>(wideBytes.data());
        PutWideName(wide->dmDeviceName, AnsiName(ansi->dmDeviceName));
        PutWideName(wide->dmFormName, AnsiName(ansi->dmFormName));
        std::memcpy(&wide->dmSpecVersion, &ansi->dmSpecVersion, MiddleBytes);
        std::memcpy(&wide->dmLogPixels, &ansi->dmLogPixels, TailBytes + extra);
        // dmSize lies within the middle bytes copied above, so the size of the new layout must be
        // written after them.
        wide->dmSize = vcl::DevModeWSize;
        // ansi points into FBytes, so the replacement has to come last.
        FBytes = wideBytes;
        FWide = true;
    }

    // A wide name of 20 two-byte characters takes 40 bytes in CP932 and is cut to fit 32, so this
    // direction can lose text.
    void ToAnsi()
    {
        const auto* wide = reinterpret_cast<const DEVMODEW*>(FBytes.constData());
        const size_t extra = wide->dmDriverExtra;
        QByteArray ansiBytes(static_cast<qsizetype>(sizeof(DEVMODEA) + extra), '\0');
        auto* ansi = reinterpret_cast<DEVMODEA*>(ansiBytes.data());
        PutAnsiName(ansi->dmDeviceName, WideName(wide->dmDeviceName));
        PutAnsiName(ansi->dmFormName, WideName(wide->dmFormName));
        std::memcpy(&ansi->dmSpecVersion, &wide->dmSpecVersion, MiddleBytes);
        std::memcpy(&ansi->dmLogPixels, &wide->dmLogPixels, TailBytes + extra);
        ansi->dmSize = vcl::DevModeASize;
        FBytes = ansiBytes;
        FWide = false;
    }

    QByteArray FBytes;
    bool FWide = false;
};

VCL_DEFINE_CLASS(TmDeviceMode, "TmDeviceMode")

} // namespace

vcl::TIntf<ImDeviceMode> UmPrinterConfiguration::CreateDeviceMode()
{
    return vcl::TIntf<ImDeviceMode>(new TmDeviceMode());
}
