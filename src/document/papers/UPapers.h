#pragma once
// The paper database: one compound file with a stream per paper (storage "Papers",
// streams "$%.8x" in list order), the database's purposes, the version record, the
// maker and group lists, the global information texts and the extra-information
// stores. TPapers opens the file into a working copy; the file is written only by
// Save, or by the destruction when the copy changed and the database is not read-only.

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include "platform/core/Component.h"
#include "platform/core/StringList.h"
#include "platform/text/DateTime.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDocStorage;
class TRootStorage;

// The edition of the paper data.
class TPaperUpdate : public vcl::TComponent {
    VCL_CLASS(TPaperUpdate, vcl::TComponent)

    explicit TPaperUpdate(vcl::TComponent* owner);

    void Assign(const vcl::TPersistent* source) override;

    int32_t PPRNo() const { return FPPRNo; }
    void SetPPRNo(int32_t value) { FPPRNo = value; }
    vcl::TDateTime LastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(vcl::TDateTime value) { FLastUpdate = value; }

private:
    int32_t FPPRNo = 0;
    vcl::TDateTime FLastUpdate = 0;
};

class TPapers {
public:
    // Opens FileName into a working copy (empty when the file does not exist) and reads
    // the purposes and every paper. The platform is the NT family, where the working
    // copy is always a scratch file, so the work-file flag changes nothing.
    TPapers(const QString& fileName, bool readOnly, bool workFile);
    // Writes the file back when the working copy changed.
    virtual ~TPapers();
    TPapers(const TPapers&) = delete;
    TPapers& operator=(const TPapers&) = delete;

    const QString& FileName() const { return FFileName; }
    bool ReadOnly() const { return FReadOnly; }
    // False when read-only; else whether the working copy changed since it was recorded.
    bool IsModified();
    // Writes the working copy as the file.
    void WriteBack();
    // WriteBack, then records the working copy as unchanged.
    void Save();

    int GetCount() const { return static_cast<int>(FPapers.size()); }
    // The paper of the N-th stream name; the database keeps it.
    TPaperInfo* GetPaper(int n) const { return FPapers.at(static_cast<size_t>(n)).second.get(); }
    const QString& GetStreamName(int n) const { return FPapers.at(static_cast<size_t>(n)).first; }

    TPurposeList* PurposeList() const { return FPurposeList.get(); }
    // Replaces the purposes and writes them at once.
    void SetPurposeList(const TPurposeList& list);

    // Gives the papers new stream names in the order of Names, one name per paper;
    // a name no paper bears fails with "Bad paper name" before anything moves.
    virtual void Reorder(const vcl::TStrings& names);
    // Appends each paper's group name that Strings does not hold yet.
    virtual void GetGroupNames(vcl::TStrings& strings) const;
    // The first paper named exactly Name, -1 when none.
    virtual int IndexOfPaper(const QString& name) const;
    virtual void DeletePaper(int n);
    // Writes a copy of Paper under its name: a paper of that name keeps its stream
    // name, another gets the number after the highest. The caller keeps Paper.
    virtual void StorePaper(TPaperInfo& paper);

    TRootStorage& Root() const { return *FRoot; }

protected:
    // Exchanges the working copies with their papers and purposes; the file names and
    // read-only flags stay.
    void SwapContents(TPapers& other) noexcept;

private:
    void ReadPapers();
    void WritePurposes();

    QString FFileName;
    bool FReadOnly;
    std::unique_ptr<TRootStorage> FRoot;
    std::unique_ptr<TDocStorage> FPapersStorage;
    // Sorted by stream name.
    std::vector<std::pair<QString, std::unique_ptr<TPaperInfo>>> FPapers;
    std::unique_ptr<TPurposeList> FPurposeList;
};

// A store of per-paper information in a sub-storage of the database's root.
class TExtraInfoBase {
public:
    explicit TExtraInfoBase(const QString& name) : FName(name) {}
    virtual ~TExtraInfoBase() = default;
    TExtraInfoBase(const TExtraInfoBase&) = delete;
    TExtraInfoBase& operator=(const TExtraInfoBase&) = delete;

    // The name of the store's storage in the root.
    const QString& Name() const { return FName; }

    // Binds the store to its storage, which outlives the binding.
    virtual void Attach(TDocStorage& storage) = 0;
    virtual void DeleteInfo(const QString& paperName) = 0;
    // Replaces what was stored for Info's paper name; an empty Info only removes it.
    virtual void StoreInfo(const TExtraPaperInfo& info) = 0;
    // A copy of the stored information of the paper, null when none.
    virtual std::unique_ptr<TExtraPaperInfo> FindInfo(const QString& paperName) = 0;
    // The information of the Index-th element.
    virtual std::unique_ptr<TExtraPaperInfo> GetInfo(int index) = 0;
    virtual int GetCount() = 0;

private:
    QString FName;
};

// The "ExtraInfos" store: one stream per paper, read into a cache as searches reach it.
class TExInfoBase : public TExtraInfoBase {
public:
    explicit TExInfoBase(const QString& name = QStringLiteral("ExtraInfos")) : TExtraInfoBase(name) {}

    void Attach(TDocStorage& storage) override;
    void DeleteInfo(const QString& paperName) override;
    void StoreInfo(const TExtraPaperInfo& info) override;
    std::unique_ptr<TExtraPaperInfo> FindInfo(const QString& paperName) override;
    std::unique_ptr<TExtraPaperInfo> GetInfo(int index) override;
    int GetCount() override { return FNames.Count(); }

private:
    struct TCached {
        QString PaperName;
        QString StreamName;
        std::unique_ptr<TExtraPaperInfo> Info;
    };

    // The stream of the paper, reading uncached streams as needed; empty when none.
    QString StreamNameOf(const QString& paperName);
    // Where the paper's entry is or would go.
    std::vector<TCached>::iterator CachePlace(const QString& paperName);
    // The cache entry of the paper (without regard to case), end() when none.
    std::vector<TCached>::iterator FindCached(const QString& paperName);
    // Two entries of one paper name fail with "用紙情報更新エラー(%s)".
    void AddToCache(const QString& streamName, std::unique_ptr<TExtraPaperInfo> info);
    std::unique_ptr<TExtraPaperInfo> ReadStream(const QString& streamName);

    TDocStorage* FStorage = nullptr;
    // As the storage lists them; the first FCache.size() of them are cached.
    vcl::TStringList FNames;
    // Sorted by paper name without regard to case.
    std::vector<TCached> FCache;
};

// The "PaperImages" store: one sub-storage per paper with "ImageInfo" and the images.
class TImageInfoBase : public TExtraInfoBase {
public:
    explicit TImageInfoBase(const QString& name = QStringLiteral("PaperImages")) : TExtraInfoBase(name) {}

    void Attach(TDocStorage& storage) override;
    void DeleteInfo(const QString& paperName) override;
    void StoreInfo(const TExtraPaperInfo& info) override;
    std::unique_ptr<TExtraPaperInfo> FindInfo(const QString& paperName) override;
    std::unique_ptr<TExtraPaperInfo> GetInfo(int index) override;
    int GetCount() override { return FNames.Count(); }

private:
    // The index of the paper's sub-storage, -1 when none.
    int IndexOfPaper(const QString& paperName);
    std::unique_ptr<TExtraPaperInfo> ReadInfo(const QString& storageName, bool withImages);

    TDocStorage* FStorage = nullptr;
    vcl::TStringList FNames;
};

using TMergeProgress = std::function<void(int done, int total)>;

class TPapersV2 : public TPapers {
public:
    // As TPapers, then reads (or creates) the version record and the group and maker lists.
    TPapersV2(const QString& fileName, bool readOnly, bool workFile);
    ~TPapersV2() override;

    // Appends the store and binds it to the root's sub-storage of its name (created
    // when missing).
    void AddExtraInfo(std::unique_ptr<TExtraInfoBase> store);
    // The store of that name (without regard to case), null when none.
    TExtraInfoBase* FindExtraInfo(const QString& storeName) const;
    int ExtraInfoCount() const { return static_cast<int>(FStores.size()); }
    TExtraInfoBase* GetExtraInfo(int index) const { return FStores.at(static_cast<size_t>(index)).Store.get(); }
    std::unique_ptr<TExtraPaperInfo> GetExtraPaperInfo(const QString& storeName, const QString& paperName) const;
    void StoreExtraPaperInfo(const QString& storeName, const TExtraPaperInfo& info) const;
    // Frees every store with its storage.
    void ClearExtraInfos();

    // Removes the paper's information from every store, then the paper.
    void DeletePaper(int n) override;

    const TPaperUpdate& GetUpdateInfo() const { return *FUpdateInfo; }
    // Rewrites the version record with a copy of Info.
    void SetUpdateInfo(const TPaperUpdate& info);
    // The maker and group lists; every change rewrites their streams at once.
    vcl::TStringList& GetCompanyList() const { return *FCompanyList; }
    vcl::TStringList& GetGroupList() const { return *FGroupList; }
    // Loads "GlobalInfo\<Name>" into Strings when that stream exists.
    void ReadGlobalInfo(const QString& name, vcl::TStrings& strings) const;

    // Merges the shipped papers of Source with its version record, lists and texts.
    void UpdateFrom(TPapersV2& source, const TMergeProgress& progress);
    // Exchanges everything but the file name and the read-only flag with Other: the
    // working copies, papers, purposes, version records, lists and stores. This database
    // then counts as modified. Never raises.
    void TakeContents(TPapersV2& other) noexcept;

private:
    struct TStoreEntry {
        std::unique_ptr<TDocStorage> Storage;
        std::unique_ptr<TExtraInfoBase> Store;
    };

    void ReadUpdateInfo();
    std::unique_ptr<vcl::TStringList> OpenTextList(const QString& name);
    // Every change of the list rewrites the stream Name of the storage Name.
    void BindTextList(vcl::TStringList& list, const QString& name);

    std::vector<TStoreEntry> FStores;
    std::unique_ptr<TPaperUpdate> FUpdateInfo;
    std::unique_ptr<vcl::TStringList> FCompanyList;
    std::unique_ptr<vcl::TStringList> FGroupList;
};

// Stores Source's papers in Destination: read-only papers with SystemPapers, the user's
// with UserPapers (renamed with "$" while the name is a read-only paper's there),
// with their information in the stores both have. SystemPapers also takes the version
// number, the lists and the "GlobalInfo" texts; the destination must then have a
// "GlobalInfo" storage when the source has one, or nothing is merged.
void MergePaperDatabase(TPapersV2& destination, TPapersV2& source, bool userPapers, const TMergeProgress& progress,
                        bool systemPapers);

// Companies := the database's maker list, then each paper's maker (or "未設定" for a
// paper without information) and purpose appended to the lists unless already there.
void CollectCompaniesAndPurposes(const TPapersV2& database, vcl::TStrings& companies, vcl::TStrings& purposes);
