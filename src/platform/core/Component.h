#pragma once
// TComponent: named, owned objects. A component frees the components it owns,
// tells components that asked for it when it is freed, and carries the loading
// and destroying states that streams and forms rely on.

#include "platform/core/Persistent.h"
#include "platform/core/Set.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

enum class TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

enum class TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
    VCL_CLASS(TComponent, TPersistent)

    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    // The position of this component in its owner's list, -1 without owner.
    int ComponentIndex() const;
    // The owned component of that name (case-insensitive); none for an empty name.
    TComponent* FindComponent(QStringView name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last first.
    void DestroyComponents();

    const QString& Name() const { return FName; }
    // Fails with EComponentError for a name that is not an identifier or that
    // another component of the same owner already has.
    virtual void SetName(const QString& name);
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t tag) { FTag = tag; }

    TComponentState ComponentState() const { return FComponentState; }
    void SetDesigning(bool designing, bool setChildren = true);

    // Component is told (Notification opRemove) when this component is freed, and vice versa.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Streaming hooks.
    void Loading();
    virtual void Loaded();
    void Destroying();
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner();
    virtual TComponent* GetChildParent();
    // The visual parent of a component read from a stream (controls have one); none by default.
    virtual void SetParentComponent(TComponent*) {}
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }

    QString GetNamePath() const override;
    static bool IsValidIdent(const QString& name);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void ValidateRename(TComponent* component, const QString& curName, const QString& newName);
    TPersistent* GetOwner() const override { return FOwner; }
    void SetComponentState(TComponentState state) { FComponentState = state; }

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveNotification(TComponent* component);

    TComponent* FOwner = nullptr;
    QString FName;
    int32_t FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
};

} // namespace vcl
