#include "foundation/UInterfacedObject.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class IProbe : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
    virtual int Probe() = 0;
};

class IAux : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{3F2504E1-4F89-11D3-9A0C-0305E82C3301}");
    virtual int Aux() = 0;
};

int Alive = 0;

// Declares IProbe of its own.
class TProbe : public TInterfacedObjectEx, public IProbe {
public:
    TProbe() { ++Alive; }
    ~TProbe() override { --Alive; }
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IProbe>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int Probe() override { return 7; }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }
};

// A guard that declares no interface of its own.
class TGuard : public TInterfacedObjectEx {
public:
    TGuard() { ++Alive; }
    ~TGuard() override { --Alive; }
};

class TAutoFreeProbe : public TAutoFreeInterface, public IProbe {
public:
    TAutoFreeProbe() { ++Alive; }
    ~TAutoFreeProbe() override { --Alive; }
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IProbe>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int Probe() override { return 8; }
};

// Implements IAux itself; QueryInterface answers for the outer object when there is one.
class TAuxImplement : public TInterfaceImplement, public IAux {
public:
    using TInterfaceImplement::TInterfaceImplement;
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IAux>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int Aux() override { return 9; }
};

// A plain object that answers IProbe by delegation to its member.
class TProbeOwner : public vcl::TObject {
public:
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IProbe>(&Member, iid, out) || vcl::TObject::GetInterface(iid, out);
    }
    TProbe Member;
};

vcl::HRESULT Query(vcl::IUnknown* intf, const vcl::TGUID& iid)
{
    void* out = nullptr;
    const vcl::HRESULT result = intf->QueryInterface(iid, &out);
    if (out)
        static_cast<vcl::IUnknown*>(out)->_Release();
    return result;
}

} // namespace

TEST(InterfacedObjectEx, OwnerFreedObjectIsNotFreedByReleaseAndRaisesBelowZero)
{
    auto* probe = new TProbe;
    EXPECT_FALSE(probe->AutoFree());
    {
        vcl::TIntf<IProbe> held(probe);
        vcl::TIntf<vcl::IUnknown> unknown = held;
        EXPECT_EQ(probe->RefCount(), 2);
    }
    EXPECT_EQ(Alive, 1);
    EXPECT_EQ(probe->RefCount(), 0);
    IProbe* face = probe;
    try {
        face->_Release();
        FAIL() << "no exception below zero";
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FRefCount is minus value"));
    }
    EXPECT_EQ(probe->RefCount(), -1);
    EXPECT_THROW(probe->Free(), vcl::EInvalidPointer);
    face->_AddRef();
    probe->Free();
    EXPECT_EQ(Alive, 0);
}

TEST(InterfacedObjectEx, LastReleaseFreesWithAutoFreeOrThroughThePlainIUnknown)
{
    const struct {
        const char* name;
        std::function<vcl::IUnknown*()> create;
        bool freedAtZero;
    } cases[] = {
        {"declared interface, AutoFree clear", [] { return static_cast<IProbe*>(new TProbe); }, false},
        {"declared interface, AutoFree set",
         [] {
             auto* probe = new TProbe;
             probe->SetAutoFree(true);
             return static_cast<IProbe*>(probe);
         },
         true},
        {"TAutoFreeInterface", [] { return static_cast<IProbe*>(new TAutoFreeProbe); }, true},
        {"guard without interfaces of its own", [] { return static_cast<vcl::IUnknown*>(new TGuard); }, true},
    };
    for (const auto& c : cases) {
        vcl::IUnknown* intf = c.create();
        {
            const vcl::TIntf<vcl::IUnknown> held(intf);
            EXPECT_EQ(Alive, 1) << c.name;
        }
        EXPECT_EQ(Alive, c.freedAtZero ? 0 : 1) << c.name;
        if (!c.freedAtZero)
            dynamic_cast<vcl::TInterfacedObject*>(intf)->Free();
        EXPECT_EQ(Alive, 0) << c.name;
    }
    EXPECT_TRUE(TAutoFreeProbe().AutoFree());
}

TEST(InterfaceImplement, AnswersForItsOuterObjectElseForItself)
{
    TProbeOwner owner;
    TAuxImplement aggregated(&owner);
    TAuxImplement alone(nullptr);
    EXPECT_EQ(aggregated.Outer(), &owner);

    EXPECT_EQ(Query(&aggregated, IProbe::IID), vcl::S_OK);
    EXPECT_EQ(Query(&aggregated, IAux::IID), vcl::E_NOINTERFACE);
    EXPECT_EQ(vcl::Supports<IProbe>(static_cast<IAux*>(&aggregated)).Get(), static_cast<IProbe*>(&owner.Member));

    EXPECT_EQ(Query(&alone, IAux::IID), vcl::S_OK);
    EXPECT_EQ(Query(&alone, IProbe::IID), vcl::E_NOINTERFACE);
    void* out = &out;
    EXPECT_EQ(alone.QueryInterface(IAux::IID, nullptr), vcl::E_POINTER);
    EXPECT_EQ(aggregated.QueryInterface(IAux::IID, &out), vcl::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    EXPECT_EQ(aggregated.RefCount(), 0);
    EXPECT_EQ(alone.RefCount(), 0);
    EXPECT_EQ(owner.Member.RefCount(), 0);
}

TEST(GetObjectInterface, AsksThroughIUnknownWhenTheObjectAnswersIt)
{
    TProbeOwner owner;
    TAuxImplement aggregated(&owner);
    const struct {
        const char* name;
        vcl::TObject* obj;
        vcl::TGUID iid;
        bool found;
    } cases[] = {
        {"object without IUnknown, from its table", &owner, IProbe::IID, true},
        {"object without IUnknown, not in its table", &owner, IAux::IID, false},
        {"aggregated object gives the outer's answer", &aggregated, IProbe::IID, true},
        {"aggregated object's own table is not asked", &aggregated, IAux::IID, false},
        {"nil", nullptr, IProbe::IID, false},
    };
    for (const auto& c : cases) {
        void* out = nullptr;
        EXPECT_EQ(GetObjectInterface(c.obj, c.iid, &out), c.found) << c.name;
        EXPECT_EQ(out != nullptr, c.found) << c.name;
        if (out)
            static_cast<vcl::IUnknown*>(out)->_Release();
    }
    EXPECT_EQ(aggregated.RefCount(), 0);
    EXPECT_EQ(owner.Member.RefCount(), 0);
}
