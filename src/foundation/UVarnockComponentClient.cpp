/*
 * Loads plug-in libraries, creates their objects through class factories and keeps a list of the
 * classes that belong to one category. Loading a folder asks each library's registry object for
 * its classes and records only their identifiers, names and paths. CreateServer later goes back to
 * the recorded library for a working object. GUIDs and strings are converted wherever they cross
 * between the program's types and the plug-ins' types.
 */
#include "foundation/UVarnockComponentClient.h"

#include "foundation/Pathutil.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

#include <dlfcn.h>

vcl::TGUID FromBoundaryGuid(const vq::TGUID& guid)
{
    vcl::TGUID result;
    result.D1 = guid.D1;
    result.D2 = guid.D2;
    result.D3 = guid.D3;
    std::copy(std::begin(guid.D4), std::end(guid.D4), result.D4);
    return result;
}

vq::TGUID ToBoundaryGuid(const vcl::TGUID& guid)
{
    vq::TGUID result{guid.D1, guid.D2, guid.D3, {}};
    std::copy(std::begin(guid.D4), std::end(guid.D4), result.D4);
    return result;
}

vq::BSTR AllocBoundaryString(const QString& text)
{
    // The length is passed explicitly, so a null character inside the text does not cut it short.
    return vq::SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<uint32_t>(text.size()));
}

// Takes over the string and frees it after copying, so the caller must not use text again.
QString TakeBoundaryString(vq::BSTR text)
{
    const QString result = QString::fromUtf16(text, vq::SysStringLen(text));
    vq::SysFreeString(text);
    return result;
}

namespace {

// The library's class-object entry, or null when the file is no library or lacks it.
// The library stays loaded for the rest of the run.
vq::TDllGetClassObject LoadClassObjectEntry(const QString& libraryPath)
{
    // The path is made absolute because dlopen searches the system's library folders for a name
    // without a slash.
    const QString native = QFileInfo(vcl::ToNativePath(libraryPath)).absoluteFilePath();
    // RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call, and
    // RTLD_LOCAL keeps its symbols from being used to resolve those of other libraries.
    void* library = dlopen(QFile::encodeName(native).constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<vq::TDllGetClassObject>(dlsym(library, "DllGetClassObject"));
}

} // namespace

vcl::HRESULT CreatePluginObject(const QString& libraryPath, const vcl::TGUID& clsid, vq::IVQClientV1* client,
                                vq::TComPtr<vq::IVQServerV1>& server)
{
    // Emptied first, so an early failure leaves no earlier object in server.
    server.Reset();
    const vq::TDllGetClassObject getClassObject = LoadClassObjectEntry(libraryPath);
    if (getClassObject == nullptr)
        return vq::CO_E_DLLNOTFOUND;
    vq::TComPtr<vq::IClassFactory> factory;
    vcl::HRESULT result = getClassObject(ToBoundaryGuid(clsid), vq::IClassFactory::IID, factory.Out());
    if (vcl::SUCCEEDED(result))
        result = factory->CreateInstance(nullptr, vq::IVQServerV1::IID, server.Out());
    if (vcl::SUCCEEDED(result))
        vcl::OleCheck(server->SetClient(client));
    return result;
}

TPluginList::TPluginList(const vcl::TGUID& category) : FCategory(category) {}

TPluginList::~TPluginList()
{
    Clear();
}

void TPluginList::LoadFromFolder(const QString& folder, vq::IVQClientV1* client)
{
    const QDir dir(vcl::ToNativePath(folder));
    // Every file is tried, whatever its extension. Sorting by name fixes the order in which the
    // items are added; earlier items stay in the list.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        LoadFile(CombinePath(folder, name), client);
}

void TPluginList::LoadFile(const QString& fileName, vq::IVQClientV1* client)
{
    vq::TComPtr<vq::IVQServerV1> object;
    // A file that is no plug-in library is passed over silently. From here on a failing call
    // raises an error and ends the load, with the items added so far kept.
    if (vcl::FAILED(CreatePluginObject(fileName, FromBoundaryGuid(vq::IVQComponentRegistry::CLSID), client, object)))
        return;
    vq::TComPtr<vq::IVQComponentRegistry> registry;
    vcl::OleCheck(object->QueryInterface(vq::IVQComponentRegistry::IID, registry.Out()));
    int32_t count = 0;
    vcl::OleCheck(registry->GetCount(&count));
    for (int32_t index = 0; index < count; ++index) {
        vq::TGUID category{};
        vcl::OleCheck(registry->GetCategory(index, &category));
        // Other categories are skipped before their class and name are asked for.
        if (FromBoundaryGuid(category) != FCategory)
            continue;
        vq::TGUID clsid{};
        vcl::OleCheck(registry->GetClassID(index, &clsid));
        vq::BSTR name = nullptr;
        vcl::OleCheck(registry->GetName(index, &name));
        auto info = std::make_unique<TServerInfo>();
        info->CLSID = FromBoundaryGuid(clsid);
        info->Category = FCategory;
        info->Name = TakeBoundaryString(name);
        info->LibraryPath = fileName;
        FItems.push_back(std::move(info));
    }
}

void TPluginList::Clear()
{
    while (!FItems.empty())
        FItems.pop_back();
}

const TServerInfo& TPluginList::Items(int index) const
{
    // Checked before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= Count())
        throw vcl::EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
    return *FItems[static_cast<std::size_t>(index)];
}

vq::TComPtr<vq::IVQServerV1> TPluginList::CreateServer(int index, vq::IVQClientV1* client) const
{
    const TServerInfo& info = Items(index);
    vq::TComPtr<vq::IVQServerV1> server;
    // The list holds no live objects, so each call creates a new one; any failing code becomes an
    // error.
    vcl::OleCheck(CreatePluginObject(info.LibraryPath, info.CLSID, client, server));
    return server;
}
