/*
 * Lets the user choose a matching set and puts it on the label. Attach supplies the service, the
 * genres and the sets, and Refill narrows the sets to those of the genre that fit the paper.
 * FFiltered then links the parts: its positions are the thumbnail numbers, its values the set
 * numbers, and the image pack, the selection test and the applying all go through it. The actions
 * given to the service apply the set, while the page's own buttons only ask the service for a
 * click. FService is null until Attach has run.
 */
#include "materials/FSheetWizard.h"

#include "materials/FImageBrowser.h"
#include "materials/UWizardInfo.h"

#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/ComboBox.h"

VCL_DEFINE_CLASS(TfrmSheetWizardDesign, "TfrmSheetWizardDesign")
VCL_DEFINE_CLASS(TfrmSheetWizardTextInput, "TfrmSheetWizardTextInput")
VCL_DEFINE_CLASS(TfrmSheetWizardFinish, "TfrmSheetWizardFinish")

namespace {

// The starting size must be one of SheetZoomStep's sizes (64, 96, 128, 192, 256), or the first
// zoom step jumps to 128.
constexpr int SetThumbnailSize = 128;

} // namespace

TfrmSheetWizardDesign::TfrmSheetWizardDesign(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSheetWizardDesign"));
    SetCaption(QStringLiteral("デザインの選択"));
    SetHelpContext(3001);
    resize(733, 440);
    SetDialogFont(this);
    BuildControls();
    // Closing frees the form, so the loader is stopped before the browser and the image pack it
    // works with go away.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        SetBrowser->StopLoader();
        action = vcl::TCloseAction::caFree;
    };
}

TfrmSheetWizardDesign::~TfrmSheetWizardDesign()
{
    // The form can also be destroyed without having been closed, so the loader is stopped here
    // again. The browser then leaves the panel before DestroyComponents takes both down.
    SetBrowser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmSheetWizardDesign::BuildControls()
{
    const auto addAction = [this](const QString& name, vcl::TNotifyEvent execute, vcl::TNotifyEvent update = {}) {
        return AddWizardAction(this, name, std::move(execute), std::move(update));
    };
    // One update handler serves the four actions that need a set. The sender is the action being
    // updated, which is what makes the cast valid, so use it for actions only.
    const vcl::TNotifyEvent whileSelected = [this](vcl::TObject* sender) {
        static_cast<vcl::TAction*>(sender)->SetEnabled(SetSelected());
    };
    // actFinish and actNext do the work and go to the service in Attach. actMoveNext and
    // actGoFinish below sit on the buttons and apply nothing themselves; they pass the click to
    // the service.
    actFinish = addAction(QStringLiteral("actFinish"), [this](vcl::TObject*) { ApplySelectedSet(); }, whileSelected);
    actNext = addAction(QStringLiteral("actNext"), [this](vcl::TObject*) { ApplySelectedSet(); }, whileSelected);
    actMoveNext = addAction(QStringLiteral("actMoveNext"), [this](vcl::TObject*) { FService->ClickNext(); }, whileSelected);
    actMoveNext->SetCaption(QStringLiteral("      次へ"));
    actMoveNext->SetHint(QStringLiteral("文字入力画面に進みます"));
    actGoFinish = addAction(QStringLiteral("actGoFinish"), [this](vcl::TObject*) { FService->ClickFinish(); }, whileSelected);
    actGoFinish->SetCaption(QStringLiteral("      完了"));
    actGoFinish->SetHint(QStringLiteral("ウィザードを完了してラベル編集画面を表示します"));
    actMaximize = addAction(
        QStringLiteral("actMaximize"),
        [this](vcl::TObject*) { SetBrowser->SetThumbnailSize(SheetZoomStep(SetBrowser->GetThumbnailSize(), true)); },
        [this](vcl::TObject* sender) {
            // 256 is the largest size. SheetZoomStep would answer an enlarging step from there
            // with 128, so the action has to be off.
            static_cast<vcl::TAction*>(sender)->SetEnabled(SetBrowser->GetThumbnailSize() != 256);
        });
    actMaximize->SetHint(QStringLiteral("プレビュー表示を拡大します"));
    actMinimize = addAction(
        QStringLiteral("actMinimize"),
        [this](vcl::TObject*) { SetBrowser->SetThumbnailSize(SheetZoomStep(SetBrowser->GetThumbnailSize(), false)); },
        [this](vcl::TObject* sender) {
            // Likewise 64 is the smallest size, from which a reducing step would lead to 128.
            static_cast<vcl::TAction*>(sender)->SetEnabled(SetBrowser->GetThumbnailSize() != 64);
        });
    actMinimize->SetHint(QStringLiteral("プレビュー表示を縮小します"));

    AddLabel(this, this, QString(), QStringLiteral("おそろいデザインの選択"), {8, 8});
    cmbGenre = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbGenre"), {160, 4, 200, 21});
    // A pure drop-down list takes no typed text, so the item index is enough for Refill to tell
    // the genre.
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbGenre->OnChange = [this](vcl::TObject*) { Refill(); };
    FormPanel1 = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {8, 32, 717, 332});
    FormPanel1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                            vcl::TAnchorKind::akBottom});
    FThumbnails = new TCustomImagePack(this);
    // The pack stores no pictures of its own sets: it asks for the count and for each image, both
    // taken from FFiltered as it is at that moment.
    FThumbnails->OnGetCount = [this](vcl::TObject*, int& count) { count = static_cast<int>(FFiltered.size()); };
    FThumbnails->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int no) {
        // A request before Attach or for a number outside the list leaves the picture untouched.
        // Refill keeps FFiltered empty when there is no paper, so a number in range also means
        // that there was a paper to dereference below.
        if (!FService || no < 0 || no >= static_cast<int>(FFiltered.size()))
            return;
        const TPaperInfo& paper = *FService->GetLabelData()->GetPaperInfo();
        DrawSheetWizardSet(paper, FSets.Templates(FFiltered[static_cast<size_t>(no)], paper, *FService->GetWizardInfo()),
                           *picture);
    };
    SetBrowser = new TfrmImageBrowser(this);
    SetBrowser->AfterConstruction();
    // The thumbnails draw on bitmaps and read templates: on the GUI thread.
    SetBrowser->SetThreaded(false);
    FormPanel1->EmbedForm(SetBrowser);
    SetBrowser->SetThumbnailSize(SetThumbnailSize);
    // A double click takes the same way as the next button, through the service, and so is subject
    // to the same selection check.
    SetBrowser->DblClickAction = actMoveNext;
    SetBrowser->SetImagePack(FThumbnails);
    pnlNoData = AddCaptionedControl<vcl::TPanel>(this, this, QStringLiteral("pnlNoData"),
                                                 QStringLiteral("このラベルに適合するテンプレートはありません"),
                                                 {190, 170, 340, 40});
    pnlNoData->SetVisible(false);

    AddLabel(this, this, QString(), QStringLiteral("表示倍率変更"), {8, 366});
    btnMaximize = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnMaximize"), QStringLiteral("＋"),
                                                    {8, 382, 28, 28});
    vcl::SetBitBtnAction(btnMaximize, actMaximize);
    btnMaximize->setToolTip(QStringLiteral("テンプレートの表示を拡大します"));
    btnMinimize = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnMinimize"), QStringLiteral("－"),
                                                    {40, 382, 28, 28});
    vcl::SetBitBtnAction(btnMinimize, actMinimize);
    btnPrev = AddWizardButton(this, this, QStringLiteral("btnPrev"), {508, 372, 68, 40}, TWizardButton::wbPrev,
                              QStringLiteral("      戻る"));
    // Going back needs no selected set, so this button has a plain handler instead of an action
    // that whileSelected could disable.
    btnPrev->OnClick = [this](vcl::TObject*) { FService->ClickPrev(); };
    btnNext = AddWizardButton(this, this, QStringLiteral("btnNext"), {582, 372, 68, 40}, TWizardButton::wbNext, {}, actMoveNext);
    btnDone = AddWizardButton(this, this, QStringLiteral("btnDone"), {656, 372, 69, 40}, TWizardButton::wbDone, {}, actGoFinish);
    for (TBitmapButton* button : {btnPrev, btnNext, btnDone})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
}

void TfrmSheetWizardDesign::Attach(ImWizService& service)
{
    FService = &service;
    service.PushNextPage(&NewWizardPage<TfrmSheetWizardTextInput>);
    // Without a wizard file the genre list and the sets stay empty, and Refill then shows
    // pnlNoData.
    if (const vcl::TMemIniFile* wizard = service.GetWizardInfo()->WizardFile()) {
        cmbGenre->Items()->SetText(wizard->ReadSection(QStringLiteral("Design.Genre")).join(QLatin1Char('\n')));
        FSets.Read(*wizard);
    }
    // This has to precede Refill, which reads the index. With no genres it is -1.
    cmbGenre->SetItemIndex(cmbGenre->Items()->Count() > 0 ? 0 : -1);
    Refill();
    service.SetFinishAction(actFinish);
    service.SetNextAction(actNext);
}

void TfrmSheetWizardDesign::Refill()
{
    const auto watch = CreateWatchCursor();
    // The pack is told before FFiltered changes and refreshed after it is complete; only then does
    // the browser build its items from the new count.
    FThumbnails->NotifyChanging();
    FFiltered.clear();
    const vcl::TMemIniFile* wizard = FService->GetWizardInfo()->WizardFile();
    const TPaperInfo* paper = FService->GetLabelData()->GetPaperInfo();
    // Genres are numbered from 1 in the order of the list: the third item has index 2 and stands
    // for genre 3. DesignGenre's -1 for a file without a genre matches no item.
    const int genre = cmbGenre->ItemIndex() + 1;
    // The genre is compared first, so the file checks of IsAvailable run only for sets of the
    // chosen genre. If sets 0, 2 and 5 pass, FFiltered is {0, 2, 5} and thumbnail 1 shows set 2.
    for (int set = 0; wizard && paper && set < FSets.Count(); ++set)
        if (FSets.DesignGenre(set, *wizard) == genre && FSets.IsAvailable(set, *paper, *FService->GetWizardInfo()))
            FFiltered.push_back(set);
    pnlNoData->SetVisible(FFiltered.empty());
    FThumbnails->Refresh();
    SetBrowser->FillItems();
    // With nothing to show the selection is -1, which makes SetSelected false and so disables the
    // actions that need a set.
    SetBrowser->SetSelectedIndex(FFiltered.empty() ? -1 : 0);
}

bool TfrmSheetWizardDesign::SetSelected() const
{
    const int index = SetBrowser->GetSelectedIndex();
    return index >= 0 && index < static_cast<int>(FFiltered.size());
}

void TfrmSheetWizardDesign::ApplySelectedSet()
{
    // Checked again here because the index goes straight into FFiltered, where -1 would be out of
    // range.
    if (!SetSelected())
        return;
    const TPaperInfo& paper = *FService->GetLabelData()->GetPaperInfo();
    const int set = FFiltered[static_cast<size_t>(SetBrowser->GetSelectedIndex())];
    ApplySheetWizardSet(*FService, FSets.Templates(set, paper, *FService->GetWizardInfo()));
}
