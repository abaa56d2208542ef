/*
 * Exercises GUID parsing, ordering and generation, and the reference-counted interfaces that GUIDs
 * identify. TFooBar implements two interfaces and counts its live instances, which shows when a
 * release has freed it; TFooOwner hands out the interface of a member instead of its own. TIntf
 * holds a reference for as long as it lives, and QueryInterface or Supports leads from one
 * interface to another. TCriticalMessages captures what is logged where an exception cannot be
 * thrown.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Interface.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <set>
#include <unordered_set>

using namespace vcl;

namespace vcl {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// TGUID. Failed comparisons then print the text form.
void PrintTo(const TGUID& guid, std::ostream* os)
{
    *os << guid.ToString().toStdString();
}
} // namespace vcl

namespace {

// The virtual base gives IFoo and IBar one common IUnknown part inside TFooBar.
class IFoo : public virtual IUnknown {
public:
    static constexpr TGUID IID = Guid("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    virtual int Foo() = 0;
};

class IBar : public virtual IUnknown {
public:
    // Differs from the identifier of IFoo only in the last digit of the first group.
    static constexpr TGUID IID = Guid("{6B29FC41-CA47-1067-B31D-00DD010662DA}");
    virtual int Bar() = 0;
};

// Answers IFoo and IBar; counts the instances alive.
class TFooBar : public TInterfacedObject, public IFoo, public IBar {
public:
    TFooBar() { ++Alive; }
    ~TFooBar() override { --Alive; }
    // The listed interfaces are tried first, and an identifier they do not match goes on to the
    // base class.
    bool GetInterface(const TGUID& iid, void** out) override
    {
        return AnswerInterfaces<IFoo, IBar>(this, iid, out) || TInterfacedObject::GetInterface(iid, out);
    }
    int Foo() override { return 1; }
    int Bar() override { return 2; }
    static int Alive;
};
int TFooBar::Alive = 0;

// A plain object that answers IFoo by delegation to a member.
class TFooOwner : public TObject {
public:
    // The owner keeps one counted reference until its destructor, so callers that release theirs
    // cannot free the member early.
    TFooOwner() : FFoo(new TFooBar) { FFoo->_AddRef(); }
    ~TFooOwner() override { FFoo->_Release(); }
    bool GetInterface(const TGUID& iid, void** out) override
    {
        // The member is passed instead of this, so the reference handed out counts on the TFooBar.
        // IBar is not listed and is therefore not answered, although the member implements it.
        return AnswerInterfaces<IFoo>(FFoo, iid, out) || TObject::GetInterface(iid, out);
    }
    TFooBar* FFoo;
};

// Collects the critical messages issued while it lives.
class TCriticalMessages {
public:
    // The message handler is global to the process and a plain function, hence the static list.
    // The previous handler is put back on destruction.
    TCriticalMessages() { FPrevious = qInstallMessageHandler(&Handler); }
    ~TCriticalMessages() { qInstallMessageHandler(FPrevious); }
    static QStringList Messages;

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtCriticalMsg)
            Messages << message;
    }
    QtMessageHandler FPrevious;
};
QStringList TCriticalMessages::Messages;

} // namespace

TEST(Guid, ParsesTheBracedTextFormAndWritesItUpperCase)
{
    // Parsed at compile time, as the static_asserts need. The last two groups fill D4 in order:
    // ACA5 gives the bytes AC and A5, and the closing 8A becomes D4[7].
    constexpr TGUID id = Guid("{d945c5b0-29da-11d3-aca5-00500463098a}");
    static_assert(id.D1 == 0xD945C5B0 && id.D2 == 0x29DA && id.D3 == 0x11D3);
    static_assert(id.D4[0] == 0xAC && id.D4[1] == 0xA5 && id.D4[2] == 0x00 && id.D4[7] == 0x8A);
    EXPECT_EQ(id.ToString(), QStringLiteral("{D945C5B0-29DA-11D3-ACA5-00500463098A}"));
    EXPECT_EQ(TryParseGuid("{D945C5B0-29DA-11D3-ACA5-00500463098A}"), id);
    EXPECT_EQ(GUID_NULL.ToString(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(IUnknown::IID.ToString(), QStringLiteral("{00000000-0000-0000-C000-000000000046}"));

    const char* malformed[] = {
        "D945C5B0-29DA-11D3-ACA5-00500463098A",     // no braces
        "{D945C5B0-29DA-11D3-ACA5-00500463098A",    // no closing brace
        "{D945C5B0-29DA-11D3-ACA5-00500463098A0}",  // one digit too many
        "{D945C5B0-29DA-11D3-ACA500500463098A-}",   // dash misplaced
        "{D945C5B0-29DA-11D3-ACA5-0050046309GA}",   // not a hex digit
        "{D945C5B0+29DA-11D3-ACA5-00500463098A}",
        "",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(TryParseGuid(text).has_value()) << text;
}

TEST(Guid, ComparesOrdersAndHashesByAllSixteenBytes)
{
    // Each value sets one place: a the field D1, c the field D2 and b the last byte of D4.
    // Comparing from D1 onwards gives GUID_NULL < b < c < a.
    const TGUID a = Guid("{00000001-0000-0000-0000-000000000000}");
    const TGUID b = Guid("{00000000-0000-0000-0000-000000000001}");
    const TGUID c = Guid("{00000000-0001-0000-0000-000000000000}");
    EXPECT_NE(a, b);
    EXPECT_NE(b, GUID_NULL);
    EXPECT_LT(GUID_NULL, b);
    EXPECT_LT(b, c); // the first fields weigh most
    EXPECT_LT(c, a);
    // The last element repeats the value of b, so five entries leave four.
    const std::unordered_set<TGUID> set = {a, b, c, GUID_NULL, Guid("{00000000-0000-0000-0000-000000000001}")};
    EXPECT_EQ(set.size(), 4u);
}

TEST(Guid, NewGuidIsRandomVersionFour)
{
    std::set<TGUID> seen;
    for (int i = 0; i < 50; ++i) {
        const TGUID id = NewGuid();
        EXPECT_EQ(id.D3 >> 12, 4) << id.ToString().toStdString();
        // The top two bits must be binary 10, which puts this byte between 0x80 and 0xBF.
        EXPECT_EQ(id.D4[0] & 0xC0, 0x80) << id.ToString().toStdString();
        EXPECT_EQ(TryParseGuid(id.ToString().toStdString()), id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(Interface, ResultCodesSucceedOrFailBySign)
{
    // S_FALSE is a success too, so comparing a result with S_OK does not tell success from
    // failure.
    for (HRESULT ok : {S_OK, S_FALSE})
        EXPECT_TRUE(SUCCEEDED(ok) && !FAILED(ok)) << ok;
    for (HRESULT error : {E_NOINTERFACE, E_UNEXPECTED, E_FAIL, E_POINTER, E_NOTIMPL, E_INVALIDARG, E_OUTOFMEMORY})
        EXPECT_TRUE(FAILED(error) && !SUCCEEDED(error)) << error;
}

TEST(Interface, ReferencesCountAndTheLastReleaseFreesTheObject)
{
    // The raw pointer holds no reference. It may be used to read the count only while some TIntf
    // keeps the object alive.
    auto* object = new TFooBar;
    {
        TIntf<IFoo> foo(object);
        EXPECT_EQ(object->RefCount(), 1);
        TIntf<IFoo> copy = foo;
        EXPECT_EQ(object->RefCount(), 2);
        TIntf<IFoo> moved = std::move(copy);
        // A move hands the reference over: the source is empty and the count stays at 2.
        EXPECT_FALSE(copy);
        EXPECT_EQ(object->RefCount(), 2);
        TIntf<IFoo>& alias = moved;
        moved = alias; // self-assignment keeps the reference
        EXPECT_EQ(object->RefCount(), 2);
        TIntf<IUnknown> unknown = foo;
        EXPECT_EQ(object->RefCount(), 3);
        moved.Reset();
        unknown = nullptr;
        EXPECT_EQ(object->RefCount(), 1);
        EXPECT_EQ(foo->Foo(), 1);
    }
    // Leaving the block released foo, the last reference.
    EXPECT_EQ(TFooBar::Alive, 0);
}

TEST(Interface, QueryInterfaceAnswersEveryDeclaredFaceAndIUnknown)
{
    TIntf<IFoo> foo(new TFooBar);
    void* out = &out;
    ASSERT_EQ(foo->QueryInterface(IBar::IID, &out), S_OK);
    // QueryInterface has already added a reference for the caller. Adopt takes that one over;
    // counting another would leave the object alive for good.
    auto bar = TIntf<IBar>::Adopt(static_cast<IBar*>(out));
    EXPECT_EQ(bar->Bar(), 2);
    // _AddRef returns the new count, so adding and then releasing a reference reads the count
    // through the interface alone.
    EXPECT_EQ(foo->_AddRef(), 3); // foo, bar and this one
    foo->_Release();

    // Every face gives the same IUnknown.
    EXPECT_EQ(Supports<IUnknown>(foo), Supports<IUnknown>(bar));
    EXPECT_EQ(Supports<IFoo>(bar), foo);

    // Set to something other than null again, so that the check below proves the failed query
    // cleared it.
    out = &out;
    EXPECT_EQ(foo->QueryInterface(Guid("{6B29FC42-CA47-1067-B31D-00DD010662DA}"), &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(foo->QueryInterface(IBar::IID, nullptr), E_POINTER);
    EXPECT_EQ(foo->_AddRef(), 3); // failed queries added nothing
    foo->_Release();
}

TEST(Interface, SupportsAsksObjectsThroughTheirInterfaceTable)
{
    TFooOwner owner;
    const TIntf<IFoo> foo = Supports<IFoo>(&owner);
    ASSERT_TRUE(foo);
    EXPECT_EQ(foo.Get(), static_cast<IFoo*>(owner.FFoo));
    // One reference belongs to the owner and one to foo.
    EXPECT_EQ(owner.FFoo->RefCount(), 2);
    EXPECT_FALSE(Supports<IBar>(&owner));
    EXPECT_FALSE(Supports<IFoo>(static_cast<TObject*>(nullptr)));
    EXPECT_FALSE(Supports<IFoo>(TIntf<IBar>()));
}

TEST(Interface, FreeWhileReferencedRaisesAndKeepsTheObject)
{
    auto* object = new TFooBar;
    // A reference taken through IBar protects the whole object, so Free has to refuse.
    TIntf<IBar> bar(object);
    try {
        object->Free();
        FAIL() << "Free went through with a reference held";
    } catch (const EInvalidPointer& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("無効なポインタ操作"));
    }
    EXPECT_EQ(TFooBar::Alive, 1);
    EXPECT_EQ(bar->Bar(), 2);
    bar.Reset();
    EXPECT_EQ(TFooBar::Alive, 0);

    auto* unreferenced = new TFooBar;
    unreferenced->Free();
    EXPECT_EQ(TFooBar::Alive, 0);
}

TEST(Interface, DeletingWhileReferencedIsReportedNotThrown)
{
    TCriticalMessages critical;
    // The list is static and would otherwise keep messages from an earlier use.
    TCriticalMessages::Messages.clear();
    auto* object = new TFooBar;
    object->_AddRef();
    // A destructor cannot let an exception out, so the misuse is logged as a critical message
    // instead.
    delete object;
    ASSERT_EQ(TCriticalMessages::Messages.size(), 1);
    EXPECT_TRUE(TCriticalMessages::Messages[0].contains(QStringLiteral("無効なポインタ操作")));
    // The report starts with the name of the base class, not with TFooBar.
    EXPECT_TRUE(TCriticalMessages::Messages[0].startsWith(QStringLiteral("TInterfacedObject")));
}
