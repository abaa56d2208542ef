#pragma once
// Purposes: what a face is meant for (a disc, a case cover, a case tray, a square
// memory-card label). A purpose list holds the purposes known to a paper or to the
// paper database; the one global purpose validator translates obsolete purpose
// identifiers and drops obsolete entries from every list that is assigned, merged or
// loaded.

#include "document/faces/UFaceInfo.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <memory>

namespace vcl {
class TStream;
class TStrings;
}

class TPurposeInfo : public vcl::TCollectionItem {
    VCL_CLASS(TPurposeInfo, vcl::TCollectionItem)

    using TCollectionItem::TCollectionItem;

    void Assign(const vcl::TPersistent* source) override;

    // The identifier, compared without regard to case.
    const QString& ID() const { return FID; }
    void SetID(const QString& id) { FID = id; }
    // The text shown in lists.
    QString DisplayName() const override { return FDisplayName; }
    void SetDisplayName(const QString& name) override;
    // The face shapes for which the purpose is offered.
    TFaceShapes ShapeMask() const { return FShapeMask; }
    void SetShapeMask(TFaceShapes mask) { FShapeMask = mask; }

private:
    QString FID;
    QString FDisplayName;
    TFaceShapes FShapeMask;
};

class TPurposeList : public vcl::TCollection {
    VCL_CLASS(TPurposeList, vcl::TCollection)

    explicit TPurposeList(vcl::TPersistent* owner = nullptr);

    TPurposeInfo* GetItem(int index) const { return static_cast<TPurposeInfo*>(Items(index)); }
    // The index of the last item whose ID equals ID without regard to case, -1 when none.
    int IndexOfID(const QString& id) const;
    // Appends a copy of Item unless an item of its ID exists; true when appended.
    bool AddPurpose(const TPurposeInfo& item);
    // AddPurpose for every item of List, then Validate; true when one was appended.
    bool AddPurposes(const TPurposeList& list);
    // The collection copy, then Validate.
    void Assign(const vcl::TPersistent* source) override;
    // Lets the global validator drop obsolete items (nothing without one).
    void Validate();
    // Appends every item's display name.
    void GetDisplayNames(vcl::TStrings& strings) const;
    // Replaces the items with the default purposes.
    void SetDefaults();

    // A bare component stream of a purpose-list streamer holding this list.
    void SaveToStream(vcl::TStream& stream);
    // Replaces the items with those of such a stream, then Validate. A failed read
    // leaves the list as it was.
    void LoadFromStream(vcl::TStream& stream);
};

// Carries a purpose list through a component stream: its one published property
// List is the list it is bound to, or a list of its own.
class TPLStreamer : public vcl::TComponent {
    VCL_CLASS(TPLStreamer, vcl::TComponent)

    explicit TPLStreamer(vcl::TComponent* owner, TPurposeList* list = nullptr);
    ~TPLStreamer() override;

    TPurposeList* List() const { return FList; }
    void SetList(TPurposeList* list) { FList->Assign(list); }

private:
    std::unique_ptr<TPurposeList> FOwnList;
    TPurposeList* FList;
};

// The program's rules for obsolete purposes, installed once as the global validator.
class TPurposeValidator {
public:
    virtual ~TPurposeValidator() = default;

    virtual bool IsObsolete(const QString& id) = 0;
    // Result := the current identifier for ID.
    virtual void TranslateID(const QString& id, QString& result) = 0;
    // Removes the obsolete items of List.
    virtual void ValidateList(TPurposeList& list) = 0;

    // Installs the global validator (null removes it); the caller keeps ownership.
    static void SetValidator(TPurposeValidator* validator);
    static TPurposeValidator* GetValidator();
};

// ID after the global validator's translation; unchanged without a validator.
QString TranslatePurposeID(const QString& id);
