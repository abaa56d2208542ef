/*
 * Lets components observe Qt events as window-message records without consuming them. An
 * application-wide event filter passes each event to HookProc, the list's ExtractMessage turns it
 * into a message or declines it, and Deliver calls the registered hooks in order. One list
 * translates mouse and wheel input, the other help events. A THookComponent in a list compares the
 * message's window with its target and passes matches to its virtual Dispatch. Entries are keyed
 * by the component's address, so its destructor takes it out of both lists.
 */
#include "foundation/UHookComponent.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

using vcl::tagMSG;

class TMessageHookList::TEventFilter : public QObject {
public:
    TEventFilter(TMessageHookList& list, QObject* parent) : QObject(parent), FList(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        FList.HookProc(watched, event);
        // Returning false lets the event go on to its receiver, whatever the hooks did.
        return false;
    }

private:
    TMessageHookList& FList;
};

TMessageHookList::~TMessageHookList()
{
    // The application object may already have deleted the filter as its child; the QPointer is
    // then null and the delete does nothing.
    delete FFilter.data();
}

void TMessageHookList::AddHook(const void* target, THookEvent event)
{
    InstallHook();
    FEntries.push_back(TEntry{target, std::move(event)});
}

void TMessageHookList::RemoveHook(const void* target)
{
    // Entries already marked as removed have a null target and are not matched by a component's
    // address.
    const auto entry = std::find_if(FEntries.begin(), FEntries.end(),
                                    [target](const TEntry& e) { return e.Target == target; });
    if (entry == FEntries.end())
        return;
    // While a message is delivered the hook may be running: it only stops counting.
    if (FDelivering > 0)
        entry->Target = nullptr;
    else
        FEntries.erase(entry);
}

void TMessageHookList::InstallHook()
{
    // Without an application object nothing is installed and the next AddHook tries again. If the
    // application has gone and taken the filter with it, FFilter is null and a new filter is made.
    if (FFilter || !qApp)
        return;
    auto* filter = new TEventFilter(*this, qApp);
    qApp->installEventFilter(filter);
    FFilter = filter;
}

void TMessageHookList::HookProc(QObject* watched, QEvent* event)
{
    tagMSG message;
    // With no hooks the event is not even translated, so the list costs little while unused.
    if (FEntries.empty() || !ExtractMessage(watched, event, message))
        return;
    if (vcl::Application)
        vcl::Application->GuardEvent(vcl::Application, [&] { Deliver(message); });
    else
        Deliver(message);
}

void TMessageHookList::Deliver(tagMSG& message)
{
    // A counter and not a flag, because a hook may process further events and re-enter Deliver.
    // Removed entries are erased only when the outermost delivery ends, so the indices used by the
    // outer loops stay valid. The scope guard lowers the counter even when a hook throws.
    ++FDelivering;
    const auto done = qScopeGuard([this] {
        if (--FDelivering == 0)
            std::erase_if(FEntries, [](const TEntry& e) { return e.Target == nullptr; });
    });
    // Hooks added meanwhile wait for the next message.
    const size_t count = FEntries.size();
    // The target is tested just before each call, so a hook removed by an earlier one in the same
    // round is skipped.
    for (size_t i = 0; i < count; ++i)
        if (FEntries[i].Target)
            FEntries[i].Event(message);
}

namespace {

uint32_t ButtonMessage(uint32_t leftMessage, Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return leftMessage;
    // Each button's down, up and double-click messages are numbered in the same order, so one
    // offset serves all three: WM_LBUTTONUP plus the distance from left to right gives
    // WM_RBUTTONUP.
    case Qt::RightButton: return leftMessage + (vcl::WM_RBUTTONDOWN - vcl::WM_LBUTTONDOWN);
    case Qt::MiddleButton: return leftMessage + (vcl::WM_MBUTTONDOWN - vcl::WM_LBUTTONDOWN);
    // Other buttons, such as back and forward, give 0 and produce no message.
    default: return 0;
    }
}

// The mouse message of an input event; 0 for any other event.
uint32_t MouseMessage(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove: return vcl::WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        return ButtonMessage(vcl::WM_LBUTTONDOWN, static_cast<const QMouseEvent&>(event).button());
    case QEvent::MouseButtonRelease:
        return ButtonMessage(vcl::WM_LBUTTONUP, static_cast<const QMouseEvent&>(event).button());
    case QEvent::MouseButtonDblClick:
        return ButtonMessage(vcl::WM_LBUTTONDBLCLK, static_cast<const QMouseEvent&>(event).button());
    case QEvent::Wheel: return vcl::WM_MOUSEWHEEL;
    default: return 0;
    }
}

vcl::WPARAM MouseKeys(const QSinglePointEvent& input)
{
    vcl::WPARAM keys = 0;
    if (input.buttons() & Qt::LeftButton)
        keys |= vcl::MK_LBUTTON;
    if (input.buttons() & Qt::RightButton)
        keys |= vcl::MK_RBUTTON;
    if (input.buttons() & Qt::MiddleButton)
        keys |= vcl::MK_MBUTTON;
    if (input.modifiers() & Qt::ShiftModifier)
        keys |= vcl::MK_SHIFT;
    if (input.modifiers() & Qt::ControlModifier)
        keys |= vcl::MK_CONTROL;
    return keys;
}

vcl::TPoint PointOf(const QPointF& point)
{
    // lround rounds halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    return vcl::TPoint{static_cast<int32_t>(std::lround(point.x())), static_cast<int32_t>(std::lround(point.y()))};
}

// The input the program reads, as the mouse messages of the widget that receives it.
class TPostMessageHookList : public TMessageHookList {
protected:
    bool ExtractMessage(QObject* watched, QEvent* event, tagMSG& message) override
    {
        const uint32_t id = MouseMessage(*event);
        // Qt also sends mouse events to the window object behind a top-level widget. Passing only
        // widgets keeps that delivery from counting as a second message.
        if (id == 0 || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The cast holds because a non-zero id comes only from mouse and wheel events, which both
        // derive from QSinglePointEvent.
        const auto& input = static_cast<const QSinglePointEvent&>(*event);
        if (IsPassedOn(*widget, input))
            return false;
        // Recorded only for messages that are passed on. Copies return above, so each further
        // parent is still compared with the widget that received the event first.
        FLast = TDelivery{widget, input.type(), input.timestamp(), input.globalPosition(), input.button(),
                          input.buttons()};
        message.hwnd = vcl::WindowHandle(widget);
        message.message = id;
        const vcl::TPoint client = PointOf(input.position());
        const vcl::TPoint screen = PointOf(input.globalPosition());
        if (id == vcl::WM_MOUSEWHEEL) {
            // The wheel message carries the key flags in the low word of wParam and the rotation
            // in the high word, 120 for one usual notch. Its lParam holds screen coordinates,
            // while the other mouse messages use client coordinates.
            const int delta = static_cast<const QWheelEvent&>(input).angleDelta().y();
            message.wParam = vcl::MAKELONG(static_cast<int32_t>(MouseKeys(input)), delta);
            message.lParam = vcl::MAKELONG(screen.X, screen.Y);
        } else {
            message.wParam = MouseKeys(input);
            message.lParam = vcl::MAKELONG(client.X, client.Y);
        }
        message.time = static_cast<uint32_t>(input.timestamp());
        message.pt = screen;
        return true;
    }

private:
    // The input event delivered last, to tell the copies Qt hands to the parents of a
    // widget that ignored it.
    struct TDelivery {
        // The widget may be destroyed between two events; the pointer is then null and the next
        // event counts as new.
        QPointer<QWidget> Target;
        QEvent::Type Type = QEvent::None;
        quint64 Timestamp = 0;
        QPointF GlobalPosition;
        Qt::MouseButton Button = Qt::NoButton;
        Qt::MouseButtons Buttons;
    };

    // When a label ignores a click, Qt offers the same click to the panel holding it. The panel is
    // an ancestor of the recorded target and type, time, position and buttons agree, so it is
    // reported for the label alone.
    bool IsPassedOn(const QWidget& widget, const QSinglePointEvent& input) const
    {
        // isAncestorOf counts the widget itself, whose repeated event is a new one
        return FLast.Target && FLast.Target != &widget && widget.isAncestorOf(FLast.Target)
            && input.type() == FLast.Type
            && input.timestamp() == FLast.Timestamp && input.globalPosition() == FLast.GlobalPosition
            && input.button() == FLast.Button && input.buttons() == FLast.Buttons;
    }

    TDelivery FLast;
};

// The messages sent to the program's windows.
class TSendMessageHookList : public TMessageHookList {
protected:
    bool ExtractMessage(QObject* watched, QEvent* event, tagMSG& message) override
    {
        if (event->type() != vcl::THelpMessageEvent::EventType() || !watched->isWidgetType())
            return false;
        message.hwnd = vcl::WindowHandle(static_cast<QWidget*>(watched));
        message.message = vcl::WM_HELP;
        // The message points into the event itself, so a hook may use Info only during the call.
        message.lParam = reinterpret_cast<vcl::LPARAM>(&static_cast<vcl::THelpMessageEvent*>(event)->Info);
        return true;
    }
};

} // namespace

TMessageHookList& PostMessageHooks()
{
    static TPostMessageHookList list;
    return list;
}

TMessageHookList& SendMessageHooks()
{
    static TSendMessageHookList list;
    return list;
}

VCL_DEFINE_CLASS(THookComponent, "THookComponent")

THookComponent::THookComponent(vcl::TComponent* owner) : vcl::TComponent(owner)
{
    TargetOwnerWindow();
}

THookComponent::~THookComponent()
{
    // The lists hold callbacks that capture this and must not outlive it. RemoveHook does nothing
    // in a list the component never joined.
    PostMessageHooks().RemoveHook(this);
    SendMessageHooks().RemoveHook(this);
}

void THookComponent::Loaded()
{
    inherited::Loaded();
    // Repeated after streaming, when OwnerIsTarget has its stored value and the owner's window
    // handle may have changed since construction.
    TargetOwnerWindow();
}

void THookComponent::TargetOwnerWindow()
{
    // With OwnerIsTarget off the present target stays as it is; it is not reset to 0. The same
    // holds when the owner is not a widget.
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDesigning) || !FOwnerIsTarget)
        return;
    if (auto* window = dynamic_cast<QWidget*>(Owner()))
        SetTargetWnd(vcl::WindowHandle(window));
}

void THookComponent::HookMessage(tagMSG& message)
{
    // No target is no window: messages without one (0) are not the component's either.
    if (FTargetWnd == 0 || message.hwnd != FTargetWnd)
        return;
    // Dispatch gets a copy, so what a handler writes into the record does not reach the message or
    // the hooks after it.
    vcl::TMessage record{message.message, message.wParam, message.lParam, 0};
    Dispatch(record);
}

void THookComponent::SetTargetWnd(vcl::HWND targetWnd)
{
    FTargetWnd = targetWnd;
}

void THookComponent::Dispatch(vcl::TMessage&)
{
}

THookEvent THookComponent::HookEvent()
{
    // The call is virtual, so a class that overrides HookMessage receives the messages through the
    // same callback.
    return [this](tagMSG& message) { HookMessage(message); };
}

VCL_DEFINE_CLASS(TGetMessageHook, "TGetMessageHook")

TGetMessageHook::TGetMessageHook(vcl::TComponent* owner) : THookComponent(owner)
{
    // Joining early is harmless while there is no target: HookMessage drops everything as long as
    // the target is 0.
    PostMessageHooks().AddHook(this, HookEvent());
}
