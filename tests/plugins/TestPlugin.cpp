// A plug-in library for the host's tests, built from the boundary header alone. The
// variant chosen at build time decides what its registry announces:
//   1 alpha:  an image-import server, a server of the second category, and an
//             image-import server with an empty name;
//   2 beta:   one image-import server;
//   3 a registry whose GetCategory fails;
//   4 no class at all (DllGetClassObject refuses every class ID);
//   5 faults: image-import servers that answer HasImage false (and fail SaveImage), fail
//             HasImage, write no BMP, and do not answer the image-import interface.
// The image-import server answers HasImage once it has a client, and its SaveImage writes
// a 3 x 2 24-bit BMP whose pixel (x, y) is red x * 100, green y * 200, blue 50.

#include "TestPluginParts.h"

#include <cstdint>
#include <vector>

#ifndef TEST_PLUGIN_VARIANT
#error "TEST_PLUGIN_VARIANT names the library's variant"
#endif

namespace {

using namespace vq;
using testplugin::TServer;

// Row i answers index i in GetClassID, GetCategory and GetName. Serves searches the same rows, so
// a class is announced and served from one table.
struct TAnnounced {
    TGUID CLSID;
    TGUID Category;
    const char16_t* Name;
};

#if TEST_PLUGIN_VARIANT == 1
// Serves accepts only rows of the image-import category, so a class under this one is listed by
// the registry but gets CLASS_E_CLASSNOTAVAILABLE from DllGetClassObject.
constexpr TGUID ExtraCategory = {0x07BEF9A3, 0x18CD, 0x4102, {0xB5, 0x5C, 0x32, 0x28, 0xE2, 0xDC, 0x91, 0x23}};
constexpr TGUID ImageServerA = {0x5A1E0001, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
constexpr TGUID ExtraServer = {0x5A1E0002, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
constexpr TGUID ImageServerB = {0x5A1E0003, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}};
// ImageServerB is served just like ImageServerA; only its announced name differs.
const TAnnounced Announced[] = {
    {ImageServerA, IImageImportPlugin::IID, u"テスト画像"},
    {ExtraServer, ExtraCategory, u"拡張"},
    {ImageServerB, IImageImportPlugin::IID, u""},
};
#elif TEST_PLUGIN_VARIANT == 5
// Create picks the fault by comparing these IDs. NoBitmapServer has no comparison of its own and
// is what remains after the other three.
constexpr TGUID NoImageServer = {0x5A1E0005, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}};
constexpr TGUID FailingServer = {0x5A1E0006, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06}};
constexpr TGUID NoBitmapServer = {0x5A1E0007, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}};
constexpr TGUID NoInterfaceServer = {0x5A1E0008, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08}};
const TAnnounced Announced[] = {
    {NoImageServer, IImageImportPlugin::IID, u"画像なし"},
    {FailingServer, IImageImportPlugin::IID, u"失敗"},
    {NoBitmapServer, IImageImportPlugin::IID, u"BMPでない"},
    {NoInterfaceServer, IImageImportPlugin::IID, u"非対応"},
};
#else
// Variants 2, 3 and 4 share this one-row table; variant 3 differs in GetCategory and variant 4 in
// Serves.
constexpr TGUID ImageServerC = {0x5A1E0004, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};
const TAnnounced Announced[] = {
    {ImageServerC, IImageImportPlugin::IID, u"ベータ"},
};
#endif
// Follows the table by itself: 3 in variant 1, 4 in variant 5, otherwise 1.
constexpr int32_t AnnouncedCount = sizeof Announced / sizeof Announced[0];

// Holds no state of its own: valid indexes run from 0 to AnnouncedCount - 1, and a refused index
// leaves the output unwritten. SetClient and Reserved come from TServer.
class TRegistry : public TServer<IVQComponentRegistry> {
public:
    HRESULT GetCount(int32_t* count) override
    {
        *count = AnnouncedCount;
        return S_OK;
    }
    HRESULT GetClassID(int32_t index, TGUID* clsid) override
    {
        if (index < 0 || index >= AnnouncedCount)
            return E_INVALIDARG;
        *clsid = Announced[index].CLSID;
        return S_OK;
    }
    HRESULT GetCategory(int32_t index, TGUID* category) override
    {
        // In variant 3 this holds for every index, while GetCount, GetClassID and GetName still
        // answer, so a host learns the class ID before the category fails.
        if (TEST_PLUGIN_VARIANT == 3 || index < 0 || index >= AnnouncedCount)
            return E_FAIL;
        *category = Announced[index].Category;
        return S_OK;
    }
    // Allocates a new BSTR for each call; the caller owns it and frees it.
    HRESULT GetName(int32_t index, BSTR* name) override
    {
        if (index < 0 || index >= AnnouncedCount)
            return E_INVALIDARG;
        *name = SysAllocString(Announced[index].Name);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
};

// Appends the lowest size bytes of value, low byte first, whatever the machine's byte order: value
// 78 with size 4 gives 78, 0, 0, 0. Size must not exceed 4, as a shift by 32 bits or more is
// undefined.
void PutLE(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Lays out the 14-byte file header, the 40-byte info header and two padded rows, 54 + 2 * 12 = 78
// bytes. The fields have no names here, so the order of the PutLE calls is the format.
std::vector<uint8_t> GeneratedBitmap()
{
    // BMP rows end on a multiple of four bytes: three pixels take 9 bytes, and (9 + 3) / 4 * 4 =
    // 12.
    constexpr uint32_t width = 3, height = 2, rowBytes = (width * 3 + 3) / 4 * 4;
    constexpr uint32_t headerBytes = 14 + 40;
    std::vector<uint8_t> bytes{'B', 'M'};
    PutLE(bytes, headerBytes + rowBytes * height, 4);
    PutLE(bytes, 0, 4);
    // Offset of the first pixel byte, right behind both headers.
    PutLE(bytes, headerBytes, 4);
    PutLE(bytes, 40, 4);
    PutLE(bytes, width, 4);
    // A positive height declares the rows as stored bottom-up, which the pixel loop must match.
    PutLE(bytes, height, 4);
    PutLE(bytes, 1, 2);
    PutLE(bytes, 24, 2);
    // These 24 bytes complete the info header: 16 are written before them, 40 in all.
    for (int i = 0; i < 6; ++i)
        PutLE(bytes, 0, 4); // no compression, size, resolution, colours
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t y = height - 1 - row; // bottom row first
        for (uint32_t x = 0; x < width; ++x) {
            // Each pixel is stored blue, green, red: pixel (2, 1) becomes 50, 200, 200.
            bytes.push_back(50);
            bytes.push_back(static_cast<uint8_t>(y * 200));
            bytes.push_back(static_cast<uint8_t>(x * 100));
        }
        // Adds the 3 zero bytes that bring the row from 9 to 12.
        bytes.resize(bytes.size() + (rowBytes - width * 3), 0);
    }
    return bytes;
}

// What an image-import server does when asked.
enum class TBehaviour { Delivers, NoImage, FailsHasImage, WritesNoBitmap };

// Combines the client that TServer keeps with a behaviour fixed at construction. HasImage needs
// both, whereas SaveImage looks at the behaviour alone and writes even without a client.
class TImageServer : public TServer<IVQServerV1, IImageImportPlugin> {
public:
    explicit TImageServer(TBehaviour behaviour) : FBehaviour(behaviour) {}
    HRESULT Reserved1() override { return S_OK; }
    HRESULT HasImage(int32_t* available) override
    {
        // Returns before *available is written, so the caller's variable keeps its old value.
        if (FBehaviour == TBehaviour::FailsHasImage)
            return E_FAIL;
        *available = FClient != nullptr && FBehaviour != TBehaviour::NoImage ? 1 : 0;
        return S_OK;
    }
    HRESULT Reserved3() override { return S_OK; }
    HRESULT Reserved4() override { return S_OK; }
    HRESULT Reserved5() override { return S_OK; }
    HRESULT SaveImage(IStream* stream) override
    {
        if (FBehaviour == TBehaviour::NoImage)
            return E_UNEXPECTED;
        // Building the vector can throw, and an exception must not cross the library boundary, so
        // it becomes an HRESULT.
        try {
            static const char text[] = "no bitmap here";
            // sizeof counts the terminating zero, so 15 bytes are written, and they do not start
            // with the BM signature. FailsHasImage falls to the other branch and would deliver a
            // real bitmap.
            const std::vector<uint8_t> bytes = FBehaviour == TBehaviour::WritesNoBitmap
                                                   ? std::vector<uint8_t>(text, text + sizeof text)
                                                   : GeneratedBitmap();
            uint32_t written = 0;
            const HRESULT result = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
            // A write that reports success but takes fewer bytes also counts as failed.
            return result < 0 || written != bytes.size() ? E_FAIL : S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

private:
    TBehaviour FBehaviour;
};

#if TEST_PLUGIN_VARIANT == 5
// A server of the category that lacks its interface.
class TPlainServer : public TServer<IVQServerV1> {};
#endif

// Returns the object without a reference; TFactory::CreateInstance adds one around its
// QueryInterface. An unknown class ID is not refused here, because AnswerClassObject makes a
// factory only for an ID that Serves accepted.
IUnknown* Create(const TGUID& clsid)
{
    if (clsid == IVQComponentRegistry::CLSID)
        return static_cast<IVQComponentRegistry*>(new TRegistry);
#if TEST_PLUGIN_VARIANT == 5
    // Comes first because this ID needs another class, not another behaviour.
    if (clsid == NoInterfaceServer)
        return static_cast<IVQServerV1*>(new TPlainServer);
    const TBehaviour behaviour = clsid == NoImageServer   ? TBehaviour::NoImage
                                 : clsid == FailingServer ? TBehaviour::FailsHasImage
                                                          : TBehaviour::WritesNoBitmap;
    return static_cast<IVQServerV1*>(new TImageServer(behaviour));
#else
    return static_cast<IVQServerV1*>(new TImageServer(TBehaviour::Delivers));
#endif
}

bool Serves(const TGUID& clsid)
{
    // Refuses the registry's class ID as well, so the host cannot even obtain the registry.
    if (TEST_PLUGIN_VARIANT == 4)
        return false;
    // The registry is not a row of the table and needs its own test.
    if (clsid == IVQComponentRegistry::CLSID)
        return true;
    for (const TAnnounced& announced : Announced)
        if (announced.CLSID == clsid && announced.Category == IImageImportPlugin::IID)
            return true;
    return false;
}

} // namespace

// C linkage and default visibility keep the plain name visible to a lookup in the loaded library.
// Serves decides at once, while Create runs only when the returned factory is asked for an
// instance.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const TGUID& clsid, const TGUID& iid,
                                                                            void** out)
{
    return testplugin::AnswerClassObject(clsid, iid, out, Serves(clsid), Create);
}
