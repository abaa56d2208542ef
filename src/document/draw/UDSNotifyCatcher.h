#pragma once
// TDSNotifyCatcher: turns a draw site's selection and movability notifications into
// events; with WaitIdle the events wait for the application's next idle time, so many
// notifications in between give one event each.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <memory>

class TDrawSite;
class TGlobalNotify;
class TListener;

namespace vcl {
struct TGUID;
}

class TDSNotifyCatcher : public vcl::TComponent {
    VCL_CLASS(TDSNotifyCatcher, vcl::TComponent)

    explicit TDSNotifyCatcher(vcl::TComponent* owner);
    // The listener leaves the site.
    ~TDSNotifyCatcher() override;

    bool WaitIdle() const { return FWaitIdle; }
    void SetWaitIdle(bool value) { FWaitIdle = value; }
    TDrawSite* DrawSite() const { return FDrawSite; }
    // Nothing when unchanged; leaves the old site, listens to the new one and fires
    // OnDrawSiteAttached, or OnDrawSiteDetached for none.
    void SetDrawSite(TDrawSite* value);

    vcl::TNotifyEvent OnSelectChanged;
    vcl::TNotifyEvent OnMovableChanged;
    vcl::TNotifyEvent OnDrawSiteDetached;
    vcl::TNotifyEvent OnDrawSiteAttached;

private:
    void HandleNotify(vcl::TObject* sender, const vcl::TGUID& id);
    // Forgets the site that announced its destruction and fires OnDrawSiteDetached.
    void DrawSiteDestroyed();
    // Fires the pending events.
    void HandleIdle(vcl::TObject* sender);
    // Marks Pending, or with WaitIdle clear fires Event at once.
    void Catch(bool& pending, const vcl::TNotifyEvent& event);

    std::unique_ptr<TListener> FListener;
    std::unique_ptr<TGlobalNotify> FGlobalNotify;
    TDrawSite* FDrawSite = nullptr;
    bool FWaitIdle = true;
    bool FSelectPending = false;
    bool FMovablePending = false;
};
