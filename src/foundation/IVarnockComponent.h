#pragma once
// The boundary between the program and its plug-ins: the interfaces, identifiers,
// strings and entry point that cross it. A plug-in is built from this header alone.
//
// Interfaces are COM-style: single inheritance, no virtual destructor, so the vtable is
// exactly the methods in declaration order (IUnknown's three first). Every method answers
// an HRESULT and lets no exception out; each side guards the calls it receives. Strings
// are length-prefixed UTF-16 blocks from SysAllocString and are freed with SysFreeString
// by whoever receives them; both sides allocate with the C library's malloc.
//
// A plug-in library exports, with C linkage,
//     vq::HRESULT DllGetClassObject(const vq::TGUID& clsid, const vq::TGUID& iid, void** out);
// answering the class factory of every class it serves, the component registry among them.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vq {

using HRESULT = int32_t;
using HWND = void*;
using BSTR = char16_t*;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);

// The 16 bytes of an identifier, laid out as the program's own GUIDs are.
struct TGUID {
    uint32_t D1;
    uint16_t D2;
    uint16_t D3;
    uint8_t D4[8];

    friend constexpr bool operator==(const TGUID& a, const TGUID& b)
    {
        if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.D4[i] != b.D4[i])
                return false;
        return true;
    }
};
static_assert(sizeof(TGUID) == 16, "a GUID crosses the boundary as its 16 bytes");

// --- strings -------------------------------------------------------------------------
// A string is the address of its first character; the 32-bit byte length (without the
// terminating zero) is stored just in front of it. Null is the empty string.

inline BSTR SysAllocStringLen(const char16_t* text, uint32_t length)
{
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (length + 1u) * sizeof(char16_t)));
    if (block == nullptr)
        return nullptr;
    block[0] = length * static_cast<uint32_t>(sizeof(char16_t));
    auto* chars = reinterpret_cast<char16_t*>(block + 1);
    if (text != nullptr && length > 0)
        std::memcpy(chars, text, length * sizeof(char16_t));
    chars[length] = u'\0';
    return chars;
}

inline BSTR SysAllocString(const char16_t* text)
{
    uint32_t length = 0;
    if (text != nullptr)
        while (text[length] != u'\0')
            ++length;
    return SysAllocStringLen(text, length);
}

inline uint32_t SysStringLen(const char16_t* text)
{
    return text == nullptr ? 0 : reinterpret_cast<const uint32_t*>(text)[-1] / sizeof(char16_t);
}

inline void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(reinterpret_cast<uint32_t*>(text) - 1);
}

// --- interfaces ----------------------------------------------------------------------

class IUnknown {
public:
    static constexpr TGUID IID = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT QueryInterface(const TGUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    static constexpr TGUID IID = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** out) = 0;
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The byte stream a plug-in writes into or reads from. Origins of Seek: 0 from the start,
// 1 from the current position, 2 from the end.
class IStream : public IUnknown {
public:
    static constexpr TGUID IID = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Seek(int64_t offset, uint32_t origin, uint64_t* position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;

protected:
    ~IStream() = default;
};

// The host's object, handed to every object a plug-in creates for it.
class IVQClientV1 : public IUnknown {
public:
    static constexpr TGUID IID = {0x7BF0723E, 0x2701, 0x437A, {0xB4, 0xCE, 0xF6, 0x56, 0x49, 0xF6, 0x83, 0x8F}};
    virtual HRESULT GetAppName(BSTR* name) = 0;
    virtual HRESULT GetRegistryKey(BSTR* key) = 0; // under the current user's hive
    virtual HRESULT GetActiveWindow(HWND* wnd) = 0;
    virtual HRESULT ExpandMacro(const char16_t* text, BSTR* expanded) = 0;

protected:
    ~IVQClientV1() = default;
};

// Every object a plug-in creates for the host.
class IVQServerV1 : public IUnknown {
public:
    static constexpr TGUID IID = {0xEDA01AB8, 0x6659, 0x4DD4, {0x94, 0x80, 0x0D, 0x52, 0xD0, 0x66, 0x5D, 0xF5}};
    virtual HRESULT SetClient(IVQClientV1* client) = 0;
    // The server's own; the host never calls it.
    virtual HRESULT Reserved() = 0;

protected:
    ~IVQServerV1() = default;
};

// The object every plug-in library serves under this class ID: it announces the
// library's servers, each with its class ID, category and display name.
class IVQComponentRegistry : public IVQServerV1 {
public:
    static constexpr TGUID IID = {0x94EC3A94, 0x13A1, 0x4FB0, {0xBC, 0x23, 0x89, 0x32, 0x5A, 0xDC, 0x78, 0x76}};
    static constexpr TGUID CLSID = IID;
    virtual HRESULT GetCount(int32_t* count) = 0;
    virtual HRESULT GetClassID(int32_t index, TGUID* clsid) = 0;
    virtual HRESULT GetCategory(int32_t index, TGUID* category) = 0;
    virtual HRESULT GetName(int32_t index, BSTR* name) = 0;

protected:
    ~IVQComponentRegistry() = default;
};

// The servers of the image-import category answer this interface (its ID is the
// category's). The host calls HasImage and SaveImage only; the other slots are the
// plug-in's own.
class IImageImportPlugin : public IUnknown {
public:
    static constexpr TGUID IID = {0x0D01349C, 0x343D, 0x490A, {0xA3, 0x63, 0x64, 0x13, 0x0F, 0xB9, 0x1C, 0x83}};
    virtual HRESULT Reserved1() = 0;
    // Non-zero in *available when an image can be delivered; the plug-in may ask the user here.
    virtual HRESULT HasImage(int32_t* available) = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    // Writes one image into the stream as a complete BMP file.
    virtual HRESULT SaveImage(IStream* stream) = 0;

protected:
    ~IImageImportPlugin() = default;
};

// --- music-data plug-ins --------------------------------------------------------------
// A document crosses as its whole XML text in UTF-16: passed as a zero-terminated
// const char16_t*, returned as a string the receiver frees. A Boolean is an int32_t,
// non-zero for true.

// The servers of the importer category answer ImMusicDataImporter; those of the exporter
// category ImMusicDataExporter.
inline constexpr TGUID CATID_MusicDataImporters = {0xE0A55BD2, 0x2A9B, 0x4B31, {0x8D, 0x43, 0x72, 0x3F, 0xDA, 0x15, 0x93, 0x24}};
inline constexpr TGUID CATID_MusicDataExporters = {0x489CD1F4, 0xA8AA, 0x459C, {0xA2, 0x04, 0x19, 0xE1, 0x20, 0x71, 0xFC, 0xA7}};

// The host's status line while a plug-in works; each call lets the host's window handle
// its input (its Cancel among it).
class ImStatusHost : public IUnknown {
public:
    static constexpr TGUID IID = {0x3C5E2A10, 0x6B4D, 0x4E8F, {0x9A, 0x21, 0x5D, 0x7C, 0x0E, 0x41, 0xB2, 0x96}};
    virtual HRESULT SetStatus(const char16_t* text) = 0;

protected:
    ~ImStatusHost() = default;
};

// A plug-in's settings page, shown in the host's server settings dialog. Its window is a
// QWidget made with the program's Qt (a plug-in with a page links the same Qt Widgets
// library), which the host reparents into the dialog; the plug-in keeps owning it and
// frees it with the page.
class ImPropertyPage : public IUnknown {
public:
    static constexpr TGUID IID = {0x6FEB5993, 0xCBE2, 0x4F19, {0xA2, 0x49, 0x21, 0x2B, 0xFB, 0x43, 0x71, 0xD8}};
    // The address of the page's QWidget.
    virtual HRESULT GetWindow(HWND* wnd) = 0;
    virtual HRESULT Activate() = 0;
    virtual HRESULT Deactivate() = 0;
    // Stores the page's settings.
    virtual HRESULT Apply() = 0;
    // The preferred size in pixels.
    virtual HRESULT GetSize(int32_t* width, int32_t* height) = 0;

protected:
    ~ImPropertyPage() = default;
};

// Fetches the albums of the disc in a drive from a music-data service.
//   info:       <x name="plug-in name"><dataServer name="..."/>...</x>
//   parameters: <root source="/dev/sr0" dataServer="..."><proxy direct= server= port=
//               authorization= account= password=/></root>
//   result:     <x><album title= artist= genre= source=><track title= time= artist=/>...
//               </album>...</x>
class ImMusicDataImporter : public IVQServerV1 {
public:
    static constexpr TGUID IID = {0x58C58768, 0x78F7, 0x474D, {0x91, 0x37, 0x50, 0xF7, 0x83, 0x90, 0x87, 0x2F}};
    // *page is null for a plug-in without settings.
    virtual HRESULT GetSettingsPage(ImPropertyPage** page) = 0;
    virtual HRESULT GetInfo(BSTR* info) = 0;
    // Non-zero in *ok when the plug-in can run with the parameters.
    virtual HRESULT CheckParams(const char16_t* parameters, int32_t* ok) = 0;
    virtual HRESULT ImportData(const char16_t* parameters, ImStatusHost* status, BSTR* result) = 0;
    // Asked while ImportData reports status: end it early.
    virtual HRESULT Cancel() = 0;
    // The end of a run in which ImportData was called.
    virtual HRESULT Finish() = 0;

protected:
    ~ImMusicDataImporter() = default;
};

// Registers an album with a music-data service. The parameters are the album
//   <root title= artist=><track title= artist= time=/>...</root>
// with the attributes and the element "proxy" of an import's parameters added.
class ImMusicDataExporter : public IVQServerV1 {
public:
    static constexpr TGUID IID = {0xD4D4D2D8, 0x7697, 0x45A7, {0xBD, 0x12, 0x8C, 0x84, 0x8B, 0xCA, 0xF4, 0xE9}};
    virtual HRESULT GetSettingsPage(ImPropertyPage** page) = 0;
    virtual HRESULT GetInfo(BSTR* info) = 0;
    virtual HRESULT CheckParams(const char16_t* parameters, int32_t* ok) = 0;
    // Non-zero in *registered when the service took the album.
    virtual HRESULT RegisterData(const char16_t* parameters, ImStatusHost* status, int32_t* registered) = 0;
    virtual HRESULT Finish() = 0;

protected:
    ~ImMusicDataExporter() = default;
};

using TDllGetClassObject = HRESULT (*)(const TGUID& clsid, const TGUID& iid, void** out);

// --- implementing interfaces ---------------------------------------------------------

// A reference-counted object answering the interfaces I... and the interfaces they
// extend; it frees itself when its last reference goes. Created with new, count 0.
template <class... I>
class TUnknownObject : public I... {
public:
    HRESULT QueryInterface(const TGUID& iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (!(Answer<I>(iid, out) || ...))
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++FCount; }
    uint32_t Release() override
    {
        const uint32_t count = --FCount;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    virtual ~TUnknownObject() = default;

private:
    template <class J>
    bool Answer(const TGUID& iid, void** out)
    {
        J* intf = this;
        if (iid == J::IID)
            *out = intf;
        else if (iid == IUnknown::IID)
            *out = static_cast<IUnknown*>(intf);
        else if constexpr (std::is_base_of_v<IVQServerV1, J>) {
            if (iid == IVQServerV1::IID)
                *out = static_cast<IVQServerV1*>(intf);
        }
        return *out != nullptr;
    }

    std::atomic<uint32_t> FCount{0};
};

// An automatic reference to a boundary interface.
template <class I>
class TComPtr {
public:
    TComPtr() noexcept = default;
    TComPtr(I* intf) : FIntf(intf)
    {
        if (FIntf)
            FIntf->AddRef();
    }
    TComPtr(const TComPtr& other) : TComPtr(other.FIntf) {}
    TComPtr(TComPtr&& other) noexcept : FIntf(other.FIntf) { other.FIntf = nullptr; }
    ~TComPtr() { Reset(); }
    TComPtr& operator=(TComPtr other) noexcept
    {
        I* old = FIntf;
        FIntf = other.FIntf;
        other.FIntf = old;
        return *this;
    }

    void Reset()
    {
        if (I* old = FIntf) {
            FIntf = nullptr;
            old->Release();
        }
    }
    // The slot to pass as an out parameter; what it held is released first.
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&FIntf);
    }

    I* Get() const noexcept { return FIntf; }
    I* operator->() const noexcept { return FIntf; }
    explicit operator bool() const noexcept { return FIntf != nullptr; }

private:
    I* FIntf = nullptr;
};

} // namespace vq
