/*
 * Maintains the ownership tree of components and tells them when others come and go. An owner
 * passes Notification down to the components it owns, while components under different owners are
 * linked in pairs through FFreeNotifies. Destruction marks the subtree as csDestroying, tells the
 * linked components, frees the owned ones and finally leaves the owner. Names are checked by the
 * owner, since they must be unique among its components.
 */
#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace vcl {

const TClassInfo& TComponent::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TComponent>, QStringLiteral("TComponent"), [](auto& p) {
        p.String(QStringLiteral("Name"), &TComponent::Name, &TComponent::SetName).Stored(false);
        p.Integer(QStringLiteral("Tag"), &TComponent::Tag, &TComponent::SetTag).Default(0);
    });
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    // The owner's opInsert notification arrives while only the TComponent part exists, so
    // overrides of the descendant class are not yet in effect.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Marking comes first so that components told below can already see csDestroying on this one
    // and on those it owns.
    Destroying();
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        other->Notification(this, TOperation::opRemove);
        // The base Notification has already dropped the link; repeating it here makes the list
        // shrink even when an override doesn't call the base.
        RemoveFreeNotification(other);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
    return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    // Unnamed components have an empty FName and would otherwise match.
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (name.compare(c->FName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    ValidateRename(component, QString(), component->FName);
    Insert(component);
    // A component added to an owner in design state takes on that state, together with the
    // components it owns.
    if (FComponentState.Contains(TComponentStateFlag::csDesigning))
        component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    ValidateRename(component, component->FName, QString());
    // Told before the removal, so the component is still in the list and still has its owner while
    // the others react.
    Notification(component, TOperation::opRemove);
    Remove(component);
}

void TComponent::Insert(TComponent* component)
{
    FComponents.push_back(component);
    component->FOwner = this;
}

void TComponent::Remove(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it != FComponents.end())
        FComponents.erase(it);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // Detaching first clears FOwner, so the child's destructor doesn't call RemoveComponent on
        // this object, and the list is already shorter when the child is freed.
        Remove(instance);
        delete instance;
    }
}

void TComponent::SetName(const QString& name)
{
    if (FName == name)
        return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("コンポーネント名に ''%1'' は使えません").arg(name));
    if (FOwner)
        FOwner->ValidateRename(this, FName, name);
    else
        ValidateRename(nullptr, FName, name);
    // Reached only when the checks have passed; a refused name leaves the old one in place.
    FName = name;
}

void TComponent::ValidateRename(TComponent* component, const QString& curName, const QString& newName)
{
    // A change of case only, such as "Edit1" to "EDIT1", skips the lookup, which would find the
    // component itself. An empty new name passes because FindComponent finds nothing for it.
    if (component && curName.compare(newName, Qt::CaseInsensitive) != 0 && component->FOwner == this
        && FindComponent(newName))
        throw EComponentError(QStringLiteral("コンポーネント名 %1 はすでに使われています").arg(newName));
}

bool TComponent::IsValidIdent(const QString& name)
{
    // ASCII letters and the underscore only, digits not in first place: "Edit1" passes, "1Edit"
    // and names with Japanese letters fail.
    auto alpha = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (name.isEmpty() || !alpha(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](QChar c) { return alpha(c) || (c >= u'0' && c <= u'9'); });
}

void TComponent::SetDesigning(bool designing, bool setChildren)
{
    if (designing)
        FComponentState.Include(TComponentStateFlag::csDesigning);
    else
        FComponentState.Exclude(TComponentStateFlag::csDesigning);
    if (setChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(designing, true);
}

void TComponent::FreeNotification(TComponent* component)
{
    // Components of the same owner need no link, since the owner's Notification reaches both when
    // one is removed.
    if (!FOwner || component->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(component);
            // Makes the link mutual. The other component calls back once, finds itself already
            // listed here, and the recursion ends.
            component->FreeNotification(this);
        }
    }
    FComponentState.Include(TComponentStateFlag::csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    // Each side drops only its own entry, and a missing entry is ignored, so this may be called
    // again for a pair already unlinked.
    RemoveNotification(component);
    component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
    if (it != FFreeNotifies.end())
        FFreeNotifies.erase(it);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component)
        RemoveFreeNotification(component);
    // An owned component may free others while it is told; the index is clamped after each call.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        FComponents[static_cast<size_t>(i)]->Notification(component, operation);
        // With five components, if the call at 4 leaves two, i becomes 2 and the loop goes on at
        // 1, the last valid position.
        i = std::min(i, ComponentCount());
    }
}

void TComponent::Loading()
{
    FComponentState.Include(TComponentStateFlag::csLoading);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(TComponentStateFlag::csLoading);
}

void TComponent::Destroying()
{
    // Stops a second walk through the subtree when an owned component, marked earlier by its
    // owner, reaches its own destructor.
    if (FComponentState.Contains(TComponentStateFlag::csDestroying))
        return;
    FComponentState.Include(TComponentStateFlag::csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*)
{
}

TComponent* TComponent::GetChildOwner()
{
    return nullptr;
}

TComponent* TComponent::GetChildParent()
{
    return this;
}

QString TComponent::GetNamePath() const
{
    return FName;
}

} // namespace vcl
