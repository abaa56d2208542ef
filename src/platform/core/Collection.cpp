/*
 * Keeps items and their collection linked in both directions. Membership changes go through the
 * item's SetCollection, which calls RemoveItem and InsertItem, so freeing an item also takes it
 * out of FItems. Add, Insert, Delete, Clear and Assign build on that. Changes end in Update, which
 * runs only while FUpdateCount is zero; BeginUpdate and EndUpdate hold it back and fold a series
 * into one report.
 */
#include "platform/core/Collection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TCollectionItem, "TCollectionItem")
VCL_DEFINE_CLASS(TCollection, "TCollection")

namespace {

[[noreturn]] void IndexError(int index)
{
    throw EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

} // namespace

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (FCollection == collection)
        return;
    // Leaving comes first: RemoveItem clears FCollection, so in the reverse order it would wipe
    // out the link InsertItem had just set.
    if (FCollection)
        FCollection->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    if (current < 0 || current == index)
        return;
    auto& items = FCollection->FItems;
    if (index < 0 || index >= static_cast<int>(items.size()))
        IndexError(index);
    // The index is the final position, counted after the item is taken out: in A B C D, moving A
    // to 2 gives B C D, then B C A D.
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

QString TCollectionItem::DisplayName() const
{
    return ClassName();
}

void TCollectionItem::SetDisplayName(const QString&)
{
    Changed(false);
}

QString TCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return ClassName();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool allItems)
{
    if (FCollection)
        FCollection->ItemChanged(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FCollection;
}

TCollection::TCollection(const TClassInfo& itemClass, TPersistent* owner) : FItemClass(itemClass), FOwner(owner)
{
    // Add casts new instances to TCollectionItem without a check, so unsuitable classes must be
    // refused here.
    if (!itemClass.InheritsFrom(TCollectionItem::StaticClassInfo()) || !itemClass.CanCreate())
        throw EInvalidOperation(QStringLiteral("%1 はコレクションの項目になれません").arg(itemClass.ClassName()));
}

TCollection::~TCollection()
{
    // Clear's own bracket then counts 1, 2, 1 and never reaches zero, so no Update runs during
    // destruction.
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
    return FItems[static_cast<size_t>(index)];
}

void TCollection::SetItems(int index, const TCollectionItem* value)
{
    Items(index)->Assign(value);
}

TCollectionItem* TCollection::Add()
{
    auto* item = static_cast<TCollectionItem*>(FItemClass.CreateInstance());
    item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    // Count() itself is allowed: after Add that is the last position and SetIndex has nothing to
    // move. Checking before Add means a bad index leaves no new item behind.
    if (index < 0 || index > Count())
        IndexError(index);
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    delete Items(index);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    // Each delete shortens FItems through the item's destructor and RemoveItem, which is what ends
    // the loop.
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    if (--FUpdateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The outer bracket keeps Clear's EndUpdate from reporting, so emptying and refilling count as
    // one change.
    BeginUpdate();
    const TScopeExit endUpdate([this] { EndUpdate(); });
    Clear();
    for (const TCollectionItem* item : other->FItems)
        Add()->Assign(item);
}

QString TCollection::GetNamePath() const
{
    if (!FOwner)
        return ClassName();
    const QString ownerPath = FOwner->GetNamePath();
    if (ownerPath.isEmpty())
        return ClassName();
    // A collection doesn't store its property name, so it looks for the owner's object property
    // whose getter returns it. With owner path "Grid1" and property "Columns" this gives
    // "Grid1.Columns", and its third item "Grid1.Columns[2]".
    for (const TPropInfo* p : FOwner->ClassType().Properties())
        if (p->Kind == TPropKind::Object && p->GetObj && p->GetObj(*FOwner) == this)
            return ownerPath + QLatin1Char('.') + p->Name;
    return ClassName();
}

void TCollection::Update(TCollectionItem*)
{
}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    FItems.push_back(item);
    item->FCollection = this;
    // IDs are not reused, even after Clear: after items 0, 1 and 2 the next one gets 3. An item
    // that joins another collection gets a new ID there.
    item->FID = FNextID++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // The item must be in FItems, as erasing at end() is undefined; SetCollection ensures it by
    // calling only the item's current collection.
    FItems.erase(std::find(FItems.begin(), FItems.end(), item));
    item->FCollection = nullptr;
    Changed();
}

void TCollection::ItemChanged(TCollectionItem* item)
{
    if (FUpdateCount == 0)
        Update(item);
}

} // namespace vcl
