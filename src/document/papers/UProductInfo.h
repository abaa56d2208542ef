#pragma once
// A product record: named text fields that label designs reuse (the product's titles,
// person in charge, version, ... or the creator's company data), identified by a GUID.
// TProductInfo is a component so that it travels as a component stream: its Items
// collection, then the binary property "GUID" (the 16 bytes, raw).

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Guid.h"
#include "platform/core/StringList.h"

#include <memory>

class TProductItem : public vcl::TCollectionItem {
    VCL_CLASS(TProductItem, vcl::TCollectionItem)

    using vcl::TCollectionItem::TCollectionItem;

    // The field's text, one or more lines; setting it copies the lines.
    vcl::TStrings* Info() const { return const_cast<vcl::TStringList*>(&FInfo); }
    void SetInfo(const vcl::TStrings* value);
    // The field's caption.
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& value) { FFieldName = value; }

    // From another TProductItem: the lines and the field name.
    void Assign(const vcl::TPersistent* source) override;

private:
    vcl::TStringList FInfo;
    QString FFieldName;
};

class TProductItemCollection : public vcl::TCollection {
    VCL_CLASS(TProductItemCollection, vcl::TCollection)

    explicit TProductItemCollection(vcl::TPersistent* owner = nullptr);

    TProductItem* GetItem(int index) const { return static_cast<TProductItem*>(Items(index)); }
    void SetItem(int index, const TProductItem* value) { SetItems(index, value); }
};

class TProductInfo : public vcl::TComponent {
    VCL_CLASS(TProductInfo, vcl::TComponent)

    // A new record: a fresh GUID and the default product fields.
    explicit TProductInfo(vcl::TComponent* owner);
    ~TProductInfo() override;

    TProductItemCollection* Items() const { return FItems.get(); }
    void SetItems(const TProductItemCollection* value) { FItems->Assign(value); }
    const vcl::TGUID& GUID() const { return FGUID; }
    void SetGUID(const vcl::TGUID& value) { FGUID = value; }

    // Extends the items to at least ten and gives each of items 0..9 whose field name is
    // empty the default product field name of its place.
    void SetDefaultFieldNames();

    // From another TProductInfo: the items and the GUID (so both are the same record).
    void Assign(const vcl::TPersistent* source) override;
    void DefineProperties(vcl::TFiler& filer) override;

private:
    void ReadGUID(vcl::TStream& stream);
    void WriteGUID(vcl::TStream& stream) const;

    std::unique_ptr<TProductItemCollection> FItems;
    vcl::TGUID FGUID;
};
