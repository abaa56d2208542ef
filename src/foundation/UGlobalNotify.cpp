/*
 * Turns the screen's single-slot change events and the application's events into per-component
 * events. The dispatcher fills the screen's two handlers and broadcasts an id for each, and every
 * TGlobalNotify created outside the designer attaches its listener to it. NotificationStep then
 * maps the id back to the component's own event. Application events take a shorter path: the base
 * class calls lambdas that forward to the handler of the same name with the component as sender.
 */
#include "foundation/UGlobalNotify.h"

#include "platform/ui/Screen.h"

namespace {
std::unique_ptr<TScreenEventDispatcher>& DispatcherInstance()
{
    static std::unique_ptr<TScreenEventDispatcher> instance;
    return instance;
}
} // namespace

VCL_DEFINE_CLASS(TScreenEventDispatcher, "TScreenEventDispatcher")

TScreenEventDispatcher::TScreenEventDispatcher() : FBroadcaster(this)
{
    // The assignments replace whatever handlers the screen had. A dispatcher created while there
    // is no screen hooks nothing.
    if (vcl::Screen) {
        vcl::Screen->OnActiveControlChange = [this](vcl::TObject*) {
            FBroadcaster.Broadcast(this, NID_ActiveControlChange);
        };
        vcl::Screen->OnActiveFormChange = [this](vcl::TObject*) {
            FBroadcaster.Broadcast(this, NID_ActiveFormChange);
        };
    }
}

TScreenEventDispatcher::~TScreenEventDispatcher()
{
    // The lambdas capture this, so they must leave the screen before FBroadcaster goes. The screen
    // itself may already be gone.
    if (vcl::Screen) {
        vcl::Screen->OnActiveControlChange = nullptr;
        vcl::Screen->OnActiveFormChange = nullptr;
    }
}

bool TScreenEventDispatcher::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(&FBroadcaster, iid, out) || inherited::GetInterface(iid, out);
}

TScreenEventDispatcher& TScreenEventDispatcher::Instance()
{
    // After FreeInstance the pointer is empty, so a later call creates a new dispatcher, without
    // the listeners of the old one.
    auto& instance = DispatcherInstance();
    if (!instance)
        instance = std::make_unique<TScreenEventDispatcher>();
    return *instance;
}

void TScreenEventDispatcher::FreeInstance()
{
    DispatcherInstance().reset();
}

const vcl::TClassInfo& TGlobalNotify::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TGlobalNotify>, QStringLiteral("TGlobalNotify"), [](auto& p) {
        p.Event(QStringLiteral("OnIdle"), &TGlobalNotify::OnIdle);
        p.Event(QStringLiteral("OnActivate"), &TGlobalNotify::OnActivate);
        p.Event(QStringLiteral("OnMinimize"), &TGlobalNotify::OnMinimize);
        p.Event(QStringLiteral("OnDeactivate"), &TGlobalNotify::OnDeactivate);
        p.Event(QStringLiteral("OnRestore"), &TGlobalNotify::OnRestore);
        p.Event(QStringLiteral("OnHint"), &TGlobalNotify::OnHint);
        p.Event(QStringLiteral("OnActiveControlChange"), &TGlobalNotify::OnActiveControlChange);
        p.Event(QStringLiteral("OnActiveFormChange"), &TGlobalNotify::OnActiveFormChange);
    });
    return info;
}

TGlobalNotify::TGlobalNotify(vcl::TComponent* owner)
    : vcl::TCustomApplicationEvents(owner),
      FListener([this](vcl::TObject*, const vcl::TGUID& id) { NotificationStep(id); })
{
    using Base = vcl::TCustomApplicationEvents;
    // The component's events hide the base's events of the same name, hence the Base:: qualifier.
    // Each lambda looks at its handler when the event fires, so handlers assigned after
    // construction are called too.
    Base::OnIdle = [this](vcl::TObject*, bool&) { if (OnIdle) OnIdle(this); };
    Base::OnActivate = [this](vcl::TObject*) { if (OnActivate) OnActivate(this); };
    Base::OnMinimize = [this](vcl::TObject*) { if (OnMinimize) OnMinimize(this); };
    Base::OnDeactivate = [this](vcl::TObject*) { if (OnDeactivate) OnDeactivate(this); };
    Base::OnRestore = [this](vcl::TObject*) { if (OnRestore) OnRestore(this); };
    Base::OnHint = [this](vcl::TObject*) { if (OnHint) OnHint(this); };
    // The frame's report is the one box that shows: this component swallows nothing
    // but keeps the platform's default box away.
    Base::OnException = [](vcl::TObject*, const vcl::Exception&) {};
    // In the designer the component stays detached, so changes of the active control or form there
    // reach no handler.
    if (!ComponentState().Contains(vcl::TComponentStateFlag::csDesigning)) {
        vcl::TIntf<IBroadcaster> dispatcher = vcl::Supports<IBroadcaster>(&TScreenEventDispatcher::Instance());
        FListener.Attach(dispatcher.Get());
    }
}

TGlobalNotify::~TGlobalNotify() = default;

void TGlobalNotify::NotificationStep(const vcl::TGUID& id)
{
    // Ids other than these two are ignored.
    if (id == NID_ActiveControlChange) {
        if (OnActiveControlChange)
            OnActiveControlChange(this);
    } else if (id == NID_ActiveFormChange) {
        if (OnActiveFormChange)
            OnActiveFormChange(this);
    }
}
