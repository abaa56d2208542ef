/*
 * Edits a database of papers in a temporary working storage that mirrors one compound file.
 * TPapers loads the file, keeps the papers and purposes in memory beside their streams, and writes
 * each change to the working storage at once; the file itself changes only in WriteBack, which
 * Save and the destructor call. A recorded time stamp decides whether the copy counts as changed.
 * TPapersV2 adds an update record, two lists that rewrite their own streams, and extra-information
 * stores kept in step with the papers. Merging goes through StorePaper and StoreInfo, so it
 * follows the same path as single edits.
 */
#include "document/papers/UPapers.h"

#include "document/papers/PaperStreams.h"

#include "platform/core/NativePath.h"
#include "platform/core/NewInstance.h"

#include <QFile>
#include <QScopeGuard>
#include <QtDebug>

#include <algorithm>

namespace {

const QString PapersName = QStringLiteral("Papers");
const QString PurposeStreamName = QStringLiteral("PurposeList\\PurposeList");

// The name after the highest of the sorted Names ($00000001 for none).
QString NameAfterLast(const QString& last)
{
    // The names count in eight hexadecimal digits, so "$0000000f" is followed by "$00000010".
    return PaperElementName(last.isEmpty() ? 1 : PaperElementNumber(last) + 1);
}

void WriteTextStream(TDocStorage& storage, const QString& name, vcl::TStrings& strings)
{
    storage.DeleteElement(name);
    TDocStream stream(storage, name, vcl::fmCreate);
    strings.SaveToStream(stream);
}

} // namespace

// ---- TPaperUpdate ----

const vcl::TClassInfo& TPaperUpdate::StaticClassInfo()
{
    // Stored records name their properties by these texts, so changing one cuts the link to
    // records already written.
    static const vcl::TClassInfo info(std::in_place_type<TPaperUpdate>, QStringLiteral("TPaperUpdate"), [](auto& p) {
        p.Integer(QStringLiteral("PPRNo"), &TPaperUpdate::PPRNo, &TPaperUpdate::SetPPRNo);
        p.DateTime(QStringLiteral("LastUpdate"), &TPaperUpdate::LastUpdate, &TPaperUpdate::SetLastUpdate);
    });
    return info;
}

TPaperUpdate::TPaperUpdate(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TPaperUpdate::Assign(const vcl::TPersistent* source)
{
    // A null source or one of another type gives null here and is left to the inherited Assign.
    const auto* update = dynamic_cast<const TPaperUpdate*>(source);
    if (!update) {
        inherited::Assign(source);
        return;
    }
    FPPRNo = update->FPPRNo;
    FLastUpdate = update->FLastUpdate;
}

// ---- TPapers ----

TPapers::TPapers(const QString& fileName, bool readOnly, bool /*workFile*/)
    : FFileName(fileName), FReadOnly(readOnly), FPurposeList(std::make_unique<TPurposeList>())
{
    // The file is loaded into a local storage first, so FRoot is set only once the load has
    // succeeded.
    auto working = std::make_unique<TTemporaryStorage>();
    if (QFile::exists(vcl::ToNativePath(fileName)))
        working->LoadFromFile(fileName);
    FRoot = std::move(working);

    // The purposes must be in place before ReadPapers, which adds them to each paper. The defaults
    // stay in memory here; their stream is first written by WritePurposes.
    if (FRoot->StreamExists(PurposeStreamName)) {
        TDocStream stream(*FRoot, PurposeStreamName, vcl::fmOpenRead);
        FPurposeList->LoadFromStream(stream);
    } else {
        FPurposeList->SetDefaults();
    }
    FPapersStorage = std::make_unique<TDocStorage>(*FRoot, PapersName, true);
    ReadPapers();
    // The stamp comes after the "Papers" storage has been opened or created, so that creating it
    // does not count as a change.
    FRoot->SaveTimeStamp(false);
}

TPapers::~TPapers()
{
    // An exception must not leave a destructor, so a failed write is only logged and the changes
    // of the working copy are lost with it.
    try {
        if (IsModified())
            WriteBack();
    } catch (const std::exception& e) {
        qCritical("The paper database could not be written back: %s", e.what());
    }
}

void TPapers::ReadPapers()
{
    vcl::TStringList names;
    FPapersStorage->GetStreamNames(names);
    // Digits of fixed width make the text order the numeric order: "$00000009" sorts before
    // "$0000000a". FPapers takes over this order, and its last entry therefore holds the highest
    // number, which StorePaper and Reorder rely on.
    names.SetCaseSensitive(true);
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        std::unique_ptr<TPaperInfo> paper = ReadStoredComponent<TPaperInfo>(*FPapersStorage, names.Strings(i));
        // The paper in memory gets the database's purposes added to its own; its stream is not
        // rewritten for that.
        paper->PurposeList()->AddPurposes(*FPurposeList);
        FPapers.emplace_back(names.Strings(i), std::move(paper));
    }
}

bool TPapers::IsModified()
{
    return !FReadOnly && FRoot->IsModified();
}

void TPapers::WriteBack()
{
    // The cast holds because the constructor always makes a TTemporaryStorage and SwapContents
    // only exchanges roots between databases made the same way.
    static_cast<TTemporaryStorage&>(*FRoot).SaveToFile(FFileName);
}

void TPapers::Save()
{
    // The stamp follows the write, so if the write throws, the database still counts as modified.
    WriteBack();
    FRoot->SaveTimeStamp(false);
}

void TPapers::SwapContents(TPapers& other) noexcept
{
    // FPapersStorage was opened on its own root, so the two must change hands together. Only
    // pointers are exchanged; the storages stay where they are and remain valid for each other.
    std::swap(FRoot, other.FRoot);
    std::swap(FPapersStorage, other.FPapersStorage);
    std::swap(FPapers, other.FPapers);
    std::swap(FPurposeList, other.FPurposeList);
}

void TPapers::SetPurposeList(const TPurposeList& list)
{
    // The papers already loaded keep the purposes they have; only the database's own list is
    // replaced.
    FPurposeList->Assign(&list);
    WritePurposes();
}

void TPapers::WritePurposes()
{
    TDocStream stream(*FRoot, PurposeStreamName, vcl::fmCreate);
    FPurposeList->SaveToStream(stream);
}

void TPapers::Reorder(const vcl::TStrings& names)
{
    // Every name is looked up before the first move, so a bad list changes nothing.
    const int count = GetCount();
    std::vector<int> order;
    for (int k = 0; k < count; ++k) {
        // A name listed twice finds the same index again and is refused like an unknown one, as is
        // a list that is too short. The order therefore ends as a permutation of all paper
        // indexes. Names beyond the paper count are not looked at.
        const int index = k < names.Count() ? IndexOfPaper(names.Strings(k)) : -1;
        if (index < 0 || std::find(order.begin(), order.end(), index) != order.end())
            throw vcl::Exception(QStringLiteral("Bad paper name"));
        order.push_back(index);
    }
    if (count == 0)
        return;
    // Numbering starts above the highest number in use, so no move can meet an existing stream.
    // With A, B, C in streams 1, 2, 3 and the order C, A, B, C moves to 4, A to 5 and B to 6.
    const uint32_t first = PaperElementNumber(FPapers.back().first) + 1;
    for (int k = 0; k < count; ++k) {
        auto& entry = FPapers[static_cast<size_t>(order[static_cast<size_t>(k)])];
        const QString newName = PaperElementName(first + static_cast<uint32_t>(k));
        FPapersStorage->MoveElement(entry.first, newName);
        // The entry is renamed right after its stream, so a later move that throws leaves each
        // entry pointing at an existing stream.
        entry.first = newName;
    }
    // Restores the order by stream name, so that the last entry again holds the highest number.
    std::sort(FPapers.begin(), FPapers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void TPapers::GetGroupNames(vcl::TStrings& strings) const
{
    for (const auto& entry : FPapers)
        if (strings.IndexOf(entry.second->GroupName()) < 0)
            strings.Add(entry.second->GroupName());
}

int TPapers::IndexOfPaper(const QString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetPaper(i)->PaperName() == name)
            return i;
    return -1;
}

void TPapers::DeletePaper(int n)
{
    // The stream goes first, while the entry can still give its name; an index out of range throws
    // here, before anything is removed.
    FPapersStorage->DeleteElement(GetStreamName(n));
    FPapers.erase(FPapers.begin() + n);
}

void TPapers::StorePaper(TPaperInfo& paper)
{
    // The database takes over purposes it does not know from the paper, and its stream is
    // rewritten only when the list has changed.
    if (FPurposeList->AddPurposes(*paper.PurposeList()))
        WritePurposes();

    // A paper of the name keeps its stream, which is written anew; the list changes
    // only once the stream is written.
    const int index = IndexOfPaper(paper.PaperName());
    const QString streamName = index >= 0 ? GetStreamName(index)
                                          : NameAfterLast(FPapers.empty() ? QString() : FPapers.back().first);
    {
        // The paper is streamed with Landscape off and its purposes included, whatever the caller
        // had set. The guard gives the caller's values back even if writing throws, and the end of
        // the block closes the stream before the list is touched.
        const bool landscape = paper.Landscape();
        const bool storePurposes = paper.StorePurposes();
        auto restore = qScopeGuard([&] {
            paper.SetLandscape(landscape);
            paper.SetStorePurposes(storePurposes);
        });
        paper.SetLandscape(false);
        paper.SetStorePurposes(true);
        TDocStream stream(*FPapersStorage, streamName, vcl::fmCreate);
        vcl::WriteComponent(stream, paper);
    }
    // The copy is taken after the block, so it carries the restored settings and not those used
    // for writing. When it replaces an entry, the old object is freed and pointers GetPaper gave
    // for it become invalid.
    std::unique_ptr<TPaperInfo> copy = vcl::NewInstanceLike(paper);
    copy->Assign(&paper);
    if (index >= 0)
        FPapers[static_cast<size_t>(index)].second = std::move(copy);
    else
        FPapers.emplace_back(streamName, std::move(copy));
}

// ---- TPapersV2 ----

TPapersV2::TPapersV2(const QString& fileName, bool readOnly, bool workFile) : TPapers(fileName, readOnly, workFile)
{
    ReadUpdateInfo();
    FGroupList = OpenTextList(QStringLiteral("GroupList"));
    FCompanyList = OpenTextList(QStringLiteral("CompanyList"));
}

TPapersV2::~TPapersV2()
{
    // The stores and their storages lie in the root, so they go before the TPapers destructor,
    // which may write the root back and then frees it.
    ClearExtraInfos();
}

void TPapersV2::ReadUpdateInfo()
{
    const QString name = QStringLiteral("UpdateInfo\\UpdateInfo");
    // The defaults stand when no record is stored, and are then written so that the stream exists
    // from now on.
    FUpdateInfo = std::make_unique<TPaperUpdate>(nullptr);
    if (Root().StreamExists(name)) {
        TDocStream stream(Root(), name, vcl::fmOpenRead);
        vcl::ReadComponent(stream, *FUpdateInfo);
    } else {
        TDocStream stream(Root(), name, vcl::fmCreate);
        vcl::WriteComponent(stream, *FUpdateInfo);
    }
}

void TPapersV2::SetUpdateInfo(const TPaperUpdate& info)
{
    // FUpdateInfo is exchanged only after the stream is written, so a failure leaves the old
    // record in memory.
    auto copy = std::make_unique<TPaperUpdate>(nullptr);
    copy->Assign(&info);
    TDocStorage storage(Root(), QStringLiteral("UpdateInfo"), true);
    storage.DeleteElement(QStringLiteral("UpdateInfo"));
    TDocStream stream(storage, QStringLiteral("UpdateInfo"), vcl::fmCreate);
    vcl::WriteComponent(stream, *copy);
    FUpdateInfo = std::move(copy);
}

std::unique_ptr<vcl::TStringList> TPapersV2::OpenTextList(const QString& name)
{
    auto list = std::make_unique<vcl::TStringList>();
    const QString path = name + u'\\' + name;
    if (Root().StreamExists(path)) {
        TDocStream stream(Root(), path, vcl::fmOpenRead);
        list->LoadFromStream(stream);
    } else {
        TDocStream stream(Root(), path, vcl::fmCreate);
    }
    // The handler is bound after loading; bound earlier, the load itself could rewrite the stream
    // being read.
    BindTextList(*list, name);
    return list;
}

void TPapersV2::BindTextList(vcl::TStringList& list, const QString& name)
{
    // The handler keeps raw pointers to this database and to the list, so a list that moves to
    // another database must be bound again, as TakeContents does. The root is fetched at each
    // change, so the text goes to the current working copy.
    list.OnChange = [this, name, strings = &list](vcl::TObject*) {
        TDocStorage storage(Root(), name, true);
        WriteTextStream(storage, name, *strings);
    };
}

void TPapersV2::TakeContents(TPapersV2& other) noexcept
{
    SwapContents(other);
    std::swap(FStores, other.FStores);
    std::swap(FUpdateInfo, other.FUpdateInfo);
    std::swap(FCompanyList, other.FCompanyList);
    std::swap(FGroupList, other.FGroupList);
    // The exchanged lists still carry handlers of their former database. Without binding them
    // again, a change here would be written into the other database's root.
    for (TPapersV2* papers : {this, &other}) {
        papers->BindTextList(*papers->FCompanyList, QStringLiteral("CompanyList"));
        papers->BindTextList(*papers->FGroupList, QStringLiteral("GroupList"));
    }
    // Marks this database as modified, so that its next write-back puts the taken contents into
    // its own file.
    Root().SaveTimeStamp(true);
}

void TPapersV2::ReadGlobalInfo(const QString& name, vcl::TStrings& strings) const
{
    const QString path = QStringLiteral("GlobalInfo\\") + name;
    if (!Root().StreamExists(path))
        return;
    TDocStream stream(Root(), path, vcl::fmOpenRead);
    strings.LoadFromStream(stream);
}

void TPapersV2::AddExtraInfo(std::unique_ptr<TExtraInfoBase> store)
{
    // Braced initialisers are evaluated from left to right, so the name is read before the store
    // is moved away.
    TStoreEntry entry{std::make_unique<TDocStorage>(Root(), store->Name(), true), std::move(store)};
    // The storage lives on the heap, so the reference stays valid when the entry moves into the
    // vector or the vector grows. Store is declared after Storage and is thus destroyed first.
    entry.Store->Attach(*entry.Storage);
    FStores.push_back(std::move(entry));
}

TExtraInfoBase* TPapersV2::FindExtraInfo(const QString& storeName) const
{
    for (const auto& entry : FStores)
        if (entry.Store->Name().compare(storeName, Qt::CaseInsensitive) == 0)
            return entry.Store.get();
    return nullptr;
}

std::unique_ptr<TExtraPaperInfo> TPapersV2::GetExtraPaperInfo(const QString& storeName,
                                                              const QString& paperName) const
{
    TExtraInfoBase* store = paperName.isEmpty() ? nullptr : FindExtraInfo(storeName);
    return store ? store->FindInfo(paperName) : nullptr;
}

void TPapersV2::StoreExtraPaperInfo(const QString& storeName, const TExtraPaperInfo& info) const
{
    // An info without a paper name, or for a store this database lacks, is dropped without an
    // error.
    TExtraInfoBase* store = info.PaperName().isEmpty() ? nullptr : FindExtraInfo(storeName);
    if (store)
        store->StoreInfo(info);
}

void TPapersV2::ClearExtraInfos()
{
    FStores.clear();
}

void TPapersV2::DeletePaper(int n)
{
    // The name is copied first because the base method frees the paper that holds it.
    const QString paperName = GetPaper(n)->PaperName();
    for (const auto& entry : FStores)
        entry.Store->DeleteInfo(paperName);
    TPapers::DeletePaper(n);
}

void TPapersV2::UpdateFrom(TPapersV2& source, const TMergeProgress& progress)
{
    MergePaperDatabase(*this, source, false, progress, true);
}

// ---- Merging ----

namespace {

void MergeExtraInfos(TPapersV2& destination, TPapersV2& source, const QString& sourceName, const QString& newName)
{
    for (int i = 0; i < source.ExtraInfoCount(); ++i) {
        TExtraInfoBase* from = source.GetExtraInfo(i);
        // Stores the destination has not registered are skipped, and a paper without information
        // in the source leaves the destination's information alone. FindInfo hands out a copy, so
        // the renaming does not reach the source.
        TExtraInfoBase* to = destination.FindExtraInfo(from->Name());
        if (!to)
            continue;
        std::unique_ptr<TExtraPaperInfo> info = from->FindInfo(sourceName);
        if (!info)
            continue;
        info->SetPaperName(newName);
        to->StoreInfo(*info);
    }
}

void MergeSystemRecords(TPapersV2& destination, TPapersV2& source, TDocStorage* destinationGlobal)
{
    TPaperUpdate update(nullptr);
    // The record keeps the destination's other values; only the date, set to now, and the number,
    // taken from the source, change.
    update.Assign(&destination.GetUpdateInfo());
    update.SetLastUpdate(vcl::Now());
    update.SetPPRNo(source.GetUpdateInfo().PPRNo());
    destination.SetUpdateInfo(update);
    // Assign replaces the whole list instead of merging it, and the list's change handler writes
    // the result to the working storage.
    destination.GetCompanyList().Assign(&source.GetCompanyList());
    destination.GetGroupList().Assign(&source.GetGroupList());
    if (destinationGlobal) {
        TDocStorage sourceGlobal(source.Root(), QStringLiteral("GlobalInfo"), false);
        sourceGlobal.CopyTo(*destinationGlobal);
    }
}

} // namespace

void MergePaperDatabase(TPapersV2& destination, TPapersV2& source, bool userPapers, const TMergeProgress& progress,
                        bool systemPapers)
{
    // The destination's "GlobalInfo" is opened, never created: open it before the first
    // paper is stored, so that a destination without one fails with nothing merged.
    const QString globalInfo = QStringLiteral("GlobalInfo");
    std::unique_ptr<TDocStorage> destinationGlobal;
    if (systemPapers && source.Root().StorageExists(globalInfo))
        destinationGlobal = std::make_unique<TDocStorage>(destination.Root(), globalInfo, false);

    const int total = source.GetCount();
    for (int j = 0; j < total; ++j) {
        // Progress is reported before the filter, so skipped papers count too and the last call
        // has done equal to total.
        if (progress)
            progress(j + 1, total);
        TPaperInfo& original = *source.GetPaper(j);
        if (!(original.ReadOnly() ? systemPapers : userPapers))
            continue;
        std::unique_ptr<TPaperInfo> copy = vcl::NewInstanceLike(original);
        copy->Assign(&original);
        const int clash = destination.IndexOfPaper(copy->PaperName());
        // A user paper never replaces a read-only one: "A4" becomes "A4$", or "A4$$" if any paper
        // already bears "A4$". In other clashes the name stays and StorePaper overwrites the paper
        // there.
        if (!copy->ReadOnly() && clash >= 0 && destination.GetPaper(clash)->ReadOnly()) {
            do
                copy->SetPaperName(copy->PaperName() + u'$');
            while (destination.IndexOfPaper(copy->PaperName()) >= 0);
        }
        destination.StorePaper(*copy);
        // The information is looked up under the source's name and stored under the possibly
        // changed one.
        MergeExtraInfos(destination, source, original.PaperName(), copy->PaperName());
    }

    if (systemPapers)
        MergeSystemRecords(destination, source, destinationGlobal.get());
    destination.Root().SaveTimeStamp(true);
}
