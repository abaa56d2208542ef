#pragma once
// TDataModule: a non-visual root component that owns other components. Data modules
// and forms are built in code by their constructors; AfterConstruction then does what
// reading their resource would end with: Loaded on every owned component, then on the
// root, then OnCreate.

#include "platform/core/Component.h"
#include "platform/ui/Screen.h"

namespace vcl {

class TDataModule : public TComponent {
    VCL_CLASS(TDataModule, TComponent)

    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;

    void AfterConstruction() override;
    // Fires OnDestroy, once, while everything the module owns is still there. The
    // destructor calls it; a descendant whose handler uses the descendant's own members
    // calls it first in its own destructor, since they are gone by the time this
    // class's destructor runs.
    void BeforeDestruction();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool FDestroyEventFired = false;
};

// The steps that data modules and forms share.
namespace rootloading {
// A component that Root owns while Root is loading is loading too, as it would be while read.
void ComponentInserted(TComponent& root, TComponent* component, TOperation operation);
// Loaded on each component Root owns, in creation order, then on Root.
void LoadedAll(TComponent& root);
// Calls Event (OnCreate) when set; what it raises goes to the application's exception
// report, or passes on when there is no application.
void CallCreateEvent(TComponent& root, const TNotifyEvent& event);
// Calls Event (OnDestroy) when set, from a destructor: what it raises goes to the
// application's exception report, or to the debug log when there is no application.
void CallDestroyEvent(TComponent& root, const TNotifyEvent& event) noexcept;
} // namespace rootloading

} // namespace vcl
