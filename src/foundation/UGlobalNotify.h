#pragma once
// Application-wide events for any number of forms: TGlobalNotify components take the
// application's events through the application-events multicaster, and the screen's
// active-control and active-form changes through one global dispatcher that
// re-broadcasts them to every attached listener.

#include "foundation/UBroadcaster.h"

#include "platform/core/Events.h"
#include "platform/ui/ApplicationEvents.h"

#include <memory>

// Sent with the dispatcher as sender when the screen's active control changed.
inline constexpr vcl::TGUID NID_ActiveControlChange = vcl::Guid("{1211E69A-468C-11D3-AD18-00500463098A}");
// Sent with the dispatcher as sender when the screen's active form changed.
inline constexpr vcl::TGUID NID_ActiveFormChange = vcl::Guid("{1211E69B-468C-11D3-AD18-00500463098A}");

// Owns the screen's two change events while it exists and re-broadcasts them.
class TScreenEventDispatcher : public vcl::TObject {
    VCL_CLASS(TScreenEventDispatcher, vcl::TObject)

    TScreenEventDispatcher();
    ~TScreenEventDispatcher() override;

    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    // The one instance, created on first use.
    static TScreenEventDispatcher& Instance();
    // Frees the instance (unit finalisation); listeners receive its destruction notice.
    static void FreeInstance();

private:
    TBroadcaster FBroadcaster;
};

class TGlobalNotify : public vcl::TCustomApplicationEvents {
    VCL_CLASS(TGlobalNotify, vcl::TCustomApplicationEvents)

    explicit TGlobalNotify(vcl::TComponent* owner);
    ~TGlobalNotify() override;

    vcl::TNotifyEvent OnIdle;
    vcl::TNotifyEvent OnActivate;
    vcl::TNotifyEvent OnMinimize;
    vcl::TNotifyEvent OnDeactivate;
    vcl::TNotifyEvent OnRestore;
    vcl::TNotifyEvent OnHint;
    vcl::TNotifyEvent OnActiveControlChange;
    vcl::TNotifyEvent OnActiveFormChange;

private:
    void NotificationStep(const vcl::TGUID& id);

    TListener FListener;
};
