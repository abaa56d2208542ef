#pragma once
// Message hooks: two process-wide lists through which components see messages of their
// windows that nothing routes to them. The post list receives the input the program
// reads (mouse messages), the send list the messages sent to windows (WM_HELP). Each list
// watches the program's events through one application event filter, installed by its
// first AddHook. THookComponent hands the messages of its target window to its own handlers.

#include "platform/core/Component.h"
#include "platform/ui/Messages.h"

#include <QPointer>

#include <deque>
#include <functional>

class QEvent;
class QObject;

using THookEvent = std::function<void(vcl::tagMSG& message)>;

class TMessageHookList {
public:
    TMessageHookList() = default;
    virtual ~TMessageHookList();
    TMessageHookList(const TMessageHookList&) = delete;
    TMessageHookList& operator=(const TMessageHookList&) = delete;

    // Appends Event as a hook of Target; the first hook installs the event filter.
    void AddHook(const void* target, THookEvent event);
    // Removes the first hook of Target (nothing when it has none); a hook removed while
    // the list delivers a message is not called again.
    void RemoveHook(const void* target);

protected:
    // Turns an event on its way to Watched into the message the list passes on; false
    // when it is none of the list's messages.
    virtual bool ExtractMessage(QObject* watched, QEvent* event, vcl::tagMSG& message) = 0;

private:
    class TEventFilter;
    struct TEntry {
        const void* Target; // null once removed
        THookEvent Event;
    };

    void InstallHook();
    // Hands the message to every hook in order; what a hook raises goes to the
    // application's exception handler, and the event goes on to its receiver.
    void HookProc(QObject* watched, QEvent* event);
    void Deliver(vcl::tagMSG& message);

    // A deque: hooks added while a message is delivered do not move the one being called.
    std::deque<TEntry> FEntries;
    QPointer<QObject> FFilter; // owned by the application object
    int FDelivering = 0;
};

TMessageHookList& PostMessageHooks();
TMessageHookList& SendMessageHooks();

class THookComponent : public vcl::TComponent {
    VCL_CLASS(THookComponent, vcl::TComponent)

    explicit THookComponent(vcl::TComponent* owner);
    // Leaves both hook lists.
    ~THookComponent() override;

    void Loaded() override;

    // When the message is for TargetWnd: hands it to Dispatch as a message record.
    virtual void HookMessage(vcl::tagMSG& message);
    virtual void SetTargetWnd(vcl::HWND targetWnd);
    vcl::HWND TargetWnd() const { return FTargetWnd; }
    // Whether the owner's window is the target (True after creation).
    bool OwnerIsTarget() const { return FOwnerIsTarget; }
    void SetOwnerIsTarget(bool ownerIsTarget) { FOwnerIsTarget = ownerIsTarget; }

protected:
    // The component's own message handlers; the base handles nothing.
    virtual void Dispatch(vcl::TMessage& message);
    // HookMessage of this component, as the hook lists take it.
    THookEvent HookEvent();

private:
    void TargetOwnerWindow();

    bool FOwnerIsTarget = true;
    vcl::HWND FTargetWnd = 0;
};

// A hook component that joins the post list when it is created.
class TGetMessageHook : public THookComponent {
    VCL_CLASS(TGetMessageHook, THookComponent)

    explicit TGetMessageHook(vcl::TComponent* owner);
};
