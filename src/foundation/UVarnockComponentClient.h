#pragma once
// The plug-in host: the servers one plug-in category offers in a folder of plug-in
// libraries, and their creation. Libraries are loaded on their exact path and never
// unloaded; each announces its servers through its component registry object.

#include "foundation/IVarnockComponent.h"

#include "platform/core/Guid.h"
#include "platform/core/Interface.h"
#include "platform/core/Object.h"

#include <QString>

#include <memory>
#include <vector>

vcl::TGUID FromBoundaryGuid(const vq::TGUID& guid);
vq::TGUID ToBoundaryGuid(const vcl::TGUID& guid);
// A new boundary string holding Text; the receiver frees it.
vq::BSTR AllocBoundaryString(const QString& text);
// The text of a boundary string, which is freed.
QString TakeBoundaryString(vq::BSTR text);

// Runs Step, a call a plug-in made into the host, and answers its result, or Failure
// when it raises: no exception leaves the host.
template <class TStep>
vq::HRESULT GuardBoundaryCall(vq::HRESULT failure, TStep&& step) noexcept
{
    try {
        return step();
    } catch (...) {
        return failure;
    }
}

// One server a library announced.
class TServerInfo : public vcl::TObject {
public:
    vcl::TGUID CLSID;
    vcl::TGUID Category;
    QString Name;
    QString LibraryPath; // full path, in the system's form
};

// Loads the library on LibraryPath, creates the object CLSID of it as IVQServerV1 and
// hands it Client. Answers CO_E_DLLNOTFOUND when the file is no library or exports no
// DllGetClassObject, else the result of the factory's last step; raises EOleSysError when
// the created object refuses the client.
vcl::HRESULT CreatePluginObject(const QString& libraryPath, const vcl::TGUID& clsid, vq::IVQClientV1* client,
                                vq::TComPtr<vq::IVQServerV1>& server);

// The servers of one category, in the order the libraries announced them.
class TPluginList : public vcl::TObject {
public:
    explicit TPluginList(const vcl::TGUID& category);
    ~TPluginList() override;

    // Examines every file of the folder (not its folders) in name order, case ignored;
    // a missing folder adds nothing.
    void LoadFromFolder(const QString& folder, vq::IVQClientV1* client);
    // Adds the library's servers of the category. A file that is no library, exports no
    // DllGetClassObject or serves no registry adds nothing; a registry that refuses the
    // client, lacks its interface or fails a call raises EOleSysError.
    void LoadFile(const QString& fileName, vq::IVQClientV1* client);
    void Clear();

    int Count() const { return static_cast<int>(FItems.size()); }
    const TServerInfo& Items(int index) const;
    QString GetName(int index) const { return Items(index).Name; }
    const vcl::TGUID& Category() const { return FCategory; }

    // A fresh server Index, handed the client; raises EOleSysError when a step fails and
    // EListError for an index outside the list.
    vq::TComPtr<vq::IVQServerV1> CreateServer(int index, vq::IVQClientV1* client) const;

private:
    vcl::TGUID FCategory;
    std::vector<std::unique_ptr<TServerInfo>> FItems;
};
