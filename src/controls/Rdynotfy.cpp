/*
 * Delays OnReady until the event loop runs: the constructor posts an event to the inner catcher,
 * whose customEvent calls Ready.
 */
#include "controls/Rdynotfy.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Qt hands out a number no other registered event type has, so customEvent can tell this event
// from foreign ones.
const QEvent::Type ReadyEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Forms read ready notifiers from their streams.
[[maybe_unused]] const bool ReadyNotifierRegistered = [] {
    vcl::RegisterClass(TReadyNotifier::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TReadyNotifier::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TReadyNotifier>, QStringLiteral("TReadyNotifier"), [](auto& p) {
        p.Event(QStringLiteral("OnReady"), &TReadyNotifier::OnReady);
    });
    return info;
}

TReadyNotifier::TReadyNotifier(vcl::TComponent* owner) : vcl::TComponent(owner)
{
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDesigning))
        return;
    FCatcher = std::make_unique<TCatcher>(*this);
    // Under any other owner the catcher exists but gets no event. Qt owns the posted event and
    // deletes it.
    if (dynamic_cast<vcl::TCustomForm*>(owner))
        QCoreApplication::postEvent(FCatcher.get(), new QEvent(ReadyEvent));
}

TReadyNotifier::~TReadyNotifier() = default;

void TReadyNotifier::TCatcher::customEvent(QEvent* event)
{
    if (event->type() != ReadyEvent || !FEnabled)
        return;
    // Cleared before the handler runs, so a nested event loop inside it cannot lead to a second
    // call.
    FEnabled = false;
    FNotifier.Ready();
}

void TReadyNotifier::Ready()
{
    if (OnReady)
        OnReady(this);
}
