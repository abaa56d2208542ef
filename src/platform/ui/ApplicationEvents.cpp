/*
 * Keeps a process-wide list of event components and passes each application event along it. A
 * component joins the list in its constructor and leaves it in its destructor. Each Do method
 * wraps one event slot in a lambda and hands it to Dispatch, which walks the list from back to
 * front, so the last entry hears the event first. The list and a pointer to the running dispatch's
 * cancel flag are the shared state. Handlers may free components, reorder them or start another
 * dispatch while one is running.
 */
#include "platform/ui/ApplicationEvents.h"

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TCustomApplicationEvents, "TCustomApplicationEvents")

const TClassInfo& TApplicationEvents::StaticClassInfo()
{
    // Built on the first call and shared afterwards. The slots can be named here because
    // TApplicationEvents makes them public with using-declarations; each pointer is still a
    // pointer to a member of TCustomApplicationEvents, where the slots are declared.
    static const TClassInfo info(std::in_place_type<TApplicationEvents>, QStringLiteral("TApplicationEvents"),
                                 [](auto& p) {
        p.template Event<TActionEvent>(QStringLiteral("OnActionExecute"), &TApplicationEvents::OnActionExecute);
        p.template Event<TActionEvent>(QStringLiteral("OnActionUpdate"), &TApplicationEvents::OnActionUpdate);
        p.template Event<TNotifyEvent>(QStringLiteral("OnActivate"), &TApplicationEvents::OnActivate);
        p.template Event<TNotifyEvent>(QStringLiteral("OnDeactivate"), &TApplicationEvents::OnDeactivate);
        p.template Event<TExceptionEvent>(QStringLiteral("OnException"), &TApplicationEvents::OnException);
        p.template Event<TIdleEvent>(QStringLiteral("OnIdle"), &TApplicationEvents::OnIdle);
        p.template Event<THelpEvent>(QStringLiteral("OnHelp"), &TApplicationEvents::OnHelp);
        p.template Event<TNotifyEvent>(QStringLiteral("OnHint"), &TApplicationEvents::OnHint);
        p.template Event<TNotifyEvent>(QStringLiteral("OnMinimize"), &TApplicationEvents::OnMinimize);
        p.template Event<TNotifyEvent>(QStringLiteral("OnRestore"), &TApplicationEvents::OnRestore);
        p.template Event<TShowHintEvent>(QStringLiteral("OnShowHint"), &TApplicationEvents::OnShowHint);
        p.template Event<TShortCutEvent>(QStringLiteral("OnShortCut"), &TApplicationEvents::OnShortCut);
    });
    return info;
}

TCustomApplicationEvents::TCustomApplicationEvents(TComponent* owner) : TComponent(owner)
{
    // The list holds plain pointers and owns nothing, so the destructor must take this one out
    // again. No slot is assigned yet, so the component stays silent until handlers are set.
    TMultiCaster::Instance().Add(this);
}

TCustomApplicationEvents::~TCustomApplicationEvents()
{
    TMultiCaster::Instance().Remove(this);
}

void TCustomApplicationEvents::Activate()
{
    TMultiCaster::Instance().Activate(this);
}

void TCustomApplicationEvents::CancelDispatch()
{
    TMultiCaster::Instance().CancelDispatch();
}

TMultiCaster& TMultiCaster::Instance()
{
    static TMultiCaster instance;
    return instance;
}

void TMultiCaster::Add(TCustomApplicationEvents* events)
{
    // A component already listed keeps its place, so nobody receives an event twice; moving to the
    // front is left to Activate.
    if (std::find(FEvents.begin(), FEvents.end(), events) == FEvents.end())
        FEvents.push_back(events);
}

void TMultiCaster::Remove(TCustomApplicationEvents* events)
{
    FEvents.erase(std::remove(FEvents.begin(), FEvents.end(), events), FEvents.end());
}

void TMultiCaster::Activate(TCustomApplicationEvents* events)
{
    // Removing first avoids a duplicate. With A, B, C in the list, activating A gives B, C, A, and
    // the next event goes to A, then C, then B.
    Remove(events);
    FEvents.push_back(events);
}

void TMultiCaster::CancelDispatch()
{
    // The pointer is null outside a dispatch, and the call then does nothing. In nested dispatches
    // it stops only the innermost one.
    if (FCancelled)
        *FCancelled = true;
}

void TMultiCaster::Dispatch(const std::function<void(TCustomApplicationEvents&)>& handler)
{
    // Puts the outer dispatch's flag back on leaving, also when a handler throws. Without it
    // FCancelled would point to a local variable that no longer exists.
    struct TScope {
        TMultiCaster& Caster;
        bool* Outer;
        ~TScope() { Caster.FCancelled = Outer; }
    };
    bool cancelled = false;
    TScope scope{*this, FCancelled};
    FCancelled = &cancelled;
    // Iterating over a copy keeps the iterators valid when a handler adds, frees or activates
    // components. One added now first hears the next event, and a reordering also takes effect
    // then. The copy may hold pointers to freed components, so each is looked up in the live list
    // before it is dereferenced.
    const std::vector<TCustomApplicationEvents*> receivers = FEvents;
    for (auto it = receivers.rbegin(); it != receivers.rend() && !cancelled; ++it)
        if (std::find(FEvents.begin(), FEvents.end(), *it) != FEvents.end())
            handler(**it);
}

void TMultiCaster::DoActionExecute(TBasicAction* action, bool& handled)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        // Setting handled does not end the walk; the remaining components are visited but skipped.
        // If the caller passes handled as true, no handler runs.
        if (!handled && e.OnActionExecute)
            e.OnActionExecute(action, handled);
    });
}

void TMultiCaster::DoActionUpdate(TBasicAction* action, bool& handled)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (!handled && e.OnActionUpdate)
            e.OnActionUpdate(action, handled);
    });
}

void TMultiCaster::DoActivate(TObject* sender)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnActivate)
            e.OnActivate(sender);
    });
}

void TMultiCaster::DoDeactivate(TObject* sender)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnDeactivate)
            e.OnDeactivate(sender);
    });
}

bool TMultiCaster::DoException(TObject* sender, const Exception& exception)
{
    bool assigned = false;
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnException) {
            // Set before the call, so the answer tells that a handler was there, not what it did
            // with the exception.
            assigned = true;
            e.OnException(sender, exception);
        }
    });
    return assigned;
}

bool TMultiCaster::DoHelp(uint16_t command, int32_t data, bool& callHelp)
{
    bool shown = false;
    Dispatch([&](TCustomApplicationEvents& e) {
        // An answer of true does not stop the walk: later handlers still run and share the same
        // callHelp, and a later false does not undo shown.
        if (e.OnHelp && e.OnHelp(command, data, callHelp))
            shown = true;
    });
    return shown;
}

void TMultiCaster::DoHint(TObject* sender)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnHint)
            e.OnHint(sender);
    });
}

void TMultiCaster::DoIdle(TObject* sender, bool& done)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        // The handlers share one done flag, so the value left by the last one called, the oldest
        // component, is what the caller gets.
        if (e.OnIdle)
            e.OnIdle(sender, done);
    });
}

void TMultiCaster::DoMinimize(TObject* sender)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnMinimize)
            e.OnMinimize(sender);
    });
}

void TMultiCaster::DoRestore(TObject* sender)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnRestore)
            e.OnRestore(sender);
    });
}

void TMultiCaster::DoShowHint(QString& hintStr, bool& canShow, THintInfo& hintInfo)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (e.OnShowHint)
            e.OnShowHint(hintStr, canShow, hintInfo);
    });
}

void TMultiCaster::DoShortCut(QKeyEvent& key, bool& handled)
{
    Dispatch([&](TCustomApplicationEvents& e) {
        if (!handled && e.OnShortCut)
            e.OnShortCut(key, handled);
    });
}

} // namespace vcl
