#pragma once
// Designers: whatever depends on the class of a draw object (creating an object of a
// named kind, its property editing, its grab handles, its drag ghosts) is done by a
// designer. All designers live in the one registry DesignerList, which asks them the
// most recently registered first until one handles the request; so a designer
// registered later takes precedence for the same object.

#include "platform/core/Interface.h"

#include <QString>

#include <vector>

class TDrawObject;
class TDrawSite;

class IDODesigner : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{CF484154-74BF-11D1-A181-0060976E9510}");
    virtual bool CreateObject(TDrawSite* site, const QString& kindName) = 0;
    virtual bool EditObject(TDrawObject* obj, bool& canceled) = 0;
    virtual bool CreatePivots(TDrawObject* obj) = 0;
    virtual bool CreateGhost(TDrawObject* obj, int pivotIndex) = 0;
    virtual TDrawObject* NewObject(const QString& kindName) = 0;
};

// A designer starts with one reference, which the registry takes over. Each operation
// answers here that it did not handle the request.
class TDODesigner : public vcl::TInterfacedObject, public IDODesigner {
    VCL_CLASS(TDODesigner, vcl::TInterfacedObject)

    TDODesigner();

    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // Creates a new object of the named kind and inserts it on the site.
    bool CreateObject(TDrawSite* site, const QString& kindName) override;
    // A new object of the class for the kind, placed nowhere; null: not handled.
    TDrawObject* NewObject(const QString& kindName) override;
    // Opens the object's property editing; Canceled tells whether the user cancelled.
    bool EditObject(TDrawObject* obj, bool& canceled) override;
    // Creates the object's grab handles on its site.
    bool CreatePivots(TDrawObject* obj) override;
    // Creates the drag ghost of a drag on handle PivotIndex (-1: the body or several objects).
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override;
};

class TDODesignerList : public vcl::TObject {
public:
    TDODesignerList() = default;
    // Releases every designer, oldest first.
    ~TDODesignerList() override;

    int Count() const { return static_cast<int>(FDesigners.size()); }
    // Appends; the registry keeps the reference the designer was created with.
    void RegisterDesigner(TDODesigner* designer);

    bool CreateObject(TDrawSite* site, const QString& kindName);
    TDrawObject* NewObject(const QString& kindName);
    // True only when a designer took the object and the user did not cancel; when one
    // took it and the object lies on a draw site, the site rebuilds its handles.
    bool EditObject(TDrawObject* obj);
    bool CreatePivots(TDrawObject* obj);
    bool CreateGhost(TDrawObject* obj, int pivotIndex);

private:
    // The designer interfaces, newest first.
    std::vector<vcl::TIntf<IDODesigner>> NewestFirst() const;

    std::vector<TDODesigner*> FDesigners; // registration order
};

// The one registry, between InitializeDesignerList and FinalizeDesignerList.
extern TDODesignerList* DesignerList;

// Creates DesignerList; nested calls count, and the last FinalizeDesignerList frees it.
void InitializeDesignerList();
void FinalizeDesignerList();
