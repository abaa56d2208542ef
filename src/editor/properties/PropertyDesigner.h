#pragma once
// The editing pattern of the property designers: the designer takes the objects of its
// class (a later designer sees its own subclasses first), opens its dialog owned by the active
// form, records the object's before-image in a change action captioned "設定変更", loads
// the dialog, shows it and, on OK, stores it into the object. The action enters the
// undo history only when the object lies on a site and announced a change, so Cancel,
// an OK without change and a new object leave no step. A dialog whose material was not found
// is not shown, and the edit counts as cancelled. When storing raises, the object
// takes its before-image back before the failure goes on, so no half-stored object is
// left without its undo step.

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"

#include "platform/core/ScopeExit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <memory>

// Whether both objects write the same component stream.
bool SameStoredForm(vcl::TComponent& a, vcl::TComponent& b);

// Runs Dialog (a dialog with LoadObject and StoreObject for Obj's class), owned by Owner,
// on Obj; Canceled tells whether it ended other than with OK.
template <typename TDialog, typename TObj>
void RunPropertyDialog(TObj* obj, bool& canceled, vcl::TComponent* owner)
{
    const std::unique_ptr<TDialog> dialog(new TDialog(owner));
    dialog->AfterConstruction();
    if (!dialog->MaterialFound()) {
        canceled = true;
        return;
    }
    auto action = std::make_unique<TDOChangeAction>(obj);
    action->SetCaption(QStringLiteral("設定変更"));
    dialog->LoadObject(obj);
    canceled = dialog->ShowModal() != vcl::mrOk;
    if (!canceled) {
        bool stored = false;
        const vcl::TScopeExit restore([&] {
            if (!stored)
                obj->Assign(action->Before());
        });
        dialog->StoreObject(obj);
        stored = true;
        // Setters that announce a change without one leave no undo step either.
        if (SameStoredForm(*action->Before(), *obj))
            return;
    }
    TDOChangeAction::Commit(std::move(action), *ActionHistory);
}

// The same owned by the active form.
template <typename TDialog, typename TObj>
void RunPropertyDialog(TObj* obj, bool& canceled)
{
    RunPropertyDialog<TDialog>(obj, canceled, vcl::Screen ? vcl::Screen->ActiveForm() : nullptr);
}

// A designer that edits the objects of class TObj with Dialog.
template <typename TObj, typename TDialog>
class TPropertyDesigner : public TDODesigner {
public:
    bool EditObject(TDrawObject* obj, bool& canceled) override
    {
        auto* target = dynamic_cast<TObj*>(obj);
        if (!target)
            return false;
        RunPropertyDialog<TDialog>(target, canceled);
        return true;
    }
};
