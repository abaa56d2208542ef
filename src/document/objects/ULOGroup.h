#pragma once
// TDOGroup: the layout object binding several layout objects, so that they are
// selected, moved, resized and painted as one. The members are the draw objects the
// group owns, in component order (the first bottom-most); they have no parent control,
// keep their own logical coordinates on the face and are painted by the group. The
// group has no geometry of its own: its bounds are the union of its members' bounds.
// It neither blends nor turns as a whole.

#include "document/draw/UDOInterfaces.h"
#include "document/draw/ULabelObject.h"

class TDOList;

class TDOGroup : public TLabelObject, public IDOEncloseBounds, public IDOBounds, public IDOOutline {
    VCL_CLASS(TDOGroup, TLabelObject)

    explicit TDOGroup(vcl::TComponent* owner);

    // The enclose-bounds, bounds and outline capabilities.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // The draw object's copy; from another group, the members are replaced by copies
    // of its members, in its order.
    void Assign(const vcl::TPersistent* source) override;

    // The owned draw objects, first to last.
    void GetMembers(TDOList& list) const;
    // A copy owned by the group of every listed object, from the last entry to the
    // first: given the site's list (topmost first), the bottom-most becomes the first
    // member. The listed objects are untouched.
    void AddObjects(const TDOList& list);
    // A copy of every member, first to last, put on the group's site, selected and
    // recorded as an addition in the undo history. The group itself stays.
    void Ungroup();
    // Every member that answers the outline capability draws its outline.
    void DrawMemberOutlines(vcl::TCanvas& canvas);

    // Whether any member is hit.
    bool HitTest(const vcl::TPoint& logPoint) override;
    // The union of the members' enclosing bounds; Rect stays as passed without members.
    void GetEncloseBounds(vcl::TRect& rect) override;
    void MoveBy(int dx, int dy) override;
    // Maps the members from the enclosing bounds onto Width x Height at their top-left.
    // Raises EInvalidOperation when the group owns a component that is no draw object.
    void SetEncloseSize(int width, int height) override;

    int GetLeft() override { return EncloseBounds().Left; }
    int GetTop() override { return EncloseBounds().Top; }
    int GetWidth() override;
    int GetHeight() override;
    void SetLeft(int value) override { MoveBy(value - GetLeft(), 0); }
    void SetTop(int value) override { MoveBy(0, value - GetTop()); }
    void SetWidth(int value) override { SetEncloseSize(value, GetHeight()); }
    void SetHeight(int value) override { SetEncloseSize(GetWidth(), value); }
    bool KeepAspect() override { return false; }

    void DrawTo(vcl::TCanvas& canvas) override { TLabelObject::DrawTo(canvas); }
    void DrawOutline(vcl::TCanvas& canvas) override { DrawMemberOutlines(canvas); }

    // Members are written as the group's children and read back owned by it, without parent.
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;
    vcl::TComponent* GetChildOwner() override { return this; }
    vcl::TComponent* GetChildParent() override { return nullptr; }

protected:
    // Each member, first to last, draws itself onto the drawing canvas.
    void Paint() override;

private:
    // The enclosing bounds, empty without members.
    vcl::TRect EncloseBounds();
    void Changed();
};
