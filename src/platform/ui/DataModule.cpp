/*
 * Runs the life cycle of a data module through steps in rootloading that work on any root
 * component. The constructor marks the module as loading, and Notification passes that state to
 * the components it comes to own. AfterConstruction has to run once those exist, as it reaches
 * only the components present; it calls Loaded on them and then fires OnCreate.
 */
#include "platform/ui/DataModule.h"

#include "platform/ui/Application.h"

#include <QtDebug>

namespace vcl {

const TClassInfo& TDataModule::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TDataModule>, QStringLiteral("TDataModule"), [](auto& p) {
        p.Event(QStringLiteral("OnCreate"), &TDataModule::OnCreate);
        p.Event(QStringLiteral("OnDestroy"), &TDataModule::OnDestroy);
    });
    return info;
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner)
{
    Loading();
}

TDataModule::~TDataModule()
{
    BeforeDestruction();
}

void TDataModule::BeforeDestruction()
{
    if (FDestroyEventFired)
        return;
    // Set before the handler runs, so a second call, from the destructor or from the handler
    // itself, does nothing.
    FDestroyEventFired = true;
    Destroying();
    rootloading::CallDestroyEvent(*this, OnDestroy);
}

void TDataModule::AfterConstruction()
{
    rootloading::LoadedAll(*this);
    rootloading::CallCreateEvent(*this, OnCreate);
}

void TDataModule::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    rootloading::ComponentInserted(*this, component, operation);
}

namespace rootloading {

void ComponentInserted(TComponent& root, TComponent* component, TOperation operation)
{
    // The owner test leaves out components that root is only told about.
    if (operation == TOperation::opInsert && component->Owner() == &root
        && root.ComponentState().Contains(TComponentStateFlag::csLoading))
        component->Loading();
}

void LoadedAll(TComponent& root)
{
    // The count is read anew each turn, so the loop allows for a Loaded call that adds or removes
    // components.
    for (int i = 0; i < root.ComponentCount(); ++i)
        root.Components(i)->Loaded();
    root.Loaded();
}

void CallCreateEvent(TComponent& root, const TNotifyEvent& event)
{
    if (!event)
        return;
    try {
        event(&root);
    } catch (...) {
        if (!Application)
            throw;
        Application->HandleException(&root);
    }
}

void CallDestroyEvent(TComponent& root, const TNotifyEvent& event) noexcept
{
    if (!event)
        return;
    try {
        event(&root);
    } catch (...) {
        if (Application) {
            // The lambda rethrows the exception being handled, so GuardEvent meets it as if raised
            // there. This function is noexcept, and anything that escaped would end the program.
            Application->GuardEvent(&root, [] { throw; });
        } else {
            qWarning("An OnDestroy handler failed with no application object to report it");
        }
    }
}

} // namespace rootloading

} // namespace vcl
