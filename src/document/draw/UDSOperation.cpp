/*
 * Lets code run the picker's collect, count and walk sequence on a site directly, with the work
 * supplied by event handlers. Execute calls CanExecute, which rebuilds the object list, and then
 * hands the list to ProcessObjects with the operation's own history.
 */
#include "document/draw/UDSOperation.h"

const vcl::TEnumInfo& DSOActionTypeTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TDSOActionType"),
                                     {QStringLiteral("atNone"), QStringLiteral("atDelete"), QStringLiteral("atAdd"),
                                      QStringLiteral("atChange")}};
    return info;
}

const vcl::TClassInfo& TDSOperation::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDSOperation>, QStringLiteral("TDSOperation"), [](auto& p) {
        p.Boolean(QStringLiteral("MultiSelect"), &TDSOperation::MultiSelect, &TDSOperation::SetMultiSelect).Default(1);
        p.Boolean(QStringLiteral("SelectedOnly"), &TDSOperation::SelectedOnly, &TDSOperation::SetSelectedOnly)
            .Default(1);
        p.Boolean(QStringLiteral("FromFront"), &TDSOperation::FromFront, &TDSOperation::SetFromFront).Default(0);
        p.String(QStringLiteral("TargetClassName"), &TDSOperation::TargetClassName,
                 &TDSOperation::SetTargetClassName);
        p.Boolean(QStringLiteral("TargetClassOnly"), &TDSOperation::TargetClassOnly,
                  &TDSOperation::SetTargetClassOnly)
            .Default(0);
        p.Enumeration(QStringLiteral("ActionType"), DSOActionTypeTypeInfo(), &TDSOperation::ActionType,
                      &TDSOperation::SetActionType);
        p.String(QStringLiteral("ActionString"), &TDSOperation::ActionString, &TDSOperation::SetActionString);
        p.Event(QStringLiteral("OnExecute"), &TDSOperation::OnExecute);
        p.Event(QStringLiteral("OnMakeList"), &TDSOperation::OnMakeList);
        p.Event(QStringLiteral("OnEachObject"), &TDSOperation::OnEachObject);
    });
    return info;
}

// The history is taken once, at construction; a later change of ActionHistory reaches this
// operation only through SetHistory. A null history turns recording off.
TDSOperation::TDSOperation(vcl::TComponent* owner) : vcl::TComponent(owner), FHistory(ActionHistory) {}

void TDSOperation::MakeList(TDrawSite* site)
{
    CollectObjects(site);
    if (OnMakeList)
        OnMakeList(this);
}

bool TDSOperation::CanExecute(TDrawSite* site)
{
    MakeList(site);
    return CountFits();
}

void TDSOperation::Execute(TDrawSite* site)
{
    // Tested before CanExecute, so an operation without work does not collect objects or call
    // OnMakeList.
    if (!OnExecute && !OnEachObject)
        return;
    if (!CanExecute(site))
        return;
    // The cast relies on both enumerations giving the same numbers to the same names: atNone 0 to
    // atChange 3. Keep them in step when adding a value.
    ProcessObjects(
        site, static_cast<TDSAUndoType>(FActionType), FHistory,
        [this] {
            // OnExecute may be missing when only OnEachObject is set. In the opposite case an
            // empty function is passed for the walk, so ProcessObjects stops after this call and
            // records no object.
            if (OnExecute)
                OnExecute(this);
        },
        OnEachObject ? [this](TDrawObject* obj) { OnEachObject(this, obj); } : std::function<void(TDrawObject*)>());
}
