// The sheets of the label document, and the paper and extra data of the current one.

#include "document/label/ULabelData.h"

#include "document/label/ULabelDataStreams.h"

#include "platform/core/NewInstance.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/StringList.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<TPaperInfo> ClonePaper(const TPaperInfo& paper)
{
    std::unique_ptr<TPaperInfo> copy = vcl::NewInstanceLike(paper);
    copy->Assign(&paper);
    return copy;
}

void CheckSheetIndex(int n, int count)
{
    if (n < 0 || n >= count)
        throw vcl::EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(n));
}

// The settings "Info" of Sheet read into Target, when the sheet has them.
void ReadSheetSettings(TDocStorage& sheet, vcl::TComponent& target)
{
    if (!sheet.StreamExists(InfoName))
        return;
    TDocStream stream(sheet, InfoName, vcl::fmOpenRead);
    vcl::ReadComponentRes(stream, target);
}

} // namespace

int TLabelData::GetSheetCount() const
{
    return FSheetList ? FSheetList->Count() : 0;
}

int TLabelData::FaceCount() const
{
    return FPaperInfo ? FPaperInfo->GetFaceCount() : 0;
}

QString TLabelData::GetSheetStorageName() const
{
    return FSheetNo < 0 ? QString() : FSheetList->GetPath(FSheetNo);
}

// Opens only the storage and lists of sheet n; the settings and paper held in memory stay as they
// are. A negative n just closes the current sheet. If opening raises, no sheet is current.
void TLabelData::OpenSheet(int n)
{
    FSheet.reset();
    FSheetNo = -1;
    if (n < 0)
        return;
    auto nodes = std::make_unique<TSheetNodes>();
    nodes->Storage = FSheetList->OpenStorage(n, true);
    nodes->Faces = std::make_unique<TDocStreamList>(*nodes->Storage, FaceListName);
    nodes->Previews = std::make_unique<TDocStreamList>(*nodes->Storage, PreviewListName);
    FSheet = std::move(nodes);
    FSheetNo = n;
}

void TLabelData::CopySheetStateTo(TLabelData& target) const
{
    target.SetTag(Tag());
    target.FGuide->Assign(FGuide.get());
    target.FGrid->Assign(FGrid.get());
    target.FCurrentLabelNo = FCurrentLabelNo;
    target.FSeparatelyDesign = FSeparatelyDesign;
    target.FSheetName = FSheetName;
    target.FPaperInfo = FPaperInfo ? ClonePaper(*FPaperInfo) : nullptr;
    target.FExPaperInfo->Assign(FExPaperInfo.get());
    target.FImagePaperInfo->Assign(FImagePaperInfo.get());
}

// Owned objects change places by pointer. After SwitchSheet the previous paper, guide and grid
// belong to staged and die with it, so pointers taken earlier must not be kept.
void TLabelData::SwapSheetState(TLabelData& other)
{
    const int32_t tag = Tag();
    SetTag(other.Tag());
    other.SetTag(tag);
    std::swap(FGuide, other.FGuide);
    std::swap(FGrid, other.FGrid);
    std::swap(FCurrentLabelNo, other.FCurrentLabelNo);
    std::swap(FSeparatelyDesign, other.FSeparatelyDesign);
    std::swap(FSheetName, other.FSheetName);
    std::swap(FPaperInfo, other.FPaperInfo);
    std::swap(FExPaperInfo, other.FExPaperInfo);
    std::swap(FImagePaperInfo, other.FImagePaperInfo);
}

// A sheet without settings or paper leaves those of target, which SwitchSheet has filled from the
// current sheet, while missing extra data or paper images become empty.
void TLabelData::ReadSheetInto(int n, TLabelData& target)
{
    CheckSheetIndex(n, GetSheetCount());
    const std::unique_ptr<TDocStorage> sheet = FSheetList->OpenStorage(n, false);
    ReadSheetSettings(*sheet, target);
    if (sheet->StreamExists(PaperInfoName))
        target.FPaperInfo = ReadResourceComponent<TPaperInfo>(*sheet, PaperInfoName);
    if (sheet->StreamExists(PaperExtraInfoName))
        target.FExPaperInfo = ReadResourceComponent<TExPaperInfo>(*sheet, PaperExtraInfoName);
    else
        target.FExPaperInfo = std::make_unique<TExPaperInfo>(nullptr);
    if (sheet->StreamExists(PaperImageInfoName)) {
        target.FImagePaperInfo = ReadResourceComponent<TImagePaperInfo>(*sheet, PaperImageInfoName);
        if (sheet->StorageExists(PaperImagesName)) {
            TDocStorage images(*sheet, PaperImagesName, false);
            target.FImagePaperInfo->LoadImages(images);
        }
    } else {
        target.FImagePaperInfo->Clear();
    }
}

// The index from counts before change runs, to after it. The sheet is read into staged first, so a
// failed read leaves this document as it was. With a negative to, the held settings stay.
void TLabelData::SwitchSheet(int from, int to, const std::function<void()>& change)
{
    const bool modified = FModified;
    TLabelData staged(nullptr, TBare{});
    if (from >= 0) {
        CopySheetStateTo(staged);
        ReadSheetInto(from, staged);
    }
    if (change)
        change();
    OpenSheet(to);
    if (to >= 0)
        SwapSheetState(staged);
    DeleteExtraFaces();
    // Restored last, so that opening the sheet and deleting surplus faces does not mark the
    // document as changed.
    FModified = modified;
}

// Saves nothing first: settings held for the current sheet are replaced by stored ones, which is
// how LoadSheet goes back to the stored state.
void TLabelData::SelectSheet(int n)
{
    SwitchSheet(n, n, nullptr);
}

void TLabelData::SaveSheet()
{
    if (!FSheet)
        return;
    TDocStorage& sheet = *FSheet->Storage;
    WriteResourceComponent(sheet, InfoName, *this);
    if (FPaperInfo)
        WriteResourceComponent(sheet, PaperInfoName, *FPaperInfo);
    // Empty data is stored as a missing element, which ReadSheetInto takes as empty; a stream left
    // behind would come back at the next load.
    if (FExPaperInfo->IsEmpty())
        sheet.DeleteElement(PaperExtraInfoName);
    else
        WriteResourceComponent(sheet, PaperExtraInfoName, *FExPaperInfo);
    if (FImagePaperInfo->IsEmpty()) {
        sheet.DeleteElement(PaperImageInfoName);
        sheet.DeleteElement(PaperImagesName);
    } else {
        WriteResourceComponent(sheet, PaperImageInfoName, *FImagePaperInfo);
        TDocStorage images(sheet, PaperImagesName, true);
        FImagePaperInfo->SaveImages(images);
    }
}

void TLabelData::LoadSheet()
{
    if (FSheetNo >= 0)
        SelectSheet(FSheetNo);
}

void TLabelData::SetCurrentSheetNo(int n)
{
    if (n == FSheetNo)
        return;
    SaveSheet();
    SelectSheet(n);
}

// The new sheet starts with the settings and paper still held from the previous one, as OpenSheet
// reads none. SaveSheet must run before OpenSheet, while FSheet is still the old sheet.
void TLabelData::AddSheet(const QString& pattern)
{
    const int index = FSheetList->AddNew();
    SaveSheet();
    OpenSheet(index);
    SetSheetName(MakeUniqueSheetName(pattern));
}

void TLabelData::NewSheet()
{
    AddSheet(QStringLiteral("新規シート%d"));
}

void TLabelData::CopySheet()
{
    const int source = FSheetNo;
    // A "%" of the name is a percent sign, not a format specifier.
    QString name = FSheetName;
    // For a sheet named 50% the name is passed as 50%%, this Format gives the pattern 50%%のコピー%d,
    // and MakeUniqueSheetName turns that into 50%のコピー1.
    AddSheet(vcl::Format(QStringLiteral("%sのコピー%%d"), {name.replace(u'%', QStringLiteral("%%"))}));
    const int copy = FSheetNo;
    // The copy brings its own face and preview lists: the new ones are closed meanwhile.
    FSheet.reset();
    // Runs after the storages declared below are closed, as locals are destroyed in reverse order,
    // and also when copying raises.
    const vcl::TScopeExit reopen([&] { OpenSheet(copy); });
    const std::unique_ptr<TDocStorage> from = FSheetList->OpenStorage(source, false);
    const std::unique_ptr<TDocStorage> to = FSheetList->OpenStorage(copy, true);
    from->CopyTo(*to);
}

// Counts up from 1 until the name is free, ignoring case: with 1 and 2 taken the result has 3.
// After 1000 tries the name with 1001 is returned without comparison.
QString TLabelData::MakeUniqueSheetName(const QString& pattern)
{
    vcl::TStringList names;
    GetSheetNames(names);
    for (int i = 1;; ++i) {
        const QString name = vcl::Format(pattern, {i});
        if (i > 1000)
            return name;
        bool taken = false;
        for (int k = 0; k < names.Count() && !taken; ++k)
            taken = names.Strings(k).compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

void TLabelData::GetSheetNames(vcl::TStrings& list)
{
    // Each stored name is read from its sheet's settings; the current sheet's is the
    // one held.
    for (int i = 0; i < GetSheetCount(); ++i) {
        if (i == FSheetNo) {
            list.Add(FSheetName);
            continue;
        }
        // A fresh object for each sheet, so a sheet without settings does not inherit the name
        // read before it.
        TLabelData staged(nullptr, TBare{});
        ReadSheetSettings(*FSheetList->OpenStorage(i, false), staged);
        list.Add(staged.FSheetName);
    }
}

void TLabelData::DeleteSheet(int n)
{
    CheckSheetIndex(n, GetSheetCount());
    // A sheet other than the one deleted keeps its changes.
    if (n != FSheetNo)
        SaveSheet();
    // With sheets 0 to 2 and sheet 2 current, deleting 2 gives next = min(2, 1) = 1 and nextBefore
    // = 1. With sheet 0 current, deleting 0 gives next = 0, which is index 1 before the deletion.
    // Deleting the only sheet gives -1, and none is opened.
    const int next = std::min(FSheetNo, GetSheetCount() - 2);
    // The sheet to be selected is read before anything is deleted, so a failure changes nothing.
    const int nextBefore = next < n ? next : next + 1;
    SwitchSheet(next < 0 ? -1 : nextBefore, next, [&] {
        OpenSheet(-1);
        FSheetList->DeleteStorage(n);
    });
    // Set after SwitchSheet, which puts back the earlier value.
    FModified = true;
}

// The current sheet stays open; only its place in the list changes, so FSheetNo follows without
// another OpenSheet.
void TLabelData::MoveSheet(int n)
{
    if (n == FSheetNo)
        return;
    CheckSheetIndex(n, GetSheetCount());
    SaveSheet();
    FSheetList->Move(FSheetNo, n);
    FSheetNo = n;
    FModified = true;
}

void TLabelData::SetSheetName(const QString& value)
{
    if (value == FSheetName)
        return;
    FSheetName = value;
    FModified = true;
}

// The copy is made before the old paper is released, so passing the paper held here works too.
// Null leaves the document without a paper and FaceCount at 0.
void TLabelData::SetPaperInfo(const TPaperInfo* paper)
{
    FPaperInfo = paper ? ClonePaper(*paper) : nullptr;
    DeleteExtraFaces();
    FModified = true;
}

void TLabelData::ChangePaper(const TPaperInfo* paper)
{
    SetPaperInfo(paper);
    const int count = FSheet ? ListedFaceCount(*FSheet->Previews) : 0;
    for (int i = 0; i < count; ++i)
        DeletePreview(i);
}

// Null gives a new empty object rather than a null pointer, since SaveSheet and CopySheetStateTo
// use FExPaperInfo without a check.
void TLabelData::SetExPaperInfo(const TExPaperInfo* info)
{
    if (info)
        FExPaperInfo->Assign(info);
    else
        FExPaperInfo = std::make_unique<TExPaperInfo>(nullptr);
    FModified = true;
}

void TLabelData::SetImagePaperInfo(const TImagePaperInfo* info)
{
    if (info)
        FImagePaperInfo->Assign(info);
    else
        FImagePaperInfo->Clear();
    FModified = true;
}
