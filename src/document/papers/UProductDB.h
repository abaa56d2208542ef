#pragma once
// TProductDB: the user's one store of product records, a compound file whose storage
// "Infos" holds the name list "NameList" and one stream per record (a resource-wrapped
// component stream "PRODUCTINFO" of a TProductInfo). Entry 0 is the Japanese creator
// record, entry 1 the English one, entries 2..4 are reserved and product N is entry
// N + 5. The database is edited in a working copy, which Save writes back whole.

#include "document/papers/UProductInfo.h"

#include "foundation/UDocFile.h"

#include "platform/core/Component.h"

#include <memory>

class TProductDB : public vcl::TComponent {
    VCL_CLASS(TProductDB, vcl::TComponent)

    // An empty database on FileName (a macro text); nothing is read before Load.
    TProductDB(vcl::TComponent* owner, const QString& fileName);
    ~TProductDB() override;

    // Expands the file name and keeps it; copies the file into the working storage when
    // it exists, else makes the two creator records and the reserved records. Not
    // modified afterwards either way; nothing is written.
    void Load();
    // Writes the working storage to the file; not modified.
    void Save();

    int GetInfoCount() const;
    int GetProductCount() const { return GetInfoCount() - FirstProductEntry; }
    // The stream of entry Index; -1 first appends a new entry. For writing the stream is
    // created empty.
    std::unique_ptr<TDocStream> OpenInfoStream(int index, bool forWrite);

    // Read entry Index (product Index + 5, entry 0, entry 1) into Info: its items are
    // replaced unless the stored collection is empty, its GUID is replaced, and the
    // default field names are ensured.
    void ReadInfo(int index, TProductInfo& info);
    void ReadProduct(int index, TProductInfo& info) { ReadInfo(index + FirstProductEntry, info); }
    void ReadCreatorInfoJ(TProductInfo& info) { ReadInfo(0, info); }
    void ReadCreatorInfoE(TProductInfo& info) { ReadInfo(1, info); }
    // The first entry whose GUID is Info's, -1 when none; the product number of that
    // entry, -1 when none or not a product.
    int IndexOfInfo(const TProductInfo& info);
    int IndexOfProduct(const TProductInfo& info);
    // Writes Info into the entry of its GUID, or appends it; modified.
    void WriteInfo(TProductInfo& info);
    // Removes the entry of Info's GUID when there is one; modified.
    void DeleteInfo(const TProductInfo& info);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    bool Modified() const { return FModified; }

    static constexpr int FirstProductEntry = 5;

private:
    // Opens the entry list of the working storage.
    void OpenNameList();

    std::unique_ptr<TTemporaryStorage> FStorage;
    std::unique_ptr<TDocStreamList> FNameList;
    QString FFileName;
    bool FModified = false;
};

// The program's product database on "$(ProductDB)", between InitializeProductDB and
// FinalizeProductDB; null outside. Nested calls count; the last FinalizeProductDB saves
// the database when it is modified (a failure of the save passes on) and frees it.
extern TProductDB* ProductDB;
void InitializeProductDB();
void FinalizeProductDB();
