#include "foundation/UInterfacedObject.h"

#include "platform/core/Exceptions.h"

VCL_DEFINE_CLASS(TInterfacedObjectEx, "TInterfacedObjectEx")
VCL_DEFINE_CLASS(TAutoFreeInterface, "TAutoFreeInterface")
VCL_DEFINE_CLASS(TInterfaceImplement, "TInterfaceImplement")

int32_t TInterfacedObjectEx::_Release()
{
    if (FAutoFree || !DeclaresOwnInterfaces())
        return inherited::_Release();
    const int32_t count = --FRefCount;
    if (count < 0)
        throw vcl::Exception(QStringLiteral("FRefCount is minus value"));
    return count;
}

TAutoFreeInterface::TAutoFreeInterface()
{
    SetAutoFree(true);
}

TInterfaceImplement::TInterfaceImplement(vcl::TObject* outer) : FOuter(outer)
{
}

vcl::HRESULT TInterfaceImplement::QueryInterface(const vcl::TGUID& iid, void** out)
{
    if (out == nullptr)
        return vcl::E_POINTER;
    *out = nullptr;
    const bool found = FOuter ? GetObjectInterface(FOuter, iid, out) : GetInterface(iid, out);
    return found ? vcl::S_OK : vcl::E_NOINTERFACE;
}

bool GetObjectInterface(vcl::TObject* obj, const vcl::TGUID& iid, void** out)
{
    if (obj == nullptr)
        return false;
    void* unknown = nullptr;
    if (obj->GetInterface(vcl::IUnknown::IID, &unknown)) {
        const auto outerUnknown = vcl::TIntf<vcl::IUnknown>::Adopt(static_cast<vcl::IUnknown*>(unknown));
        return outerUnknown->QueryInterface(iid, out) == vcl::S_OK;
    }
    return obj->GetInterface(iid, out);
}
