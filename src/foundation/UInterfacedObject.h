#pragma once
// Interface objects of the system: TInterfacedObjectEx, which its owner frees
// unless AutoFree is set; TAutoFreeInterface, freed by its reference count; and
// TInterfaceImplement, which implements interfaces on behalf of an outer object.

#include "platform/core/Interface.h"

// Releasing an interface that a descendant declares never frees the object unless
// AutoFree is set; with AutoFree clear the count only goes down, and going below
// zero raises. A descendant that declares no interface of its own is handed out
// only as its plain IUnknown and frees itself when the last reference goes,
// whatever AutoFree says.
class TInterfacedObjectEx : public vcl::TInterfacedObject {
    VCL_CLASS(TInterfacedObjectEx, vcl::TInterfacedObject)

    int32_t _Release() override;

    bool AutoFree() const { return FAutoFree; }
    void SetAutoFree(bool value) { FAutoFree = value; }

protected:
    // Whether the class declares interfaces of its own. False here: such an object
    // is a guard handed out as its plain IUnknown. A descendant that declares
    // interfaces and is freed by its owner answers true.
    virtual bool DeclaresOwnInterfaces() const { return false; }

private:
    bool FAutoFree = false;
};

// Freed when its last reference is released; the base of guard objects that act
// while an interface reference is held.
class TAutoFreeInterface : public TInterfacedObjectEx {
    VCL_CLASS(TAutoFreeInterface, TInterfacedObjectEx)

    TAutoFreeInterface();
};

// Implements interfaces on behalf of Outer, the object that owns and frees it:
// its QueryInterface answers for Outer when there is one, else for itself.
class TInterfaceImplement : public TInterfacedObjectEx {
    VCL_CLASS(TInterfaceImplement, TInterfacedObjectEx)

    explicit TInterfaceImplement(vcl::TObject* outer);

    vcl::HRESULT QueryInterface(const vcl::TGUID& iid, void** out) override;

    vcl::TObject* Outer() const { return FOuter; }

protected:
    // Implementors declare the interfaces they carry for their owner.
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    vcl::TObject* FOuter;
};

// Interface IID of Obj in *Out: when Obj answers IUnknown from its class's
// interface table, through that IUnknown's QueryInterface (so an object that
// answers for an outer object gives the outer object's answer); otherwise from the
// class's interface table. False when not found, or when Obj is null. The
// IUnknown taken on the way is released again, so an interfaced object that
// nothing referenced frees itself as it would on any query.
bool GetObjectInterface(vcl::TObject* obj, const vcl::TGUID& iid, void** out);
