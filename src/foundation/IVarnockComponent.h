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
