// The main window's document commands: new, open, save, save as, the save prompt, the
// title, hosting the view and the template application.
#include "editor/FMain.h"

#include "editor/EditorViewState.h"
#include "editor/FLayout.h"
#include "editor/FSheet.h"

#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawObject.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "foundation/USupportUtil.h"

#include "materials/FOpenFile.h"
#include "materials/UTemplateList.h"

#include "printing/FPaperSelect.h"
#include "printing/PrintingServices.h"

#include "platform/core/StringList.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

const QString ModifiedQuestion = QStringLiteral("データが修正されています\r\n保存しますか？");
const QString NotADocumentMessage = QStringLiteral("指定されたファイルは「%s」のデータではありません");
const QString SaveFailedMessage = QStringLiteral("データの保存に失敗しました");

QString ApplicationTitle()
{
    return vcl::Application ? vcl::Application->Title() : QString();
}

// Number when it names one of Count entries, else 0.
int WithinRange(int number, int count)
{
    return number >= 0 && number < count ? number : 0;
}

// The paper database's record of that store for the paper, or null.
template <class T>
std::unique_ptr<T> ExtraRecord(const TPapersV2& papers, const QString& store, const QString& paperName)
{
    std::unique_ptr<TExtraPaperInfo> record = papers.GetExtraPaperInfo(store, paperName);
    if (auto* typed = dynamic_cast<T*>(record.get())) {
        record.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

// Reads what the layout view shows of the document, the sheet names and the current
// face, so that a part that cannot be read fails the open before the document is swapped in.
void ReadShownParts(TLabelData& document)
{
    vcl::TStringList names;
    document.GetSheetNames(names);
    const TPaperInfo* paper = document.GetPaperInfo();
    if (!paper || paper->GetFaceCount() == 0)
        return;
    TDOList objects;
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    document.ReadFace(document.CurrentLabelNo(), objects);
}

void ResetZooms()
{
    LayoutZoom = 0;
    SheetZoom = 0;
}

} // namespace

QString TfrmMain::FileName() const
{
    return SaveDialog1->FileName();
}

TfrmLayout* TfrmMain::HostedLayout() const
{
    return dynamic_cast<TfrmLayout*>(FormPanel1->HostedForm());
}

bool TfrmMain::IsDocumentModified()
{
    if (FDocument->Modified())
        return true;
    TfrmLayout* layout = HostedLayout();
    return layout && layout->IsFaceModified();
}

void TfrmMain::StoreEditor()
{
    if (TfrmLayout* layout = HostedLayout())
        layout->StoreFace();
}

void TfrmMain::RefreshEditor()
{
    if (TfrmLayout* layout = HostedLayout())
        layout->ShowDocument();
    else if (auto* sheet = dynamic_cast<TfrmSheet*>(FormPanel1->HostedForm()))
        sheet->SetDocument(FDocument);
}

void TfrmMain::HostForm(vcl::TCustomForm* form)
{
    StoreEditor();
    FormPanel1->EmbedForm(form);
    RefreshEditor();
}

void TfrmMain::actLayoutExecute(vcl::TObject*)
{
    SwitchView(false);
}

void TfrmMain::actSheetExecute(vcl::TObject*)
{
    SwitchView(true);
}

void TfrmMain::SwitchView(bool sheet)
{
    vcl::TCustomForm* hosted = FormPanel1->HostedForm();
    if (hosted && !hosted->CloseQuery())
        return;
    // The outgoing view goes only once its successor is hosted; it gives up its name first.
    if (hosted)
        hosted->SetName(QString());
    // The editor taking over starts from the zoom and panels of the one it replaces.
    if (auto* outgoing = dynamic_cast<TfrmLayout*>(hosted))
        outgoing->WriteViewState();
    if (!sheet)
        ShowImageExplorer(false);
    else
        HideImageExplorer();
    if (ActionHistory)
        ActionHistory->Clear();
    FDocument->SetSheetMode(sheet);
    vcl::TForm* view = sheet ? static_cast<vcl::TForm*>(new TfrmSheet(this)) : new TfrmLayout(this);
    view->AfterConstruction();
    HostForm(view);
}

void TfrmMain::ChangeSheetPaper(const TPaperInfo& paper, bool separatelyDesign)
{
    StoreEditor();
    std::unique_ptr<TExPaperInfo> extra;
    std::unique_ptr<TImagePaperInfo> images;
    if (const TPapersV2* papers = PrintingServices().Papers) {
        extra = ExtraRecord<TExPaperInfo>(*papers, QStringLiteral("ExtraInfos"), paper.PaperName());
        images = ExtraRecord<TImagePaperInfo>(*papers, QStringLiteral("PaperImages"), paper.PaperName());
    }
    FDocument->ChangePaper(&paper);
    FDocument->SetSeparatelyDesign(separatelyDesign);
    FDocument->SetExPaperInfo(extra.get());
    FDocument->SetImagePaperInfo(images.get());
    FDocument->SetCurrentLabelNo(0);
    actPaperInfoToPrinter->Execute();
    // The hosted view is made again from the document.
    if (dynamic_cast<TfrmSheet*>(FormPanel1->HostedForm()))
        actSheet->Execute();
    else
        actLayout->Execute();
}

void TfrmMain::actSelectPaperExecute(vcl::TObject*)
{
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers || !FDocument)
        return;
    // The fit question reads the faces from the document.
    StoreEditor();
    TfrmPaperSelect dialog(this, papers);
    dialog.AfterConstruction();
    dialog.SetLabelData(FDocument);
    dialog.CheckFit = true;
    if (dialog.ShowModal() == vcl::mrOk)
        ChangeSheetPaper(*dialog.GetSelectedPaper(), dialog.UseDefaultDesign);
}

void TfrmMain::UpdateTitle()
{
    const QString name = FileName().isEmpty() ? QStringLiteral("新規作成") : vcl::ExtractFileName(FileName());
    SetCaption(vcl::Format(ExpandMacroString(QStringLiteral("$(TitleBarFormat)")), {name}));
}

bool TfrmMain::SaveChangesPrompt()
{
    if (!IsDocumentModified())
        return true;
    const vcl::TModalResult answer =
        AppMessageBox(ModifiedQuestion, {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo, vcl::TBitBtnKind::bkCancel}, 0, 2);
    if (answer == vcl::mrNo)
        return true;
    if (answer != vcl::mrYes)
        return false;
    actSave->Execute();
    return !IsDocumentModified();
}

void TfrmMain::ShowNewDocument()
{
    // A new document's view starts from the fit, whatever zoom the outgoing editor had.
    if (TfrmLayout* layout = HostedLayout()) {
        layout->SetFaceModified(false);
        layout->WriteViewState();
    }
    ResetZooms();
    actPaperInfoToPrinter->Execute();
    if (FDocument->SheetMode())
        actSheet->Execute();
    else
        actLayout->Execute();
    ResetZooms();
}

void TfrmMain::InstallDocument(std::unique_ptr<TLabelData> document, const QString& fileName)
{
    // The outgoing view still shows the old document: it goes only after the new view is built.
    const std::unique_ptr<TLabelData> old(FDocument);
    // The window owns its document, so that it goes with the window (the wizard's comes without owner).
    if (document->Owner() != this) {
        if (vcl::TComponent* owner = document->Owner())
            owner->RemoveComponent(document.get());
        InsertComponent(document.get());
    }
    FDocument = document.release();
    SaveDialog1->SetFileName(fileName);
    UpdateTitle();
    ShowNewDocument();
}

bool TfrmMain::NewLabelData(bool /*useDefaultPaper: the only paper a new label takes*/)
{
    if (!SaveChangesPrompt())
        return false;
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers || papers->GetCount() == 0)
        return false;
    const int index =
        WithinRange(papers->IndexOfPaper(ReadSettingString(QStringLiteral("DefaultPaperName"), QString())),
                    papers->GetCount());
    std::unique_ptr<TPaperInfo> paper(
        static_cast<TPaperInfo*>(CloneComponent(papers->GetPaper(index), nullptr)));
    paper->SetLandscape(ReadSettingBool(QStringLiteral("DefaultLandScape"), false));
    const bool separately =
        dynamic_cast<TFreePaperInfo*>(paper.get()) || ReadSettingBool(QStringLiteral("DefaultDesign"), true);
    const auto extra = ExtraRecord<TExPaperInfo>(*papers, QStringLiteral("ExtraInfos"), paper->PaperName());
    const auto images = ExtraRecord<TImagePaperInfo>(*papers, QStringLiteral("PaperImages"), paper->PaperName());

    auto document = std::make_unique<TLabelData>(this);
    document->ChangePaper(paper.get());
    document->SetSeparatelyDesign(separately);
    document->SetImagePaperInfo(images.get());
    document->SetExPaperInfo(extra.get());
    document->SetModified(false);
    InstallDocument(std::move(document), QString());
    return true;
}

bool TfrmMain::OpenFile(const QString& fileName)
{
    if (!SaveChangesPrompt())
        return false;
    if (!fileName.isEmpty())
        return LoadLabelFile(fileName, -1, -1);
    TTemplateInfo chosen;
    {
        // The dialog's thumbnail reader goes before the file is opened.
        TfrmOpenFile dialog(this);
        dialog.AfterConstruction();
        if (dialog.ShowModal() != vcl::mrOk)
            return false;
        chosen = *dialog.GetSelectedInfo();
    }
    return LoadLabelFile(chosen.FileName, chosen.SheetNo, chosen.FaceNo);
}

bool TfrmMain::LoadLabelFile(const QString& fileName, int sheetNo, int faceNo)
{
    if (fileName.isEmpty())
        return false;
    const auto cursor = CreateWatchCursor();
    auto document = std::make_unique<TLabelData>(this);
    try {
        document->LoadFromFile(fileName);
        if (sheetNo != -1)
            document->SetCurrentSheetNo(WithinRange(sheetNo, document->GetSheetCount()));
        const TPaperInfo* paper = document->GetPaperInfo();
        const int faceCount = paper ? paper->GetFaceCount() : 0;
        document->SetCurrentLabelNo(WithinRange(faceNo != -1 ? faceNo : document->CurrentLabelNo(), faceCount));
        ReadShownParts(*document);
        document->SetModified(false);
    } catch (const std::exception&) {
        hmOpenFile->Remove(fileName);
        AppMessageBox(vcl::Format(NotADocumentMessage, {ApplicationTitle()}), {vcl::TBitBtnKind::bkOK}, 0, -1);
        return false;
    }
    InstallDocument(std::move(document), fileName);
    hmOpenFile->Add(fileName);
    hmFileFolder->Add(vcl::ExtractFilePath(fileName));
    return true;
}

bool TfrmMain::SaveToCurrentFile()
{
    const auto cursor = CreateWatchCursor();
    try {
        StoreEditor();
        FDocument->SetLastSave(vcl::Now());
        FDocument->SaveToFile(FileName());
    } catch (const std::exception&) {
        AppMessageBox(SaveFailedMessage, {vcl::TBitBtnKind::bkOK}, 0, -1);
        return false;
    }
    UpdateTitle();
    hmOpenFile->Add(FileName());
    hmFileFolder->Add(vcl::ExtractFilePath(FileName()));
    return true;
}

void TfrmMain::actSaveExecute(vcl::TObject* sender)
{
    if (FileName().isEmpty())
        actSaveAsExecute(sender);
    else
        SaveToCurrentFile();
}

void TfrmMain::actSaveAsExecute(vcl::TObject*)
{
    const QString previous = FileName();
    if (!SaveDialog1->Execute())
        return;
    // The chosen name becomes the document's only once the document is written under it.
    if (!SaveToCurrentFile()) {
        SaveDialog1->SetFileName(previous);
        UpdateTitle();
    }
}

void TfrmMain::actNewExecute(vcl::TObject*)
{
    NewLabelData(true);
}

void TfrmMain::actOpenExecute(vcl::TObject*)
{
    OpenFile(QString());
}

void TfrmMain::ApplyTemplateObjects(const vcl::TRect& sourceRect, TDOList& objects)
{
    const auto cursor = CreateWatchCursor();
    StoreEditor();
    vcl::TRect target;
    FDocument->GetPaperInfo()->GetFaceBounds(FDocument->CurrentLabelNo(), target);
    vcl::TRect source = sourceRect;
    vcl::OffsetRect(source, -source.Left, -source.Top);
    vcl::OffsetRect(target, -target.Left, -target.Top);
    ScaleObjects(objects, source, target);
    UpdateFieldTexts(objects, *FDocument,
                     {TFieldType::ftProduct, TFieldType::ftCreatorJapanese, TFieldType::ftCreatorEnglish});
    // The face is replaced, the other faces keep their unsaved edits: the document stays modified.
    FDocument->WriteFace(FDocument->CurrentLabelNo(), objects);
    if (TfrmLayout* layout = HostedLayout())
        layout->SetFaceModified(false);
    RefreshEditor();
}

void TfrmMain::ApplyTemplateFile(const TTemplateInfo& entry)
{
    TDOList objects;
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    vcl::TRect source;
    // A face the file no longer has raises before the current face is touched.
    ReadTemplateFace(entry, objects, source);
    ApplyTemplateObjects(source, objects);
}

void UpdateFieldTexts(const TDOList& objects, const TLabelData& document, TFieldTypes kinds)
{
    for (int i = 0; i < objects.Count(); ++i) {
        auto* text = dynamic_cast<TLOText*>(objects.Items(i));
        if (!text || text->FieldNo() <= 0 || !kinds.Contains(text->FieldType()))
            continue;
        const TProductInfo* record = text->FieldType() == TFieldType::ftProduct ? document.ProductInfo()
            : text->FieldType() == TFieldType::ftCreatorJapanese                ? document.CreatorInfoJ()
                                                                                 : document.CreatorInfoE();
        // A field the record does not have leaves the text as it is.
        if (text->FieldNo() <= record->Items()->Count())
            text->SetText(record->Items()->GetItem(text->FieldNo() - 1)->Info());
    }
}
