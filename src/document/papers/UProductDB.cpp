/*
 * Keeps product records as component streams in a temporary working storage and finds a record by
 * reading the entries in turn until the GUID matches. Load replaces the empty storage of the
 * constructor, edits go to the working storage and set FModified, and Save writes the whole
 * storage to the file. One shared instance is created and freed through a count of its users.
 */
#include "document/papers/UProductDB.h"

#include "foundation/UAppFrame.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QFileInfo>

#include <iterator>

TProductDB* ProductDB = nullptr;

namespace {

// Calls of InitializeProductDB not yet matched by FinalizeProductDB.
int ProductDBUsers = 0;

const char* const CreatorFieldNames[] = {
    "会社名", "部署名", "TEL", "FAX", "郵便番号", "住所1", "住所2", "ホームページ", "自由項目1", "自由項目2", "自由項目3",
};

// A new record whose fields are those of the creator's data.
std::unique_ptr<TProductInfo> NewCreatorInfo()
{
    auto info = std::make_unique<TProductInfo>(nullptr);
    TProductItemCollection& items = *info->Items();
    const int count = static_cast<int>(std::size(CreatorFieldNames));
    // A new record may already hold items, so the list is only filled up to the eleven names
    // above; the item order is the order of the names.
    while (items.Count() < count)
        items.Add();
    for (int i = 0; i < count; ++i)
        items.GetItem(i)->SetFieldName(QString::fromUtf8(CreatorFieldNames[i]));
    return info;
}

} // namespace

VCL_DEFINE_CLASS(TProductDB, "TProductDB")

TProductDB::TProductDB(vcl::TComponent* owner, const QString& fileName)
    : vcl::TComponent(owner), FStorage(std::make_unique<TTemporaryStorage>()), FFileName(fileName)
{
    OpenNameList();
}

TProductDB::~TProductDB()
{
    // The list's stream lies in the working storage.
    FNameList.reset();
}

void TProductDB::OpenNameList()
{
    FNameList = std::make_unique<TDocStreamList>(*FStorage, QStringLiteral("Infos\\NameList"));
}

void TProductDB::Load()
{
    // The expanded name replaces the macro text, so Save later writes to the same path.
    FFileName = ExpandMacroString(FFileName);
    const bool exists = QFileInfo::exists(vcl::ToNativePath(FFileName));
    // The new storage is filled before the old one is given up, so a load that throws leaves the
    // present records in place.
    auto storage = std::make_unique<TTemporaryStorage>();
    if (exists)
        storage->LoadFromFile(FFileName);
    FNameList.reset();
    FStorage = std::move(storage);
    OpenNameList();
    if (!exists) {
        WriteInfo(*NewCreatorInfo());
        WriteInfo(*NewCreatorInfo());
        // The two creator records take entries 0 and 1, and three passes fill 2 to 4. Each pass
        // must append, which needs a record whose GUID no entry bears yet; a repeated GUID would
        // overwrite an entry and the count would not grow.
        while (GetInfoCount() < FirstProductEntry) {
            TProductInfo reserved(nullptr);
            WriteInfo(reserved);
        }
    }
    // The WriteInfo calls above have set the flag, though the user has changed nothing.
    FModified = false;
}

void TProductDB::Save()
{
    FStorage->SaveToFile(FFileName);
    // Cleared only after the file is written, so a save that throws leaves the database modified.
    FModified = false;
}

int TProductDB::GetInfoCount() const
{
    return FNameList->Count();
}

std::unique_ptr<TDocStream> TProductDB::OpenInfoStream(int index, bool forWrite)
{
    if (index == -1)
        index = FNameList->AddNew();
    return FNameList->OpenStream(index, forWrite ? vcl::fmCreate : vcl::fmOpenRead);
}

void TProductDB::ReadInfo(int index, TProductInfo& info)
{
    const std::unique_ptr<TDocStream> stream = OpenInfoStream(index, false);
    vcl::ReadComponentRes(*stream, info);
    info.SetDefaultFieldNames();
}

int TProductDB::IndexOfInfo(const TProductInfo& info)
{
    // One object serves for all entries, since each read replaces its GUID. A search costs one
    // stream read per entry up to the match.
    TProductInfo stored(nullptr);
    for (int i = 0; i < GetInfoCount(); ++i) {
        ReadInfo(i, stored);
        if (stored.GUID() == info.GUID())
            return i;
    }
    return -1;
}

int TProductDB::IndexOfProduct(const TProductInfo& info)
{
    const int index = IndexOfInfo(info);
    // Entry 7 is product 2; entries 0 to 4 and a failed search both give -1.
    return index >= FirstProductEntry ? index - FirstProductEntry : -1;
}

void TProductDB::WriteInfo(TProductInfo& info)
{
    // The -1 of a failed search passes straight on to OpenInfoStream, which takes it as the order
    // to append an entry.
    const std::unique_ptr<TDocStream> stream = OpenInfoStream(IndexOfInfo(info), true);
    vcl::WriteComponentRes(*stream, QStringLiteral("PRODUCTINFO"), info);
    FModified = true;
}

void TProductDB::DeleteInfo(const TProductInfo& info)
{
    const int index = IndexOfInfo(info);
    if (index < 0)
        return;
    FNameList->DeleteStream(index);
    FModified = true;
}

void InitializeProductDB()
{
    // Only the first call creates the database, and it does not load it; that is left to the
    // caller.
    if (ProductDBUsers++ > 0)
        return;
    ProductDB = new TProductDB(nullptr, QStringLiteral("$(ProductDB)"));
}

void FinalizeProductDB()
{
    // A call without a matching InitializeProductDB does nothing and keeps the count from going
    // below zero.
    if (ProductDBUsers == 0 || --ProductDBUsers > 0)
        return;
    // Ownership passes to a local and the global is cleared before saving, so the database is
    // freed and ProductDB is null even if Save throws.
    const std::unique_ptr<TProductDB> database(ProductDB);
    ProductDB = nullptr;
    if (database->Modified())
        database->Save();
}
