#pragma once
// TBroadcastCatcher: turns one kind of notification of the broadcasters it is attached
// to into an ordinary event. GUID names the notification in its registry text form
// ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"); OnCatch fires with the broadcasting object
// as sender for every notification of that ID, and for no other (an empty GUID catches
// the all-zero ID). The listener detaches when either side goes.

#include "foundation/UBroadcaster.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <memory>

class TBroadcastCatcher : public vcl::TComponent {
    VCL_CLASS(TBroadcastCatcher, vcl::TComponent)

    explicit TBroadcastCatcher(vcl::TComponent* owner);
    ~TBroadcastCatcher() override;

    const QString& GUID() const { return FGUID; }
    // Nothing when unchanged. Otherwise the text is kept and parsed into CatchID (all zero
    // for an empty text); text that is no GUID raises EConvertError after it is kept,
    // and CatchID stays.
    void SetGUID(const QString& guid);
    const vcl::TGUID& CatchID() const { return FCatchID; }

    // Listens to Broadcaster (null is ignored).
    void Attach(IBroadcaster* broadcaster);

    // Sender is the object that sent the notification.
    vcl::TNotifyEvent OnCatch;

private:
    void CatchNotify(vcl::TObject* sender, const vcl::TGUID& id);

    QString FGUID;
    vcl::TGUID FCatchID{};
    std::unique_ptr<TListener> FListener;
};
