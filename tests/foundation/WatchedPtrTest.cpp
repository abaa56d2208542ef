/*
 * Checks a pointer that does not own its object and turns null when the object announces its
 * destruction. The subject exposes a broadcaster, the watch registers there as a listener, and the
 * tests read the listener list to see that registrations follow construction, assignment, copying
 * and destruction.
 */
#include "foundation/UWatchedPtr.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const vcl::TGUID SomeID = vcl::Guid("{6F3B2A51-7D40-4C1E-9B2A-3E5D7C9A1B01}");

// An object that answers IBroadcaster with its member broadcaster, which announces
// its destruction with the object as sender.
class TSubject : public vcl::TObject {
public:
    TSubject() : Broadcaster(this) {}
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        // The broadcaster interface is tried first; other identifiers go on to the base class.
        return vcl::AnswerInterfaces<IBroadcaster>(&Broadcaster, iid, out) || vcl::TObject::GetInterface(iid, out);
    }

    // Destroyed as part of the subject, which is when the watches receive their notice.
    TBroadcaster Broadcaster;
};

} // namespace

TEST(WatchedPtr, ClearsItselfWhenTheObjectAnnouncesItsDestruction)
{
    auto subject = std::make_unique<TSubject>();
    TWatchedPtr<TSubject> watch(subject.get());
    EXPECT_EQ(watch.Get(), subject.get());
    EXPECT_EQ(&watch->Broadcaster, &subject->Broadcaster);
    EXPECT_TRUE(watch);
    EXPECT_EQ(subject->Broadcaster.Listeners().size(), 1u);

    subject.reset();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_FALSE(watch);
}

// Sender and identifier must both match: the first broadcast has the wrong sender, the second the
// wrong identifier.
TEST(WatchedPtr, OnlyTheObjectsOwnAnnouncementClearsIt)
{
    TSubject subject;
    TSubject other;
    TWatchedPtr<TSubject> watch(&subject);
    // A broadcaster passing on another object's destruction.
    subject.Broadcaster.Broadcast(&other, NID_Destroyed);
    subject.Broadcaster.Broadcast(&subject, SomeID);
    EXPECT_EQ(watch.Get(), &subject);
}

TEST(WatchedPtr, StopsListeningWhenItIsDestroyedFirst)
{
    TSubject subject;
    {
        TWatchedPtr<TSubject> watch(&subject);
        TWatchedPtr<TSubject> empty;
        EXPECT_FALSE(empty);
    }
    EXPECT_TRUE(subject.Broadcaster.Listeners().empty());
    // The subject's destruction notice reaches no freed watch (checked by the address sanitizer).
}

TEST(WatchedPtr, ReassignmentMovesTheListening)
{
    auto first = std::make_unique<TSubject>();
    auto second = std::make_unique<TSubject>();
    TWatchedPtr<TSubject> watch(first.get());
    watch = second.get();
    EXPECT_TRUE(first->Broadcaster.Listeners().empty());
    EXPECT_EQ(second->Broadcaster.Listeners().size(), 1u);

    // The watch has left this object, so its end must not clear the pointer to the second one.
    first.reset();
    EXPECT_EQ(watch.Get(), second.get());
    second.reset();
    EXPECT_EQ(watch.Get(), nullptr);

    TSubject third;
    watch = &third;
    EXPECT_EQ(watch.Get(), &third);
    watch = nullptr;
    EXPECT_FALSE(watch);
    EXPECT_TRUE(third.Broadcaster.Listeners().empty());
}

TEST(WatchedPtr, CopyIsAWatchOfItsOwn)
{
    auto subject = std::make_unique<TSubject>();
    TWatchedPtr<TSubject> original(subject.get());
    std::vector<TWatchedPtr<TSubject>> copies;
    {
        TWatchedPtr<TSubject> copy(original);
        EXPECT_EQ(copy.Get(), subject.get());
        EXPECT_EQ(subject->Broadcaster.Listeners().size(), 2u);
        TSubject other;
        TWatchedPtr<TSubject> assigned(&other);
        assigned = original;
        EXPECT_TRUE(other.Broadcaster.Listeners().empty());
        for (int i = 0; i < 8; ++i) // moved as the vector grows
            copies.push_back(original);
    }
    // The original and the eight copies make 9. Watches destroyed in the block or while the vector
    // grew must have unregistered, or the count would be higher.
    EXPECT_EQ(subject->Broadcaster.Listeners().size(), 1u + copies.size());

    subject.reset();
    EXPECT_FALSE(original);
    for (const TWatchedPtr<TSubject>& copy : copies)
        EXPECT_FALSE(copy);
}

TEST(WatchedPtr, RefusesAnObjectThatAnnouncesNothing)
{
    vcl::TObject silent;
    TSubject subject;
    // The watch is typed on the base class, so the broadcaster has to be found through
    // GetInterface at run time.
    TWatchedPtr<vcl::TObject> watch(&subject);
    EXPECT_THROW(watch = &silent, vcl::EInvalidOperation);
    // A refused assignment does not keep the old object: the watch is empty and has stopped
    // listening to subject.
    EXPECT_FALSE(watch);
    EXPECT_TRUE(subject.Broadcaster.Listeners().empty());
    EXPECT_THROW({ TWatchedPtr<vcl::TObject> refused(&silent); }, vcl::EInvalidOperation);
}
