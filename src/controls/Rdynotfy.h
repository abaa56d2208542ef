#pragma once
// TReadyNotifier: announces once that its form is ready. Created at run time on a form,
// it posts an event to its catcher, which the form's thread takes from the queue the
// first time its event loop runs after the form was created (as a rule once the form is
// shown) and turns into OnReady. The catcher then stops listening, so OnReady fires at
// most once. At design time, and without a form as owner, nothing is posted.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QObject>

#include <memory>

class TReadyNotifier : public vcl::TComponent {
    VCL_CLASS(TReadyNotifier, vcl::TComponent)

    explicit TReadyNotifier(vcl::TComponent* owner);
    ~TReadyNotifier() override;

    // Sender is the notifier.
    vcl::TNotifyEvent OnReady;

private:
    // Receives the posted event; freed with the notifier, which drops the event if it is
    // still waiting.
    class TCatcher : public QObject {
    public:
        explicit TCatcher(TReadyNotifier& notifier) : FNotifier(notifier) {}
        bool Enabled() const { return FEnabled; }

    protected:
        void customEvent(QEvent* event) override;

    private:
        TReadyNotifier& FNotifier;
        bool FEnabled = true;
    };

    void Ready();

    std::unique_ptr<TCatcher> FCatcher;
};
