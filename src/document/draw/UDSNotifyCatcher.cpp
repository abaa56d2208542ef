/*
 * Listens to the broadcaster of one draw site and passes its selection and movability changes on
 * as events. A notification sets a pending flag, and the event fires either at once or from the
 * idle handler, depending on WaitIdle. The site is not owned: the pointer is dropped when the site
 * announces its destruction, and the listener is detached when the catcher goes first.
 */
#include "document/draw/UDSNotifyCatcher.h"

#include "document/draw/UDrawSite.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UGlobalNotify.h"

const vcl::TClassInfo& TDSNotifyCatcher::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDSNotifyCatcher>, QStringLiteral("TDSNotifyCatcher"),
                                      [](auto& p) {
                                          p.Event(QStringLiteral("OnSelectChanged"), &TDSNotifyCatcher::OnSelectChanged);
                                          p.Event(QStringLiteral("OnMovableChanged"),
                                                  &TDSNotifyCatcher::OnMovableChanged);
                                          p.Boolean(QStringLiteral("WaitIdle"), &TDSNotifyCatcher::WaitIdle,
                                                    &TDSNotifyCatcher::SetWaitIdle)
                                              .Default(1);
                                          p.template Component<TDrawSite>(QStringLiteral("DrawSite"),
                                                                          &TDSNotifyCatcher::DrawSite,
                                                                          &TDSNotifyCatcher::SetDrawSite);
                                          p.Event(QStringLiteral("OnDrawSiteDetached"),
                                                  &TDSNotifyCatcher::OnDrawSiteDetached);
                                          p.Event(QStringLiteral("OnDrawSiteAttached"),
                                                  &TDSNotifyCatcher::OnDrawSiteAttached);
                                      });
    return info;
}

TDSNotifyCatcher::TDSNotifyCatcher(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      FListener(std::make_unique<TListener>(
          [this](vcl::TObject* sender, const vcl::TGUID& id) { HandleNotify(sender, id); })),
      FGlobalNotify(std::make_unique<TGlobalNotify>(nullptr))
{
    // Capturing this is sound because the notifier is owned by the catcher and goes with it.
    FGlobalNotify->OnIdle = [this](vcl::TObject* sender) { HandleIdle(sender); };
}

TDSNotifyCatcher::~TDSNotifyCatcher()
{
    // DrawSiteDestroyed clears the pointer, so a site that has already gone is not touched here.
    if (FDrawSite)
        FListener->Detach(&FDrawSite->Broadcaster());
}

void TDSNotifyCatcher::SetDrawSite(TDrawSite* value)
{
    if (value == FDrawSite)
        return;
    if (FDrawSite)
        FListener->Detach(&FDrawSite->Broadcaster());
    // Set before the events so that handlers read the new site from DrawSite. Changing straight
    // from one site to another fires only OnDrawSiteAttached; the detached event needs a null
    // value.
    FDrawSite = value;
    if (FDrawSite) {
        FListener->Attach(&FDrawSite->Broadcaster());
        if (OnDrawSiteAttached)
            OnDrawSiteAttached(this);
    } else if (OnDrawSiteDetached) {
        OnDrawSiteDetached(this);
    }
}

void TDSNotifyCatcher::HandleNotify(vcl::TObject* sender, const vcl::TGUID& id)
{
    // A change without a handler is not remembered, so a handler assigned later does not hear of
    // it. For a destruction the sender must be the current site.
    if (id == NID_SelectionChanged && OnSelectChanged)
        Catch(FSelectPending, OnSelectChanged);
    else if (id == NID_MovableChanged && OnMovableChanged)
        Catch(FMovablePending, OnMovableChanged);
    else if (id == NID_Destroyed && sender == FDrawSite)
        DrawSiteDestroyed();
}

void TDSNotifyCatcher::DrawSiteDestroyed()
{
    // The site's broadcaster detaches its listeners itself as it goes.
    FDrawSite = nullptr;
    if (OnDrawSiteDetached)
        OnDrawSiteDetached(this);
}

void TDSNotifyCatcher::Catch(bool& pending, const vcl::TNotifyEvent& event)
{
    // Five notifications before the next idle time set the same flag five times and so give one
    // event.
    pending = true;
    if (FWaitIdle)
        return;
    // Firing at once also settles a flag left over from a time when WaitIdle was on.
    pending = false;
    event(this);
}

void TDSNotifyCatcher::HandleIdle(vcl::TObject*)
{
    if (!FWaitIdle)
        return;
    if (FSelectPending) {
        // Cleared before the handler runs, so a change the handler itself causes sets the flag
        // again and is reported at the next idle time. The handler is tested again because it may
        // have been removed since the notification.
        FSelectPending = false;
        if (OnSelectChanged)
            OnSelectChanged(this);
    }
    if (FMovablePending) {
        FMovablePending = false;
        if (OnMovableChanged)
            OnMovableChanged(this);
    }
}
