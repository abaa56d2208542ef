#pragma once
// What the test plug-in libraries share: servers that keep the client they are handed, the
// class factory of one class, and the answer of DllGetClassObject. Built from the boundary
// header alone.

#include "foundation/IVarnockComponent.h"

namespace testplugin {

using namespace vq;

// Keeps the client a server is handed.
template <class... I>
class TServer : public TUnknownObject<I...> {
public:
    ~TServer() override
    {
        if (FClient != nullptr)
            FClient->Release();
    }
    HRESULT SetClient(IVQClientV1* client) override
    {
        if (client != nullptr)
            client->AddRef();
        if (FClient != nullptr)
            FClient->Release();
        FClient = client;
        return S_OK;
    }
    HRESULT Reserved() override { return S_OK; }

protected:
    IVQClientV1* FClient = nullptr;
};

// Makes the object of a class ID, as an IUnknown without a reference.
using TCreate = IUnknown* (*)(const TGUID& clsid);

// Creates the objects of one class ID through Create.
class TFactory : public TUnknownObject<IClassFactory> {
public:
    TFactory(const TGUID& clsid, TCreate create) : FCLSID(clsid), FCreate(create) {}
    HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** out) override
    {
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* object = nullptr;
        try {
            object = FCreate(FCLSID);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        object->AddRef();
        const HRESULT result = object->QueryInterface(iid, out);
        object->Release();
        return result;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }

private:
    TGUID FCLSID;
    TCreate FCreate;
};

// The answer of DllGetClassObject: the factory of CLSID when the library serves it.
inline HRESULT AnswerClassObject(const TGUID& clsid, const TGUID& iid, void** out, bool serves, TCreate create)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!serves)
        return CLASS_E_CLASSNOTAVAILABLE;
    try {
        IUnknown* factory = new TFactory(clsid, create);
        factory->AddRef();
        const HRESULT result = factory->QueryInterface(iid, out);
        factory->Release();
        return result;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

} // namespace testplugin
