#include "foundation/UBroadcaster.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

const vcl::TGUID SomeID = vcl::Guid("{0C2C3A10-1111-4E6B-9A3E-5D0E43B7C001}");

// A small owner: it answers IBroadcaster with its member broadcaster.
class TSubject : public vcl::TObject {
public:
    TSubject() : Broadcaster(this) {}
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IBroadcaster>(&Broadcaster, iid, out) || vcl::TObject::GetInterface(iid, out);
    }
    IBroadcaster* Intf() { return vcl::Supports<IBroadcaster>(this).Get(); }

    TBroadcaster Broadcaster;
};

struct TEntry {
    std::string listener;
    vcl::TObject* sender;
    vcl::TGUID id;
};

// Listeners that log every notification they get, by name.
class TListeners {
public:
    TListener* Make(const std::string& name, std::function<void()> reaction = {})
    {
        auto listener = std::make_unique<TListener>([this, name, reaction](vcl::TObject* sender, const vcl::TGUID& id) {
            Log.push_back({name, sender, id});
            if (reaction)
                reaction();
        });
        FOwned.push_back(std::move(listener));
        return FOwned.back().get();
    }
    void Free(TListener* listener)
    {
        std::erase_if(FOwned, [listener](const auto& owned) { return owned.get() == listener; });
    }
    std::string Names() const
    {
        std::string names;
        for (const TEntry& entry : Log)
            names += entry.listener;
        return names;
    }

    std::vector<TEntry> Log;

private:
    std::vector<std::unique_ptr<TListener>> FOwned;
};

std::vector<IListener*> ListenersOf(const TBroadcaster& broadcaster)
{
    std::vector<IListener*> result;
    for (const auto& listener : broadcaster.Listeners())
        result.push_back(listener.Get());
    return result;
}

// Answers IBroadcaster and IListener but never connects or disconnects.
class TDeaf : public vcl::TInterfacedObject, public IBroadcaster, public IListener {
public:
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IBroadcaster, IListener>(this, iid, out)
            || vcl::TInterfacedObject::GetInterface(iid, out);
    }
    void Broadcast(vcl::TObject*, const vcl::TGUID&) override {}
    void AddListener(IListener*) override {}
    void RemoveListener(IListener*) override {}
    void Notify(vcl::TObject*, const vcl::TGUID&) override {}
    void Attach(IBroadcaster*) override {}
    void Detach(IBroadcaster*) override {}
};

// Collects the critical messages issued while it lives.
class TCriticalMessages {
public:
    TCriticalMessages()
    {
        Messages().clear();
        FPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                Messages() << text;
        });
    }
    ~TCriticalMessages() { qInstallMessageHandler(FPrevious); }
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler FPrevious;
};

} // namespace

TEST(Broadcaster, ConnectingFromEitherSideConnectsBothOnceInAttachOrder)
{
    TSubject subject;
    TListeners listeners;
    TListener* a = listeners.Make("A");
    TListener* b = listeners.Make("B");
    TListener* c = listeners.Make("C");
    ASSERT_EQ(subject.Intf(), static_cast<IBroadcaster*>(&subject.Broadcaster));

    subject.Intf()->AddListener(a);
    b->Attach(subject.Intf());
    subject.Intf()->AddListener(c);
    // Connecting again, from either side, and nil change nothing.
    subject.Intf()->AddListener(b);
    b->Attach(subject.Intf());
    subject.Intf()->AddListener(nullptr);
    a->Attach(nullptr);

    EXPECT_EQ(ListenersOf(subject.Broadcaster), (std::vector<IListener*>{a, b, c}));
    for (TListener* listener : {a, b, c}) {
        ASSERT_EQ(listener->Broadcasters().size(), 1u);
        EXPECT_EQ(listener->Broadcasters()[0], subject.Intf());
        EXPECT_EQ(listener->RefCount(), 1); // held by the broadcaster
    }
    EXPECT_EQ(subject.Broadcaster.RefCount(), 3); // held by each listener

    subject.Intf()->Broadcast(&subject, SomeID);
    EXPECT_EQ(listeners.Names(), "ABC");
    for (const TEntry& entry : listeners.Log) {
        EXPECT_EQ(entry.sender, &subject);
        EXPECT_EQ(entry.id, SomeID);
    }
}

TEST(Broadcaster, DisconnectingFromEitherSideDisconnectsBoth)
{
    TSubject subject;
    TListeners listeners;
    TListener* a = listeners.Make("A");
    TListener* b = listeners.Make("B");
    TListener* c = listeners.Make("C");
    for (TListener* listener : {a, b, c})
        listener->Attach(subject.Intf());

    subject.Intf()->RemoveListener(a);
    b->Detach(subject.Intf());
    // Disconnecting what is not connected, and nil, change nothing.
    subject.Intf()->RemoveListener(a);
    b->Detach(subject.Intf());
    subject.Intf()->RemoveListener(nullptr);
    c->Detach(nullptr);

    EXPECT_EQ(ListenersOf(subject.Broadcaster), (std::vector<IListener*>{c}));
    EXPECT_TRUE(a->Broadcasters().empty());
    EXPECT_TRUE(b->Broadcasters().empty());
    EXPECT_EQ(c->Broadcasters().size(), 1u);
    EXPECT_EQ(a->RefCount(), 0);
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_EQ(subject.Broadcaster.RefCount(), 1);

    subject.Intf()->Broadcast(&subject, SomeID);
    EXPECT_EQ(listeners.Names(), "C");
}

TEST(Broadcaster, FreeingTheOwnerSendsTheDestructionNoticeThenDetaches)
{
    TCriticalMessages critical;
    TListeners listeners;
    auto* subject = new TSubject;
    auto* other = new TSubject;
    IBroadcaster* dying = subject->Intf();
    const auto subjectAddress = reinterpret_cast<uintptr_t>(subject);
    bool attachedAtNotice = false;
    TListener* a = nullptr;
    a = listeners.Make("A", [&] {
        attachedAtNotice = !a->Broadcasters().empty() && a->Broadcasters()[0] == dying;
    });
    TListener* b = listeners.Make("B");
    a->Attach(subject->Intf());
    a->Attach(other->Intf());
    b->Attach(subject->Intf());

    delete subject;

    ASSERT_EQ(listeners.Names(), "AB");
    for (const TEntry& entry : listeners.Log) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(entry.sender), subjectAddress);
        EXPECT_EQ(entry.id, NID_Destroyed);
    }
    EXPECT_TRUE(attachedAtNotice);
    // Only the freed broadcaster lets go of A.
    ASSERT_EQ(a->Broadcasters().size(), 1u);
    EXPECT_EQ(a->Broadcasters()[0], other->Intf());
    EXPECT_TRUE(b->Broadcasters().empty());
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_TRUE(critical.Messages().isEmpty());
    delete other;
}

TEST(Broadcaster, FreeingAListenerDetachesItFromAllItsBroadcasters)
{
    TCriticalMessages critical;
    TSubject first, second;
    TListeners listeners;
    TListener* gone = listeners.Make("G");
    TListener* stays = listeners.Make("S");
    gone->Attach(first.Intf());
    second.Intf()->AddListener(gone);
    stays->Attach(first.Intf());

    listeners.Free(gone);

    EXPECT_EQ(ListenersOf(first.Broadcaster), (std::vector<IListener*>{stays}));
    EXPECT_TRUE(second.Broadcaster.Listeners().empty());
    EXPECT_EQ(second.Broadcaster.RefCount(), 0);
    first.Intf()->Broadcast(&first, SomeID);
    second.Intf()->Broadcast(&second, SomeID);
    EXPECT_EQ(listeners.Names(), "S");
    EXPECT_TRUE(critical.Messages().isEmpty());
}

TEST(Broadcaster, ListenersLeavingOrJoiningDuringABroadcastDoNotBreakIt)
{
    TCriticalMessages critical;
    TSubject subject;
    TListeners listeners;
    TListener* late = listeners.Make("N");
    TListener* a = listeners.Make("A");
    TListener* b = nullptr;
    TListener* c = listeners.Make("C");
    TListener* e = listeners.Make("E");
    b = listeners.Make("B", [&] {
        b->Detach(subject.Intf());         // itself
        subject.Intf()->RemoveListener(c); // another
        subject.Intf()->AddListener(late); // a newcomer
    });
    TListener* d = listeners.Make("D", [&] { listeners.Free(e); }); // frees another
    for (TListener* listener : {a, b, c, d, e})
        subject.Intf()->AddListener(listener);

    subject.Intf()->Broadcast(&subject, SomeID);
    EXPECT_EQ(listeners.Names(), "ABD");
    EXPECT_EQ(ListenersOf(subject.Broadcaster), (std::vector<IListener*>{a, d, late}));
    EXPECT_EQ(d->RefCount(), 1); // the hold during the call is gone

    listeners.Log.clear();
    subject.Intf()->Broadcast(&subject, SomeID);
    EXPECT_EQ(listeners.Names(), "ADN");
    EXPECT_TRUE(critical.Messages().isEmpty());
}

TEST(Broadcaster, DestructionStopsWhenAPartnerDoesNotLetGo)
{
    const vcl::TIntf<TDeaf> deaf(new TDeaf);

    auto* broadcaster = new TBroadcaster(nullptr);
    broadcaster->AddListener(deaf.Get());
    try {
        broadcaster->Free();
        FAIL() << "the broadcaster was freed with a listener attached";
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("fall into infinity loop."));
    }
    EXPECT_EQ(ListenersOf(*broadcaster), (std::vector<IListener*>{deaf.Get()}));
    broadcaster->RemoveListener(deaf.Get());
    broadcaster->Free();

    auto* listener = new TListener(nullptr);
    listener->Attach(deaf.Get());
    try {
        listener->Free();
        FAIL() << "the listener was freed with a broadcaster attached";
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("fall into infinity loop."));
    }
    listener->Detach(deaf.Get());
    listener->Free();
    EXPECT_EQ(deaf->RefCount(), 1);

    // A destructor cannot raise: the fault is reported and the destruction ends.
    TCriticalMessages critical;
    auto* stuck = new TBroadcaster(nullptr);
    stuck->AddListener(deaf.Get());
    delete stuck;
    ASSERT_EQ(critical.Messages().size(), 1);
    EXPECT_TRUE(critical.Messages()[0].contains(QStringLiteral("fall into infinity loop.")));
    EXPECT_EQ(deaf->RefCount(), 1);
}
