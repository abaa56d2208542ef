/*
 * Checks ownership, naming and notification among components, and the registry that maps class
 * names to class descriptions. TWatcher logs each notification it receives and TCounted keeps a
 * count of live instances, so that the effects of a delete can be seen from outside. The registry
 * tests work on state that outlives a single test, so they take their own test classes out again.
 * The three part classes exist to move a stored name from an ancestor to its descendant.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Records the components it is told about.
class TWatcher : public TComponent {
    VCL_CLASS(TWatcher, TComponent)
    using TComponent::TComponent;
    std::vector<std::pair<TComponent*, TOperation>> Told;

protected:
    // The inherited handling runs first, then the call is logged. The pointer is only stored and
    // never followed here, because after an opRemove the component it names may be gone.
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        Told.emplace_back(c, op);
    }
};
VCL_DEFINE_CLASS(TWatcher, "TWatcher")

// Counts how many of its kind are alive.
class TCounted : public TComponent {
    VCL_CLASS(TCounted, TComponent)
    explicit TCounted(TComponent* owner) : TComponent(owner) { ++Alive; }
    ~TCounted() override { --Alive; }
    // Shared by all instances, so a test can see that an object was destroyed without touching the
    // freed pointer.
    static int Alive;
};
int TCounted::Alive = 0;
VCL_DEFINE_CLASS(TCounted, "TCounted")

// An older class, the newer one that takes its stored name, and a sibling of the newer.
class TOlderPart : public TComponent {
    VCL_CLASS(TOlderPart, TComponent)
    using TComponent::TComponent;
};
VCL_DEFINE_CLASS(TOlderPart, "TOlderPart")
class TNewerPart : public TOlderPart {
    VCL_CLASS(TNewerPart, TOlderPart)
    using TOlderPart::TOlderPart;
};
VCL_DEFINE_CLASS(TNewerPart, "TNewerPart")
class TSiblingPart : public TOlderPart {
    VCL_CLASS(TSiblingPart, TOlderPart)
    using TOlderPart::TOlderPart;
};
VCL_DEFINE_CLASS(TSiblingPart, "TSiblingPart")

} // namespace

TEST(Component, OwnerFreesOwnedComponentsAndTellsThem)
{
    auto* owner = new TWatcher(nullptr);
    auto* a = new TCounted(owner);
    new TCounted(owner);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(a->ComponentIndex(), 0);
    // The owner was told of both insertions, in the order of construction.
    ASSERT_EQ(owner->Told.size(), 2u);
    EXPECT_EQ(owner->Told[0], std::make_pair(static_cast<TComponent*>(a), TOperation::opInsert));
    // A pointer's value may not be used after the delete, so the address is kept as an integer
    // beforehand and compared with the logged one in the same form.
    const auto freed = reinterpret_cast<uintptr_t>(a);
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(owner->Told.back().first), freed);
    EXPECT_EQ(owner->Told.back().second, TOperation::opRemove);
    // The second TCounted is never deleted by hand, so the count can reach zero only if the owner
    // frees it.
    delete owner;
    EXPECT_EQ(TCounted::Alive, 0);
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(QStringLiteral("Button1"));
    EXPECT_EQ(owner.FindComponent(u"BUTTON1"), a);
    try {
        // Differs from the taken name only in case and so counts as a duplicate. The message
        // quotes the name as it was passed in.
        b->SetName(QStringLiteral("button1"));
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("コンポーネント名 button1 はすでに使われています"));
    }
    try {
        b->SetName(QStringLiteral("1abc"));
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("コンポーネント名に ''1abc'' は使えません"));
    }
    a->SetName(QStringLiteral("BUTTON1")); // a rename that only changes case is allowed
    // Both names offered to b were refused, so it is still unnamed, yet a search for the empty
    // name must not return it.
    EXPECT_TRUE(owner.FindComponent(QString()) == nullptr);
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners)
{
    auto* watcher = new TWatcher(nullptr);
    auto* other = new TComponent(nullptr);
    // The watcher does not own this component and hears of its deletion only because of this
    // request. The single entry checked below shows that the request itself logs nothing.
    other->FreeNotification(watcher);
    delete other;
    ASSERT_EQ(watcher->Told.size(), 1u);
    EXPECT_EQ(watcher->Told[0].second, TOperation::opRemove);
    delete watcher;
}

TEST(ClassRegistry, RegistersAncestorsAndResolvesAliases)
{
    // No RegisterClass call comes before this one in the test: after the alias call the class
    // answers to its own name as well, and its ancestor to its own.
    RegisterClassAlias(TWatcher::StaticClassInfo(), QStringLiteral("TOldWatcher"));
    EXPECT_EQ(GetClass(u"twatcher"), &TWatcher::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TComponent"), &TComponent::StaticClassInfo());
    EXPECT_EQ(GetClass(u"toldwatcher"), &TWatcher::StaticClassInfo());
    std::unique_ptr<TObject> made(FindClass(u"TOldWatcher").CreateInstance(nullptr));
    EXPECT_EQ(made->ClassName(), QStringLiteral("TWatcher"));
    // Unregistering a class drops its aliases too but leaves the ancestor registered.
    UnRegisterClass(TWatcher::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TWatcher"), nullptr);
    EXPECT_EQ(GetClass(u"TOldWatcher"), nullptr);
    EXPECT_EQ(GetClass(u"TComponent"), &TComponent::StaticClassInfo());
    try {
        // GetClass answers an unknown name with nullptr, while FindClass raises.
        FindClass(u"TNoSuch");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("クラス TNoSuch が見つかりません"));
    }
}

TEST(ClassRegistry, ANameHandedToADescendantStaysWithIt)
{
    const TClassInfo& newer = TNewerPart::StaticClassInfo();
    // This registers the ancestor TOlderPart under its own name too, so that class is taken out
    // before its name goes to the newer one as an alias.
    RegisterClass(newer);
    UnRegisterClass(TOlderPart::StaticClassInfo());
    RegisterClassAlias(newer, QStringLiteral("TOlderPart"));
    // Neither a later descendant nor the older class itself takes the name back.
    RegisterClass(TSiblingPart::StaticClassInfo());
    RegisterClass(TOlderPart::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TOlderPart"), &newer);
    // The sibling is registered although the name of its direct ancestor was already taken.
    EXPECT_EQ(GetClass(u"TSiblingPart"), &TSiblingPart::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TComponent"), &TComponent::StaticClassInfo());
    UnRegisterClass(newer);
    UnRegisterClass(TSiblingPart::StaticClassInfo());
    // Once the alias is gone the older class registers under its name again.
    RegisterClass(TOlderPart::StaticClassInfo());
    EXPECT_EQ(GetClass(u"TOlderPart"), &TOlderPart::StaticClassInfo());
    UnRegisterClass(TOlderPart::StaticClassInfo());
}
