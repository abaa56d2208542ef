#pragma once
// Application-events components: any number of them receive the application's events,
// the newest first (or the one activated last). TCustomApplicationEvents keeps its event
// slots protected for descendants that set them for their own purposes;
// TApplicationEvents publishes them.

#include "platform/ui/Application.h"

#include <vector>

namespace vcl {

class TMultiCaster;

class TCustomApplicationEvents : public TComponent {
    VCL_CLASS(TCustomApplicationEvents, TComponent)

    explicit TCustomApplicationEvents(TComponent* owner);
    ~TCustomApplicationEvents() override;

    // Makes this component the first to receive the application's events.
    void Activate();
    // Called by a handler: the event being dispatched reaches no further component.
    void CancelDispatch();

protected:
    TActionEvent OnActionExecute;
    TActionEvent OnActionUpdate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    THelpEvent OnHelp;
    TNotifyEvent OnHint;
    TIdleEvent OnIdle;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TShowHintEvent OnShowHint;
    TShortCutEvent OnShortCut;

private:
    friend class TMultiCaster;
};

class TApplicationEvents : public TCustomApplicationEvents {
    VCL_CLASS(TApplicationEvents, TCustomApplicationEvents)

    using TCustomApplicationEvents::TCustomApplicationEvents;

    using TCustomApplicationEvents::OnActionExecute;
    using TCustomApplicationEvents::OnActionUpdate;
    using TCustomApplicationEvents::OnActivate;
    using TCustomApplicationEvents::OnDeactivate;
    using TCustomApplicationEvents::OnException;
    using TCustomApplicationEvents::OnHelp;
    using TCustomApplicationEvents::OnHint;
    using TCustomApplicationEvents::OnIdle;
    using TCustomApplicationEvents::OnMinimize;
    using TCustomApplicationEvents::OnRestore;
    using TCustomApplicationEvents::OnShowHint;
    using TCustomApplicationEvents::OnShortCut;
};

// The process-wide list of application-events components and the dispatch of each
// application event to them: the most recently added or activated first, each handler
// only when assigned, until a handler cancels the dispatch. Components freed by a
// handler during a dispatch are skipped.
class TMultiCaster {
public:
    static TMultiCaster& Instance();

    void Add(TCustomApplicationEvents* events);
    void Remove(TCustomApplicationEvents* events);
    void Activate(TCustomApplicationEvents* events);
    void CancelDispatch();

    // The action and short-cut events stop at the first handler that sets Handled.
    void DoActionExecute(TBasicAction* action, bool& handled);
    void DoActionUpdate(TBasicAction* action, bool& handled);
    void DoActivate(TObject* sender);
    void DoDeactivate(TObject* sender);
    // Answers whether any component had an OnException handler.
    bool DoException(TObject* sender, const Exception& e);
    // Answers whether any handler answered True.
    bool DoHelp(uint16_t command, int32_t data, bool& callHelp);
    void DoHint(TObject* sender);
    void DoIdle(TObject* sender, bool& done);
    void DoMinimize(TObject* sender);
    void DoRestore(TObject* sender);
    void DoShowHint(QString& hintStr, bool& canShow, THintInfo& hintInfo);
    void DoShortCut(QKeyEvent& key, bool& handled);

private:
    TMultiCaster() = default;
    // Calls Handler(component) for each component, newest first, until cancelled.
    void Dispatch(const std::function<void(TCustomApplicationEvents&)>& handler);

    std::vector<TCustomApplicationEvents*> FEvents;  // the first to receive is the last
    bool* FCancelled = nullptr;                      // the flag of the innermost dispatch
};

} // namespace vcl
