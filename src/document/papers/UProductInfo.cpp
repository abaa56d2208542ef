/*
 * Implements a product record: its published properties, its copying and its streaming.
 * TProductInfo owns the collection of items, and its constructor fills that collection with
 * captioned default fields. The items are streamed as a published property, while the GUID goes
 * through a pair of binary routines that must agree on one byte layout. Assigning one record to
 * another takes over both the items and the GUID.
 */
#include "document/papers/UProductInfo.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <QtEndian>

#include <cstring>
#include <iterator>

namespace {

// The position in this table is the item's index, and the table's length is the least number of
// items SetDefaultFieldNames leaves.
const char* const DefaultFieldNames[] = {
    "メインタイトル", "サブタイトル", "担当者", "コピーライト", "バージョン",
    "日付", "自由項目1", "自由項目2", "自由項目3", "自由項目4",
};

} // namespace

// ---- TProductItem ----

const vcl::TClassInfo& TProductItem::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TProductItem>, QStringLiteral("TProductItem"), [](auto& p) {
        p.template Object<vcl::TStrings>(QStringLiteral("Info"), &TProductItem::Info, &TProductItem::SetInfo);
        p.String(QStringLiteral("FieldName"), &TProductItem::FieldName, &TProductItem::SetFieldName);
    });
    return info;
}

void TProductItem::SetInfo(const vcl::TStrings* value)
{
    FInfo.Assign(value);
}

void TProductItem::Assign(const vcl::TPersistent* source)
{
    // A null source, or one of another class, fails the cast and is left to the base class.
    const auto* other = dynamic_cast<const TProductItem*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    SetInfo(other->Info());
    SetFieldName(other->FieldName());
}

// ---- TProductItemCollection ----

VCL_DEFINE_CLASS(TProductItemCollection, "TProductItemCollection")

TProductItemCollection::TProductItemCollection(vcl::TPersistent* owner)
    : vcl::TCollection(TProductItem::StaticClassInfo(), owner)
{
}

// ---- TProductInfo ----

const vcl::TClassInfo& TProductInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TProductInfo>, QStringLiteral("TProductInfo"), [](auto& p) {
        p.template Object<TProductItemCollection>(QStringLiteral("Items"), &TProductInfo::Items,
                                                  &TProductInfo::SetItems);
    });
    return info;
}

TProductInfo::TProductInfo(vcl::TComponent* owner)
    : vcl::TComponent(owner), FItems(std::make_unique<TProductItemCollection>(this)), FGUID(vcl::NewGuid())
{
    SetDefaultFieldNames();
}

TProductInfo::~TProductInfo() = default;

void TProductInfo::SetDefaultFieldNames()
{
    const int defaultCount = static_cast<int>(std::size(DefaultFieldNames));
    // Items are only added: a record with 3 items gets 7 more, and one with 12 keeps them all, the
    // last two untouched by the loop below.
    while (FItems->Count() < defaultCount)
        FItems->Add();
    for (int i = 0; i < defaultCount; ++i) {
        TProductItem* item = FItems->GetItem(i);
        if (item->FieldName().isEmpty())
            item->SetFieldName(QString::fromUtf8(DefaultFieldNames[i]));
    }
}

void TProductInfo::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TProductInfo*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Without this check the collection would be assigned from itself.
    if (other == this)
        return;
    SetItems(other->Items());
    SetGUID(other->GUID());
}

void TProductInfo::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    // The GUID is not a published property, so it is defined by hand; the final true says there is
    // data to write, so it is stored every time.
    filer.DefineBinaryProperty(
        QStringLiteral("GUID"), [this](vcl::TStream& s) { ReadGUID(s); }, [this](vcl::TStream& s) { WriteGUID(s); },
        true);
}

// The GUID's bytes as the platform keeps it in memory: the first three fields little-endian.
void TProductInfo::ReadGUID(vcl::TStream& stream)
{
    uint8_t bytes[16];
    // Reading into a local buffer leaves FGUID unchanged if the read throws.
    stream.ReadBuffer(bytes, sizeof(bytes));
    FGUID.D1 = qFromLittleEndian<uint32_t>(bytes);
    FGUID.D2 = qFromLittleEndian<uint16_t>(bytes + 4);
    FGUID.D3 = qFromLittleEndian<uint16_t>(bytes + 6);
    std::memcpy(FGUID.D4, bytes + 8, 8);
}

void TProductInfo::WriteGUID(vcl::TStream& stream) const
{
    uint8_t bytes[16];
    // The offsets must mirror ReadGUID. A D1 of 0x12345678 is written as 78 56 34 12; D4 is a
    // plain byte array with no byte order to convert.
    qToLittleEndian(FGUID.D1, bytes);
    qToLittleEndian(FGUID.D2, bytes + 4);
    qToLittleEndian(FGUID.D3, bytes + 6);
    std::memcpy(bytes + 8, FGUID.D4, 8);
    stream.WriteBuffer(bytes, sizeof(bytes));
}
