#pragma once
// Draw-site actions: editing commands on a draw site that forms put into their action
// lists. Each collects the objects it applies to from the site (MakeList: the selection
// or every object, topmost first, filtered by class), checks their count (CanExecute)
// and applies one step to each object (EachObject), recording undo steps by ActionType
// in one undo group captioned ActionString.
//
// TDrawSiteActionBase is the machinery; TDrawSiteAction lets a form define a command
// through its events. The standard commands are in UDSAStandard.h and UDSAEdit.h.

#include "document/draw/UAction.h"
#include "document/draw/UDOList.h"

#include "platform/ui/ActnList.h"

#include <QString>

#include <functional>

class TDrawSite;

// How each processed object is recorded for undo.
enum class TDSAUndoType { atNone, atDelete, atAdd, atChange, atLayer };
const vcl::TEnumInfo& DSAUndoTypeTypeInfo();

// The objects and the count rule that actions and operations share.
class TDrawSiteObjectPicker {
public:
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    bool SelectedOnly() const { return FSelectedOnly; }
    void SetSelectedOnly(bool value) { FSelectedOnly = value; }
    bool FromFront() const { return FFromFront; }
    void SetFromFront(bool value) { FFromFront = value; }
    const QString& TargetClassName() const { return FTargetClassName; }
    void SetTargetClassName(const QString& value) { FTargetClassName = value; }
    bool TargetClassOnly() const { return FTargetClassOnly; }
    void SetTargetClassOnly(bool value) { FTargetClassOnly = value; }
    const QString& ActionString() const { return FActionString; }
    void SetActionString(const QString& value) { FActionString = value; }

    // The collected objects; event handlers may edit the list.
    TDOList& ObjectList() { return FObjectList; }

protected:
    // Clears the list and collects the site's objects (the selected ones with
    // SelectedOnly), topmost first; a TargetClassName of a registered class removes the
    // objects of other classes, or with TargetClassOnly empties the list at the first one.
    void CollectObjects(TDrawSite* site);
    // Whether the count fits: exactly one with SelectedOnly and not MultiSelect, else at least one.
    bool CountFits() const;
    // The listed objects in processing order: first to last with FromFront, else last to first.
    std::vector<TDrawObject*> ProcessingOrder() const;
    // Removes every listed object for which Drop answers True.
    void RemoveObjects(const std::function<bool(TDrawObject*)>& drop);
    // Inside the undo group of ActionString in History (none when it is empty; closed
    // whatever happens): First, then (when it is set) Each for every listed object in
    // processing order. Type records each object: atDelete its deletion before Each,
    // atAdd its addition after it, atChange a change step around it (dropped when Each
    // raises), atLayer one z-order step around the whole walk. Without a History
    // nothing is recorded.
    void ProcessObjects(TDrawSite* site, TDSAUndoType type, TActionList* history, const std::function<void()>& first,
                        const std::function<void(TDrawObject*)>& each);

private:
    TDOList FObjectList;
    QString FTargetClassName;
    QString FActionString;
    bool FMultiSelect = true;
    bool FSelectedOnly = true;
    bool FFromFront = false;
    bool FTargetClassOnly = false;
};

class TDrawSiteActionBase : public vcl::TCustomAction, public TDrawSiteObjectPicker {
    VCL_CLASS(TDrawSiteActionBase, vcl::TCustomAction)

    explicit TDrawSiteActionBase(vcl::TComponent* owner);

    // A draw site.
    bool HandlesTarget(vcl::TObject* target) override;
    // Enabled := CanExecute of the site.
    void UpdateTarget(vcl::TObject* target) override;
    // When CanExecute: inside the undo group of ActionString (none when it is empty),
    // ExecuteFirst, then each listed object through the recording step of ActionType.
    void ExecuteTarget(vcl::TObject* target) override;

    TDSAUndoType ActionType() const { return FActionType; }
    void SetActionType(TDSAUndoType value) { FActionType = value; }

    virtual void MakeList(TDrawSite* site);
    // MakeList, then whether the count fits.
    virtual bool CanExecute(TDrawSite* site);
    virtual void ExecuteFirst(TDrawSite* /*site*/) {}
    virtual void EachObject(TDrawSite* /*site*/, TDrawObject* /*obj*/) {}

private:
    TDSAUndoType FActionType = TDSAUndoType::atNone;
};

using TDSAEachObjectEvent = std::function<void(vcl::TObject* sender, TDrawObject* target)>;

// A command defined by its form's handlers.
class TDrawSiteAction : public TDrawSiteActionBase {
    VCL_CLASS(TDrawSiteAction, TDrawSiteActionBase)

    using TDrawSiteActionBase::TDrawSiteActionBase;

    // Only when OnExecuteFirst or OnEachObject is assigned.
    void ExecuteTarget(vcl::TObject* target) override;
    // The inherited list, then OnMakeList.
    void MakeList(TDrawSite* site) override;
    void ExecuteFirst(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

    vcl::TNotifyEvent OnExecuteFirst;
    vcl::TNotifyEvent OnMakeList;
    TDSAEachObjectEvent OnEachObject;
};

// The published values of the draw-site actions, in their order.
template <class T>
void PublishDrawSiteActionValues(vcl::TPropertyBuilder<T>& p)
{
    p.String(QStringLiteral("Caption"), &T::Caption, &T::SetCaption);
    p.Boolean(QStringLiteral("Checked"), &T::Checked, &T::SetChecked).Default(0);
    p.Boolean(QStringLiteral("Enabled"), &T::Enabled, &T::SetEnabled).Default(1);
    p.Integer(QStringLiteral("HelpContext"), &T::HelpContext, &T::SetHelpContext).Default(0);
    p.String(QStringLiteral("Hint"), &T::Hint, &T::SetHint);
    p.Integer(QStringLiteral("ImageIndex"), &T::ImageIndex, &T::SetImageIndex).Default(-1);
    p.Integer(QStringLiteral("ShortCut"), &T::ShortCut, &T::SetShortCut).Default(0);
    p.Boolean(QStringLiteral("Visible"), &T::Visible, &T::SetVisible).Default(1);
    p.Boolean(QStringLiteral("MultiSelect"), &T::MultiSelect, &T::SetMultiSelect).Default(1);
    p.Boolean(QStringLiteral("SelectedOnly"), &T::SelectedOnly, &T::SetSelectedOnly).Default(1);
    p.Boolean(QStringLiteral("FromFront"), &T::FromFront, &T::SetFromFront).Default(0);
    p.String(QStringLiteral("TargetClassName"), &T::TargetClassName, &T::SetTargetClassName);
    p.Boolean(QStringLiteral("TargetClassOnly"), &T::TargetClassOnly, &T::SetTargetClassOnly).Default(0);
    p.Enumeration(QStringLiteral("ActionType"), DSAUndoTypeTypeInfo(), &T::ActionType, &T::SetActionType).Default(0);
    p.String(QStringLiteral("ActionString"), &T::ActionString, &T::SetActionString);
}
