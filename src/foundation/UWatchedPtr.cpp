/*
 * Changes of the watched object all run through Watch and ends of watching through Forget, so
 * FObject and FBroadcaster are set or null together. The listener is made on first use and kept
 * for later objects. Its callback calls Forget when the object announces its own destruction.
 */
#include "foundation/UWatchedPtr.h"

#include "platform/core/Exceptions.h"

TObjectWatch::TObjectWatch(vcl::TObject* obj)
{
    Watch(obj);
}

TObjectWatch::TObjectWatch(const TObjectWatch& other)
{
    Watch(other.FObject);
}

TObjectWatch& TObjectWatch::operator=(const TObjectWatch& other)
{
    Watch(other.FObject);
    return *this;
}

TObjectWatch::~TObjectWatch()
{
    Forget();
}

void TObjectWatch::Watch(vcl::TObject* obj)
{
    if (obj == FObject)
        return;
    // Detaching first leaves the watch empty when the new object is refused below.
    Forget();
    if (obj == nullptr)
        return;
    const vcl::TIntf<IBroadcaster> broadcaster = vcl::Supports<IBroadcaster>(obj);
    if (!broadcaster)
        throw vcl::EInvalidOperation(QStringLiteral("%1 announces no destruction").arg(obj->ClassName()));
    // The callback captures this, so a copied watch builds a listener of its own.
    if (!FListener)
        FListener = std::make_unique<TListener>(
            [this](vcl::TObject* sender, const vcl::TGUID& id) { HandleBroadcast(sender, id); });
    FListener->Attach(broadcaster.Get());
    FObject = obj;
    FBroadcaster = broadcaster.Get();
}

void TObjectWatch::Forget()
{
    if (FBroadcaster != nullptr)
        FListener->Detach(FBroadcaster);
    FObject = nullptr;
    FBroadcaster = nullptr;
}

void TObjectWatch::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    // A broadcaster may pass on the notifications of others (a site those of its
    // objects): only the object's own announcement counts.
    if (id == NID_Destroyed && sender == FObject)
        Forget();
}
