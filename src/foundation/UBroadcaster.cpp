#include "foundation/UBroadcaster.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

VCL_DEFINE_CLASS(TBroadcaster, "TBroadcaster")
VCL_DEFINE_CLASS(TListener, "TListener")

namespace {

[[noreturn]] void RaiseInfinityLoop()
{
    throw vcl::Exception(QStringLiteral("fall into infinity loop."));
}

template <class I>
auto FindIn(std::vector<vcl::TIntf<I>>& list, const I* intf)
{
    return std::find_if(list.begin(), list.end(), [intf](const vcl::TIntf<I>& item) { return item == intf; });
}

} // namespace

TBroadcaster::TBroadcaster(vcl::TObject* owner) : TInterfaceImplement(owner)
{
}

TBroadcaster::~TBroadcaster()
{
    EnsureBeforeDestruction();
}

bool TBroadcaster::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(this, iid, out) || inherited::GetInterface(iid, out);
}

bool TBroadcaster::IsListening(const IListener* listener) const
{
    return std::any_of(FListeners.begin(), FListeners.end(),
                       [listener](const vcl::TIntf<IListener>& item) { return item == listener; });
}

void TBroadcaster::Broadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    std::vector<IListener*> snapshot;
    snapshot.reserve(FListeners.size());
    for (const vcl::TIntf<IListener>& listener : FListeners)
        snapshot.push_back(listener.Get());
    for (IListener* listener : snapshot) {
        if (!IsListening(listener))
            continue;
        const vcl::TIntf<IListener> held(listener);
        held->Notify(sender, id);
    }
}

void TBroadcaster::AddListener(IListener* listener)
{
    if (listener == nullptr || IsListening(listener))
        return;
    FListeners.emplace_back(listener);
    listener->Attach(this);
}

void TBroadcaster::RemoveListener(IListener* listener)
{
    if (listener == nullptr)
        return;
    const auto found = FindIn(FListeners, listener);
    if (found == FListeners.end())
        return;
    const vcl::TIntf<IListener> held = std::move(*found);
    FListeners.erase(found);
    held->Detach(this);
}

void TBroadcaster::BeforeDestruction()
{
    Broadcast(Outer(), NID_Destroyed);
    while (!FListeners.empty()) {
        const std::size_t count = FListeners.size();
        const vcl::TIntf<IListener> first = FListeners.front();
        first->Detach(this);
        if (FListeners.size() >= count)
            RaiseInfinityLoop();
    }
    inherited::BeforeDestruction();
}

TListener::TListener(TListenerNotifyEvent onNotify)
    : TInterfaceImplement(nullptr), OnNotify(std::move(onNotify))
{
}

TListener::~TListener()
{
    EnsureBeforeDestruction();
}

bool TListener::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IListener>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TListener::Notify(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (OnNotify)
        OnNotify(sender, id);
}

void TListener::Attach(IBroadcaster* broadcaster)
{
    if (broadcaster == nullptr || FindIn(FBroadcasters, broadcaster) != FBroadcasters.end())
        return;
    FBroadcasters.emplace_back(broadcaster);
    broadcaster->AddListener(this);
}

void TListener::Detach(IBroadcaster* broadcaster)
{
    if (broadcaster == nullptr)
        return;
    const auto found = FindIn(FBroadcasters, broadcaster);
    if (found == FBroadcasters.end())
        return;
    const vcl::TIntf<IBroadcaster> held = std::move(*found);
    FBroadcasters.erase(found);
    held->RemoveListener(this);
}

void TListener::BeforeDestruction()
{
    while (!FBroadcasters.empty()) {
        const std::size_t count = FBroadcasters.size();
        const vcl::TIntf<IBroadcaster> first = FBroadcasters.front();
        first->RemoveListener(this);
        if (FBroadcasters.size() >= count)
            RaiseInfinityLoop();
    }
    inherited::BeforeDestruction();
}
