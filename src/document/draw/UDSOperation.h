#pragma once
// TDSOperation: the collect-filter-apply machinery of the draw-site actions, run by a
// call from code instead of a menu or key: Execute collects the site's objects, checks
// their count and hands each to OnEachObject, recorded for undo by ActionType in one
// undo group captioned ActionString.

#include "document/draw/UDSAction.h"

#include "platform/core/Component.h"

enum class TDSOActionType { atNone, atDelete, atAdd, atChange };
const vcl::TEnumInfo& DSOActionTypeTypeInfo();

using TDSOEachObjectEvent = std::function<void(vcl::TObject* sender, TDrawObject* target)>;

class TDSOperation : public vcl::TComponent, public TDrawSiteObjectPicker {
    VCL_CLASS(TDSOperation, vcl::TComponent)

    // History is the program's undo history.
    explicit TDSOperation(vcl::TComponent* owner);

    // The site's objects, then OnMakeList.
    void MakeList(TDrawSite* site);
    // MakeList, then whether the count fits.
    bool CanExecute(TDrawSite* site);
    // Nothing without OnExecute and OnEachObject, or when the count does not fit; else
    // inside the undo group of ActionString, OnExecute, then OnEachObject for each
    // listed object through the recording step of ActionType.
    void Execute(TDrawSite* site);

    TDSOActionType ActionType() const { return FActionType; }
    void SetActionType(TDSOActionType value) { FActionType = value; }
    TActionList* History() const { return FHistory; }
    void SetHistory(TActionList* value) { FHistory = value; }

    vcl::TNotifyEvent OnExecute;
    vcl::TNotifyEvent OnMakeList;
    TDSOEachObjectEvent OnEachObject;

private:
    TActionList* FHistory;
    TDSOActionType FActionType = TDSOActionType::atNone;
};
