#pragma once
// TCollection and TCollectionItem: an owned, ordered list of persistent items of
// one item class, streamed as a collection value (each item with its own
// published properties).

#include "platform/core/Persistent.h"

#include <vector>

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
    VCL_CLASS(TCollectionItem, TPersistent)

    // Item classes are created by their collection's Add, by default construction;
    // the collection then takes the item in.
    TCollectionItem() = default;
    explicit TCollectionItem(TCollection* collection);
    // Leaves the collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Leaves the current collection and joins the end of Collection (when not null).
    void SetCollection(TCollection* collection);
    // A number unique within the collection, given when the item joined it.
    int ID() const { return FID; }
    // The position in the collection, -1 outside one.
    int Index() const;
    // Moves the item within its collection.
    void SetIndex(int index);
    // The name designers show; the class name unless a descendant says otherwise.
    virtual QString DisplayName() const;
    virtual void SetDisplayName(const QString& name);
    // The collection's path followed by "[index]".
    QString GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with AllItems, the whole collection) changed.
    void Changed(bool allItems);
    TPersistent* GetOwner() const override;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    VCL_CLASS(TCollection, TPersistent)

    // ItemClass must descend from TCollectionItem and be creatable (EInvalidOperation
    // otherwise). Owner is the object that publishes the collection, or null.
    explicit TCollection(const TClassInfo& itemClass, TPersistent* owner = nullptr);
    // Frees the items.
    ~TCollection() override;

    const TClassInfo& ItemClass() const { return FItemClass; }
    TPersistent* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError "リストのインデックスが範囲を超えています (Index)" when out of range.
    TCollectionItem* Items(int index) const;
    // Assigns Value to the item at Index.
    void SetItems(int index, const TCollectionItem* value);

    // A new item of the item class at the end, or at Index.
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    // Frees the item at Index.
    void Delete(int index);
    // Frees every item.
    void Clear();
    // The item whose ID is ID, or null.
    TCollectionItem* FindItemID(int id) const;

    // Nested brackets around a series of changes; the outermost EndUpdate reports one change.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // From another TCollection: copies of its items, each assigned from the original.
    void Assign(const TPersistent* source) override;
    // The owner's path, a dot and the name of the owner's property that holds the
    // collection; the class name when either is unknown.
    QString GetNamePath() const override;

protected:
    // Runs after a change outside BeginUpdate/EndUpdate: Item is the changed item,
    // null when the collection as a whole changed. Does nothing here.
    virtual void Update(TCollectionItem* item);
    void Changed();
    TPersistent* GetOwner() const override { return FOwner; }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void ItemChanged(TCollectionItem* item);

    const TClassInfo& FItemClass;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

} // namespace vcl
