// The product records and the product database: the database a missing file leaves,
// writing, reading and deleting records by GUID, the file written by Save and the save
// at finalisation, and the stored form of a record.

#include "document/papers/UProductDB.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The names a fresh product record gives its ten items, in item order. The tests compare whole
// lists, so a changed order or count fails them as well as a changed name.
const QStringList ProductFieldNames = {
    "メインタイトル", "サブタイトル", "担当者", "コピーライト", "バージョン",
    "日付", "自由項目1", "自由項目2", "自由項目3", "自由項目4",
};
// The creator records carry eleven items of their own, one more than a product record has.
const QStringList CreatorFieldNames = {
    "会社名", "部署名", "TEL", "FAX", "郵便番号", "住所1", "住所2", "ホームページ", "自由項目1", "自由項目2", "自由項目3",
};

// Walks the items by index, so the result keeps their order and holds an empty string for an item
// without a name.
QStringList FieldNames(const TProductInfo& info)
{
    QStringList names;
    for (int i = 0; i < info.Items()->Count(); ++i)
        names << info.Items()->GetItem(i)->FieldName();
    return names;
}

// An item without lines gives a null string, which compares equal to an empty first line. The item
// index must exist.
QString FirstLine(const TProductInfo& info, int item)
{
    const vcl::TStrings* lines = info.Items()->GetItem(item)->Info();
    return lines->Count() > 0 ? lines->Strings(0) : QString();
}

// Clears before adding, so the item holds exactly this one line however often it is set.
void SetFirstLine(TProductInfo& info, int item, const QString& text)
{
    vcl::TStrings* lines = info.Items()->GetItem(item)->Info();
    lines->Clear();
    lines->Add(text);
}

class ProductDBTest : public ::testing::Test {
protected:
    // A database on a file of the scratch folder, loaded.
    std::unique_ptr<TProductDB> Loaded() const
    {
        auto database = std::make_unique<TProductDB>(nullptr, FileName);
        database->Load();
        return database;
    }
    bool FileExists() const { return QFile::exists(vcl::ToNativePath(FileName)); }

    // Folder is declared before FileName because the initialiser of FileName asks it for a path.
    // Each test has its own fixture and so starts without a database file.
    QTemporaryDir Folder;
    const QString FileName = vcl::FromNativePath(Folder.filePath(QStringLiteral("products.cdb")));
};

TEST_F(ProductDBTest, AMissingFileGivesTheCreatorAndReservedRecordsAndWritesNothing)
{
    const auto database = Loaded();
    // The five entries are the two creator records and three reserved ones; none of them counts as
    // a product.
    EXPECT_EQ(database->GetInfoCount(), 5);
    EXPECT_EQ(database->GetProductCount(), 0);
    EXPECT_FALSE(database->Modified());
    EXPECT_FALSE(FileExists());

    TProductInfo japanese(nullptr), english(nullptr);
    database->ReadCreatorInfoJ(japanese);
    database->ReadCreatorInfoE(english);
    EXPECT_EQ(FieldNames(japanese), CreatorFieldNames);
    EXPECT_EQ(FieldNames(english), CreatorFieldNames);
    EXPECT_NE(japanese.GUID(), english.GUID());
    // ReadInfo gives the record passed in the GUID of the stored entry, which is how IndexOfInfo
    // finds the same entry again. IndexOfProduct answers -1 for it because a reserved entry is no
    // product.
    for (int entry = 2; entry < 5; ++entry) {
        TProductInfo reserved(nullptr);
        database->ReadInfo(entry, reserved);
        EXPECT_EQ(FieldNames(reserved), ProductFieldNames) << entry;
        EXPECT_EQ(database->IndexOfInfo(reserved), entry);
        EXPECT_EQ(database->IndexOfProduct(reserved), -1);
    }
    // Beyond the stored entries the name list refuses.
    TProductInfo none(nullptr);
    EXPECT_THROW(database->ReadProduct(0, none), vcl::EStringListError);
}

TEST_F(ProductDBTest, RecordsAreWrittenReplacedAndDeletedByTheirGUID)
{
    const auto database = Loaded();
    TProductInfo record(nullptr);
    SetFirstLine(record, 0, QStringLiteral("カレンダー"));
    database->WriteInfo(record);
    EXPECT_TRUE(database->Modified());
    // The second write finds the GUID already stored and replaces that entry, so the count stays
    // at 1.
    database->WriteInfo(record);
    EXPECT_EQ(database->GetProductCount(), 1);

    TProductInfo copy(nullptr);
    // Assign takes over the GUID too. Writing the copy therefore replaces the entry of the
    // original, and product 0 then shows the copy's text.
    copy.Assign(&record);
    EXPECT_EQ(copy.GUID(), record.GUID());
    SetFirstLine(copy, 0, QStringLiteral("年賀状"));
    database->WriteInfo(copy);
    TProductInfo other(nullptr);
    database->WriteInfo(other);
    ASSERT_EQ(database->GetProductCount(), 2);
    EXPECT_EQ(database->IndexOfProduct(record), 0);
    EXPECT_EQ(database->IndexOfProduct(other), 1);
    TProductInfo read(nullptr);
    database->ReadProduct(0, read);
    EXPECT_EQ(read.GUID(), record.GUID());
    EXPECT_EQ(FirstLine(read, 0), QStringLiteral("年賀状"));

    // Deleting closes the gap: the other record moves from product index 1 to 0, so an index taken
    // before a deletion no longer holds.
    database->DeleteInfo(record);
    EXPECT_EQ(database->GetProductCount(), 1);
    EXPECT_EQ(database->IndexOfProduct(record), -1);
    EXPECT_EQ(database->IndexOfProduct(other), 0);
}

TEST_F(ProductDBTest, SaveWritesTheFileThatLoadReadsBack)
{
    // Kept outside the block because the first database and its record are gone when the second
    // one loads; what is read then comes from the file.
    vcl::TGUID guid;
    {
        const auto database = Loaded();
        TProductInfo record(nullptr);
        guid = record.GUID();
        SetFirstLine(record, 2, QStringLiteral("山田"));
        // Item 3 loses its name, and the two calls of Add append items 10 and 11. Only item 11
        // gets a name, so an empty name is stored once inside the default range and once beyond
        // it.
        record.Items()->GetItem(3)->SetFieldName(QString());
        record.Items()->Add();
        record.Items()->Add();
        record.Items()->GetItem(11)->SetFieldName(QStringLiteral("備考"));
        record.Items()->GetItem(11)->Info()->Add(QStringLiteral("二行目"));
        database->WriteInfo(record);
        database->Save();
        EXPECT_FALSE(database->Modified());
    }
    const auto database = Loaded();
    EXPECT_FALSE(database->Modified());
    ASSERT_EQ(database->GetProductCount(), 1);
    TProductInfo read(nullptr);
    database->ReadProduct(0, read);
    EXPECT_EQ(read.GUID(), guid);
    EXPECT_EQ(FirstLine(read, 2), QStringLiteral("山田"));
    // All twelve items stay; only the empty names of items 0..9 get their defaults.
    QStringList expected = ProductFieldNames;
    // Item 3 comes back under its default name, while item 10, which has no default, stays
    // nameless.
    expected << QString() << QStringLiteral("備考");
    EXPECT_EQ(FieldNames(read), expected);
    EXPECT_EQ(FirstLine(read, 11), QStringLiteral("二行目"));
}

TEST_F(ProductDBTest, AStoredRecordWithoutItemsKeepsTheFieldsOfTheRecordReadInto)
{
    const auto database = Loaded();
    TProductInfo empty(nullptr);
    // With no items in the stored form the read replaces the GUID but leaves the names and lines
    // already in the record.
    empty.Items()->Clear();
    database->WriteInfo(empty);
    TProductInfo read(nullptr);
    SetFirstLine(read, 0, QStringLiteral("残る"));
    database->ReadProduct(0, read);
    EXPECT_EQ(read.GUID(), empty.GUID());
    EXPECT_EQ(FieldNames(read), ProductFieldNames);
    EXPECT_EQ(FirstLine(read, 0), QStringLiteral("残る"));
}

TEST_F(ProductDBTest, AnEntryThatHoldsNoRecordFailsTheRead)
{
    const auto database = Loaded();
    {
        // Index -1 opens a new entry, which the count below confirms. The 12 bytes are the text
        // without its terminating zero, and the block ends the stream's life before the entry is
        // read.
        const std::unique_ptr<TDocStream> stream = database->OpenInfoStream(-1, true);
        stream->WriteBuffer("not a record", 12);
    }
    ASSERT_EQ(database->GetProductCount(), 1);
    TProductInfo read(nullptr);
    EXPECT_THROW(database->ReadProduct(0, read), vcl::Exception);
}

TEST_F(ProductDBTest, TheGlobalDatabaseIsSavedAtFinalisationOnlyWhenModified)
{
    InitializeProductDB();
    ASSERT_NE(ProductDB, nullptr);
    EXPECT_EQ(ProductDB->FileName(), QStringLiteral("$(ProductDB)"));
    // The name is changed before Load so that both the loading and the save at finalisation work
    // on the scratch file.
    ProductDB->SetFileName(FileName);
    ProductDB->Load();
    FinalizeProductDB();
    EXPECT_EQ(ProductDB, nullptr);
    EXPECT_FALSE(FileExists());

    InitializeProductDB();
    InitializeProductDB(); // nested: the inner finalisation keeps the database
    ProductDB->SetFileName(FileName);
    ProductDB->Load();
    TProductInfo record(nullptr);
    ProductDB->WriteInfo(record);
    FinalizeProductDB();
    ASSERT_NE(ProductDB, nullptr);
    EXPECT_FALSE(FileExists());
    FinalizeProductDB();
    EXPECT_EQ(ProductDB, nullptr);
    // A newly loaded database finds the record, so the outer finalisation wrote the file before it
    // released the global one.
    EXPECT_EQ(Loaded()->IndexOfProduct(record), 0);
}

TEST(ProductInfo, StoresItsLinesWhenPresentAndItsGUIDRaw)
{
    TProductInfo record(nullptr);
    record.SetGUID(vcl::Guid("{00112233-4455-6677-8899-AABBCCDDEEFF}"));
    SetFirstLine(record, 1, QStringLiteral("sub"));
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, record);
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), static_cast<int>(stream.Size()));
    // Lines are stored just for the one item that has some, but the field name is stored for all
    // ten.
    EXPECT_EQ(bytes.count("Info.Strings"), 1);
    EXPECT_EQ(bytes.count("FieldName"), 10);
    // The first three groups of the GUID are stored with their low byte first: 00112233 becomes 33
    // 22 11 00, and 4455 becomes 55 44. The last eight bytes keep the written order.
    const QByteArray guid = QByteArray::fromHex("33221100554477668899AABBCCDDEEFF");
    // The property is its name behind a length byte, the mark of a binary value and the size 16 as
    // a four-byte number. The explicit length 10 is needed because the literal contains zero
    // bytes.
    EXPECT_TRUE(bytes.contains(QByteArray("\x04GUID\x0a\x10\x00\x00\x00", 10) + guid));
}

} // namespace
