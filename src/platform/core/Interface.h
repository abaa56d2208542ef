#pragma once
// COM-style interfaces: result codes, IUnknown, the reference-counted
// TInterfacedObject, the automatic interface reference TIntf and the query helpers.
//
// Every interface is an abstract class that derives virtually from IUnknown and
// carries its identifier:
//     class IFoo : public virtual vcl::IUnknown {
//     public:
//         static constexpr vcl::TGUID IID = vcl::Guid("{...}");
//         virtual void Foo() = 0;
//     };
// Because IUnknown is a virtual base, the one implementation of its three methods
// in TInterfacedObject serves every interface a descendant adds. A class says
// which interfaces it answers by overriding TObject::GetInterface:
//     bool GetInterface(const vcl::TGUID& iid, void** out) override
//     {
//         return vcl::AnswerInterfaces<IFoo, IBar>(this, iid, out) || inherited::GetInterface(iid, out);
//     }
// An owner that implements an interface by delegation to a member answers with
// the member instead of this: vcl::AnswerInterfaces<IFoo>(&FMember, iid, out).

#include "platform/core/Guid.h"
#include "platform/core/Object.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vcl {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

class IUnknown {
public:
    static constexpr TGUID IID = Guid("{00000000-0000-0000-C000-000000000046}");

    // Stores the interface IID of this object, with a reference added, in *Out:
    // S_OK, or E_NOINTERFACE with *Out cleared, or E_POINTER when Out is null.
    virtual HRESULT QueryInterface(const TGUID& iid, void** out) = 0;
    // Both answer the new reference count.
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    // Objects are freed through their class, never through an interface.
    ~IUnknown() = default;
};

// Answers interface I of Self: stores Self as I, with a reference added, in *Out.
template <class I, class T>
bool AnswerInterface(T* self, const TGUID& iid, void** out)
{
    static_assert(std::is_convertible_v<T*, I*>, "the object does not implement the interface");
    if (self == nullptr || iid != I::IID)
        return false;
    I* intf = self;
    intf->_AddRef();
    *out = intf;
    return true;
}

// Answers the first of the interfaces I... whose identifier is IID.
template <class... I, class T>
bool AnswerInterfaces(T* self, const TGUID& iid, void** out)
{
    return (AnswerInterface<I>(self, iid, out) || ...);
}

// The reference-counted interface object: the count changes atomically and the
// object frees itself when the last reference is released.
// An object that may free itself, or that is freed with Free(), is created with new.
class TInterfacedObject : public TObject, public virtual IUnknown {
    VCL_CLASS(TInterfacedObject, TObject)

    TInterfacedObject() = default;
    ~TInterfacedObject() override;

    HRESULT QueryInterface(const TGUID& iid, void** out) override;
    int32_t _AddRef() override;
    int32_t _Release() override;
    // Answers IUnknown.
    bool GetInterface(const TGUID& iid, void** out) override;

    int32_t RefCount() const { return FRefCount.load(); }

    // Runs BeforeDestruction and then frees the object. When BeforeDestruction
    // raises, the exception propagates and the object stays alive.
    void Free();

protected:
    // The checks and steps that precede destruction. This one requires the reference
    // count to be zero and raises EInvalidPointer otherwise. A descendant that adds
    // steps overrides it, calls the inherited one last, and calls
    // EnsureBeforeDestruction() first thing in its destructor.
    virtual void BeforeDestruction();
    // Runs BeforeDestruction from a destructor unless Free() already did. A failure
    // cannot leave a destructor, so it is reported as a critical message and the
    // destruction goes on.
    void EnsureBeforeDestruction() noexcept;

    std::atomic<int32_t> FRefCount{0};

private:
    bool FBeforeDestructionDone = false;
};

// An automatic interface reference: adds a reference when it takes an interface or
// is copied, and releases it when it is reset, reassigned or destroyed.
template <class I>
class TIntf {
public:
    TIntf() noexcept = default;
    TIntf(std::nullptr_t) noexcept {}
    TIntf(I* intf) : FIntf(intf)
    {
        if (FIntf)
            FIntf->_AddRef();
    }
    TIntf(const TIntf& other) : TIntf(other.FIntf) {}
    TIntf(TIntf&& other) noexcept : FIntf(std::exchange(other.FIntf, nullptr)) {}
    template <class J>
        requires std::is_convertible_v<J*, I*>
    TIntf(const TIntf<J>& other) : TIntf(static_cast<I*>(other.Get()))
    {
    }
    ~TIntf() { Reset(); }

    TIntf& operator=(const TIntf& other)
    {
        TIntf(other).Swap(*this);
        return *this;
    }
    TIntf& operator=(TIntf&& other) noexcept
    {
        TIntf(std::move(other)).Swap(*this);
        return *this;
    }

    // Takes over a reference that was already added for it (as QueryInterface adds one).
    static TIntf Adopt(I* intf) noexcept
    {
        TIntf result;
        result.FIntf = intf;
        return result;
    }

    // Clears the reference before releasing it, so that whatever the release
    // sets off sees this reference empty.
    void Reset()
    {
        if (I* old = std::exchange(FIntf, nullptr))
            old->_Release();
    }
    void Swap(TIntf& other) noexcept { std::swap(FIntf, other.FIntf); }

    I* Get() const noexcept { return FIntf; }
    I* operator->() const noexcept { return FIntf; }
    I& operator*() const noexcept { return *FIntf; }
    explicit operator bool() const noexcept { return FIntf != nullptr; }

    friend bool operator==(const TIntf& a, const TIntf& b) noexcept { return a.FIntf == b.FIntf; }
    friend bool operator==(const TIntf& a, const I* b) noexcept { return a.FIntf == b; }

private:
    I* FIntf = nullptr;
};

// Interface I of Obj, or an empty reference. An interface or an interfaced object
// is asked through QueryInterface; any other object through its class's interface
// table (GetInterface).
template <class I, class T>
TIntf<I> Supports(T* obj)
{
    if (obj == nullptr)
        return nullptr;
    void* found = nullptr;
    if constexpr (std::is_base_of_v<IUnknown, T>) {
        if (obj->QueryInterface(I::IID, &found) != S_OK)
            return nullptr;
    } else {
        static_assert(std::is_base_of_v<TObject, T>, "Supports asks interfaces or objects");
        if (!obj->GetInterface(I::IID, &found))
            return nullptr;
    }
    return TIntf<I>::Adopt(static_cast<I*>(found));
}

template <class I, class J>
TIntf<I> Supports(const TIntf<J>& intf)
{
    return Supports<I>(intf.Get());
}

} // namespace vcl
