// The label document: its stored classes, the header, the working copy and the file.

#include "document/label/ULabelData.h"

#include "document/label/ULabelDataStreams.h"
#include "document/papers/UProductDB.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/OleError.h"
#include "platform/core/ScopeExit.h"

#include <QDebug>
#include <QScopeGuard>

#include <utility>

// ---- TLDObjects ----

const vcl::TClassInfo& TLDObjects::StaticClassInfo()
{
    // Publishes no properties: what this component stores is its children, the face's objects
    // handed out by GetChildren.
    static const vcl::TClassInfo info(std::in_place_type<TLDObjects>, QStringLiteral("TLDObjects"), [](auto&) {});
    return info;
}

TLDObjects::TLDObjects(vcl::TComponent* owner) : vcl::TComponent(owner) {}

// ---- TDataInfo ----

const vcl::TClassInfo& TDataInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDataInfo>, QStringLiteral("TDataInfo"), [](auto& p) {
        // The count is informative only: ReadDataInfo does not take it over, and LoadFromFile asks
        // GetSheetCount once the sheet list is open.
        p.Integer(QStringLiteral("SheetCount"), &TDataInfo::SheetCount, &TDataInfo::SetSheetCount).Stored(false);
        p.String(QStringLiteral("DataName"), &TDataInfo::DataName, &TDataInfo::SetDataName);
        p.Integer(QStringLiteral("CurrentSheetNo"), &TDataInfo::CurrentSheetNo, &TDataInfo::SetCurrentSheetNo);
        p.DateTime(QStringLiteral("LastPrint"), &TDataInfo::LastPrint, &TDataInfo::SetLastPrint);
        p.DateTime(QStringLiteral("LastSave"), &TDataInfo::LastSave, &TDataInfo::SetLastSave);
        p.Boolean(QStringLiteral("SheetMode"), &TDataInfo::SheetMode, &TDataInfo::SetSheetMode);
        // These three fields are tied to child components by name, so the names here must match
        // the ones WriteDataInfo gives the records before writing.
        p.Field(QStringLiteral("ProductInfo"), &TDataInfo::ProductInfo);
        p.Field(QStringLiteral("CreatorInfoE"), &TDataInfo::CreatorInfoE);
        p.Field(QStringLiteral("CreatorInfoJ"), &TDataInfo::CreatorInfoJ);
    });
    return info;
}

TDataInfo::TDataInfo(vcl::TComponent* owner) : vcl::TComponent(owner) {}

// Empty fields are passed over, so a header with only some of its records set can still be
// written.
void TDataInfo::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*)
{
    for (TProductInfo* record : {ProductInfo, CreatorInfoE, CreatorInfoJ})
        if (record)
            proc(record);
}

// ---- TLabelData ----

const vcl::TClassInfo& TLabelData::StaticClassInfo()
{
    // Only the settings of a single sheet are published here; document-wide values such as
    // DataName go through TDataInfo instead.
    static const vcl::TClassInfo info(std::in_place_type<TLabelData>, QStringLiteral("TLabelData"), [](auto& p) {
        p.template Object<TGuide>(QStringLiteral("Guide"), &TLabelData::Guide, &TLabelData::SetGuide);
        p.template Object<TGrid>(QStringLiteral("Grid"), &TLabelData::Grid, &TLabelData::SetGrid);
        p.Integer(QStringLiteral("CurrentLabelNo"), &TLabelData::CurrentLabelNo, &TLabelData::SetCurrentLabelNo);
        p.Boolean(QStringLiteral("SeparatelyDesign"), &TLabelData::SeparatelyDesign,
                  &TLabelData::SetSeparatelyDesign);
        p.String(QStringLiteral("SheetName"), &TLabelData::SheetName, &TLabelData::SetSheetName);
    });
    return info;
}

// Makes the helper objects but no storage, sheet list or paper, and leaves FSheetNo at -1. Both
// the public constructor and LoadFromFile start from this state and add a working copy themselves.
TLabelData::TLabelData(vcl::TComponent* owner, TBare)
    : vcl::TComponent(owner),
      FGuide(std::make_unique<TGuide>()),
      FGrid(std::make_unique<TGrid>()),
      FExPaperInfo(std::make_unique<TExPaperInfo>(nullptr)),
      FImagePaperInfo(std::make_unique<TImagePaperInfo>(nullptr)),
      FProductInfo(std::make_unique<TProductInfo>(nullptr)),
      FCreatorInfoE(std::make_unique<TProductInfo>(nullptr)),
      FCreatorInfoJ(std::make_unique<TProductInfo>(nullptr))
{
    FImagePaperInfo->Clear();
}

TLabelData::TLabelData(vcl::TComponent* owner) : TLabelData(owner, TBare{})
{
    // The storage comes first because the sheet list is opened on it by reference.
    FStorage = std::make_unique<TTemporaryStorage>();
    FSheetList = std::make_unique<TDocStorageList>(*FStorage, SheetListPath);
    FGrid->SetSize(50);
    if (ProductDB) {
        if (ProductDB->GetProductCount() > 0)
            ProductDB->ReadProduct(0, *FProductInfo);
        // The creator records are read only when the database holds at least two info entries;
        // with 0 or 1 both stay as they were constructed.
        if (ProductDB->GetInfoCount() > 1) {
            ProductDB->ReadCreatorInfoE(*FCreatorInfoE);
            ProductDB->ReadCreatorInfoJ(*FCreatorInfoJ);
        }
    }
    FLastPrint = FLastSave = FOpenTime = vcl::Now();
    NewSheet();
    // Cleared last, so that whatever NewSheet does, a fresh document starts unmodified.
    FModified = false;
}

TLabelData::~TLabelData()
{
    // The nodes of the working copy go before it.
    FSheet.reset();
    FSheetList.reset();
}

// Trades everything that came from the file, so the other document ends up holding the old state
// and frees it. The two creator records and FModified are left out: the document keeps its own
// creators, and the caller sets the flag.
void TLabelData::SwapDocument(TLabelData& other)
{
    std::swap(FStorage, other.FStorage);
    std::swap(FSheetList, other.FSheetList);
    std::swap(FSheet, other.FSheet);
    std::swap(FSheetNo, other.FSheetNo);
    SwapSheetState(other);
    std::swap(FDataName, other.FDataName);
    std::swap(FLastPrint, other.FLastPrint);
    std::swap(FLastSave, other.FLastSave);
    std::swap(FOpenTime, other.FOpenTime);
    std::swap(FSheetMode, other.FSheetMode);
    std::swap(FProductInfo, other.FProductInfo);
}

void TLabelData::LoadFromFile(const QString& fileName)
{
    // Everything is read into a bare document first and taken over at the end.
    TLabelData loaded(nullptr, TBare{});
    loaded.FStorage = std::make_unique<TTemporaryStorage>();
    loaded.FStorage->LoadFromFile(fileName);
    loaded.FSheetList = std::make_unique<TDocStorageList>(*loaded.FStorage, SheetListPath);
    // ReadDataInfo replaces the product record only when the header has one, so the present record
    // is copied in first as the fallback.
    loaded.FProductInfo->Assign(FProductInfo.get());
    loaded.ReadDataInfo();
    const int count = loaded.GetSheetCount();
    // A document has a sheet: a file whose sheet list names none is no label document.
    if (count == 0)
        throw vcl::EOleSysError(vcl::STG_E_FILENOTFOUND);
    // With 3 sheets, a stored number of 2 is kept, while 3 or -1 becomes 0.
    if (loaded.FSheetNo < 0 || loaded.FSheetNo >= count)
        loaded.FSheetNo = 0;
    // Must come before SelectSheet: a sheet that lacks some of its parts keeps the state already
    // held in the target.
    CopySheetStateTo(loaded);
    loaded.SelectSheet(loaded.FSheetNo);
    // All reading is done by now. An exception before this point only destroys the bare document
    // and its working copy.
    SwapDocument(loaded);
    FModified = false;
}

void TLabelData::SaveToFile(const QString& fileName)
{
    SaveSheet();
    // Written before the loop below moves through the sheets, so the header names the sheet the
    // user had current. LastSave goes out as it is held; this method does not set it.
    WriteDataInfo();
    const int current = FSheetNo;
    {
        // With sheet 1 of 3 current, the loop visits 0, 1 and 2, and leaving the block goes back
        // to 1, which also flushes sheet 2. The block must therefore close before the working copy
        // is written to the file.
        const vcl::TScopeExit reselect([&] { SetCurrentSheetNo(current); });
        for (int i = 0; i < GetSheetCount(); ++i) {
            // Only the switch is guarded. An exception from compressing leaves the method before
            // the file is written and before FModified is cleared.
            try {
                SetCurrentSheetNo(i);
            } catch (const vcl::Exception& e) {
                // A sheet that cannot be read is written back as it was read.
                qWarning("Sheet %d is saved as it stands: %s", i, e.what());
                continue;
            }
            MakeMissingPreviews();
            CompressFaces();
        }
    }
    FStorage->SaveToFile(fileName);
    FModified = false;
}

void TLabelData::ReadDataInfo()
{
    TDataInfo info(nullptr);
    {
        // The inner block closes the stream as soon as the header has been read.
        TDocStream stream(*FStorage, DataInfoName, vcl::fmOpenRead);
        vcl::ReadComponentRes(stream, info);
    }
    FDataName = info.DataName();
    FSheetNo = info.CurrentSheetNo();
    FLastPrint = info.LastPrint();
    FLastSave = info.LastSave();
    FSheetMode = info.SheetMode();
    if (info.ProductInfo) {
        // Copied, because the record read belongs to the local header and is freed with it.
        FProductInfo->Assign(info.ProductInfo);
        FProductInfo->SetDefaultFieldNames();
    }
    FOpenTime = vcl::Now();
}

void TLabelData::WriteDataInfo()
{
    TDataInfo info(nullptr);
    info.SetSheetCount(GetSheetCount());
    info.SetDataName(FDataName);
    info.SetCurrentSheetNo(FSheetNo);
    info.SetLastPrint(FLastPrint);
    info.SetLastSave(FLastSave);
    info.SetSheetMode(FSheetMode);
    // The records are only lent to the header for the write; this document goes on owning them.
    info.ProductInfo = FProductInfo.get();
    info.CreatorInfoE = FCreatorInfoE.get();
    info.CreatorInfoJ = FCreatorInfoJ.get();
    // The records need these names while they are written, since reading finds them by name. The
    // guard below clears the names again on every way out, including an exception.
    FProductInfo->SetName(QStringLiteral("ProductInfo"));
    FCreatorInfoE->SetName(QStringLiteral("CreatorInfoE"));
    FCreatorInfoJ->SetName(QStringLiteral("CreatorInfoJ"));
    const auto clearNames = qScopeGuard([this] {
        for (TProductInfo* record : {FProductInfo.get(), FCreatorInfoE.get(), FCreatorInfoJ.get()})
            record->SetName(QString());
    });
    WriteResourceComponent(*FStorage, DataInfoName, info);
}

void RegisterLabelDataClasses()
{
    // ReadFace gives ReadComponentRes no object to fill, so the reader has to find TLDObjects by
    // its stored class name. These classes must be registered before a face is read.
    vcl::RegisterClasses(
        {&TLabelData::StaticClassInfo(), &TLDObjects::StaticClassInfo(), &TDataInfo::StaticClassInfo()});
}
