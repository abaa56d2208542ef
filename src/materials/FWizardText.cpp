/*
 * Builds the text page, fills it with inputs for the document's wizard texts and carries edits
 * back into the document. TWizardTextSupport sits between the two: BuildInputs collects texts from
 * the document and creates controls in sbxBase, and Commit reads those controls and applies them
 * to the document. FSheetWizard decides whether that covers the current face or all faces, and
 * whether the paper preview takes part. Attach must come first, because the handlers, Commit and
 * the refresh methods use the service it stores.
 */
#include "materials/FWizardText.h"

#include "materials/FWizardFinish.h"
#include "materials/FSheetWizard.h"

#include "albums/FAlbumData.h"
#include "albums/FMusicDiscImport.h"
#include "albums/UAlbumInfo.h"

#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"
#include "controls/UScaleScrollBox.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScrollBox.h"

#include <QPointer>

VCL_DEFINE_CLASS(TfrmWizardTextInput, "TfrmWizardTextInput")

namespace {

// Covers the two input kinds the page uses; another kind of control yields an empty string.
QString InputText(const vcl::TObject* control)
{
    if (const auto* edit = dynamic_cast<const vcl::TEdit*>(control))
        return edit->Text();
    if (const auto* memo = dynamic_cast<const vcl::TMemo*>(control))
        return memo->Text();
    return {};
}

} // namespace

TfrmWizardTextInput::TfrmWizardTextInput(vcl::TComponent* owner) : TfrmWizardTextInput(owner, false) {}

TfrmWizardTextInput::TfrmWizardTextInput(vcl::TComponent* owner, bool sheetWizard)
    : vcl::TForm(owner), FSheetWizard(sheetWizard), FSupport(std::make_unique<TWizardTextSupport>())
{
    SetName(QStringLiteral("frmWizardTextInput"));
    SetCaption(QStringLiteral("文字の入力"));
    SetHelpContext(sheetWizard ? 3002 : 2002);
    resize(733, 440);
    setMinimumSize(654, 311);
    SetDialogFont(this);
    BuildControls();
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmWizardTextInput::~TfrmWizardTextInput()
{
    // The support object goes while the controls it worked on still exist. Left to the member's
    // own destruction, it would go after DestroyComponents.
    FSupport.reset();
    DestroyComponents();
}

// Creates the fixed parts of the page once, before a service is known. The inputs that depend on
// the document come later, from BuildInputs, and are rebuilt when the face changes.
void TfrmWizardTextInput::BuildControls()
{
    Preview.Build(this, this, {8, 8, 240, 330});
    Preview.DrawFaceLines = true;
    Preview.PaperSite->setFocusPolicy(Qt::ClickFocus);
    Preview.PaperSite->OnFaceClick = [this](vcl::TObject*) { FaceClick(); };
    if (FSheetWizard) {
        // The matching-set page shows the label view alone.
        Preview.cbPreviewMode->SetChecked(true);
        Preview.cbPreviewMode->setVisible(false);
        Preview.pnlSheetView->SetVisible(false);
        Preview.sbxLabelView->SetVisible(true);
        Preview.lblSelectGuid->SetVisible(false);
    }

    grpInput = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("文字項目の入力"),
                                                  {256, 8, 469, 322});
    grpInput->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                          vcl::TAnchorKind::akBottom});
    sbxBase = AddControl<vcl::TScrollBox>(this, grpInput, QStringLiteral("sbxBase"), {8, 18, 453, 296});
    // The box paints no background of its own: the window's fills it.
    sbxBase->setAttribute(Qt::WA_OpaquePaintEvent, false);
    sbxBase->setAutoFillBackground(true);
    sbxBase->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                         vcl::TAnchorKind::akBottom});
    lblSkeleton = AddLabel(this, sbxBase, QStringLiteral("lblSkeleton"), QStringLiteral("lblSkeleton"), {8, 8});
    lblSkeleton->SetVisible(false);
    edtSkeleton = AddControl<vcl::TEdit>(this, sbxBase, QStringLiteral("edtSkeleton"), {120, 8, 300, 21});
    edtSkeleton->SetTag(-1);
    edtSkeleton->SetVisible(false);
    edtSkeleton->OnEnter = [this](vcl::TObject* sender) { InputEnter(sender); };
    edtSkeleton->OnExit = [this](vcl::TObject* sender) { InputExit(sender); };
    edtSkeleton->OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Clearing the key uses up Enter. FEnteredText keeps the value from when the input was
            // entered, so leaving the input after Enter commits a changed text once more.
            key = 0;
            CommitAndRefresh();
        }
    };
    memoSkeleton = AddControl<vcl::TMemo>(this, sbxBase, QStringLiteral("memoSkeleton"), {120, 8, 300, 40});
    memoSkeleton->SetTag(-1);
    memoSkeleton->SetScrollBars(vcl::TScrollStyle::ssVertical);
    memoSkeleton->SetVisible(false);
    memoSkeleton->OnEnter = [this](vcl::TObject* sender) { InputEnter(sender); };
    memoSkeleton->OnExit = [this](vcl::TObject* sender) { InputExit(sender); };
    lblTextNotFound = AddLabel(this, grpInput, QStringLiteral("lblTextNotFound"),
                               QStringLiteral("このテンプレートに入力文字項目はありません"), {24, 40});
    lblTextNotFound->SetHint(QStringLiteral("ラベル編集画面で文字を追加できます"));

    const auto addAction = [this](const QString& name, const QString& caption, const QString& hint,
                                  vcl::TNotifyEvent execute) {
        vcl::TAction* action = AddWizardAction(this, name, std::move(execute));
        action->SetCaption(caption);
        action->SetHint(hint);
        return action;
    };
    const bool sheet = FSheetWizard;
    // Two pairs of actions: actFinish and actNext go to the service in Attach and write the inputs
    // to the document, while actGoNext and actGoFinish sit on the page's buttons and only ask the
    // service to move.
    actFinish = addAction(QStringLiteral("actFinish"), {}, {}, [this](vcl::TObject*) { Commit(); });
    actNext = addAction(QStringLiteral("actNext"), {}, {}, [this](vcl::TObject*) { Commit(); });
    actCDImport = addAction(QStringLiteral("actCDImport"), QStringLiteral("音楽CD..."),
                            QStringLiteral("音楽CDからの曲名取り込みダイアログを開きます"),
                            [this](vcl::TObject*) { CDImportClick(); });
    actAlbumInfo = addAction(QStringLiteral("actAlbumInfo"), QStringLiteral("アルバム情報..."),
                             QStringLiteral("アルバム情報を編集します"), [this](vcl::TObject*) { AlbumInfoClick(); });
    // The matching-set page makes room for the pictogram with leading spaces in the caption; the
    // single-label page shifts the text of btnNext and btnDone further down instead.
    actGoNext = addAction(QStringLiteral("actGoNext"), sheet ? QStringLiteral("      次へ") : QStringLiteral("次へ"),
                          QStringLiteral("作成データの確認画面に進みます"), [this](vcl::TObject*) { FService->ClickNext(); });
    actGoFinish = addAction(QStringLiteral("actGoFinish"), sheet ? QStringLiteral("      完了") : QStringLiteral("完了"),
                            QStringLiteral("ウィザードを完了してラベル編集画面を表示します"),
                            [this](vcl::TObject*) { FService->ClickFinish(); });

    // The caption stays empty because the action carries it. Enabling or disabling the action in
    // BuildInputs is also what governs this button.
    btnCDImport = AddWizardButton(this, this, QStringLiteral("btnCDImport"), {256, 338, 110, 26}, TWizardButton::wbOther,
                                  {}, actCDImport);
    btnAlbum = AddWizardButton(this, this, QStringLiteral("btnAlbum"), {370, 338, 110, 26}, TWizardButton::wbOther, {},
                               actAlbumInfo);
    btnPrev = AddWizardButton(this, this, QStringLiteral("btnPrev"), {508, 372, 68, 40}, TWizardButton::wbPrev,
                              QStringLiteral("      戻る"));
    btnPrev->setToolTip(QStringLiteral("デザインの選択画面に戻ります"));
    btnPrev->OnClick = [this](vcl::TObject*) { FService->ClickPrev(); };
    btnNext = AddWizardButton(this, this, QStringLiteral("btnNext"), {582, 372, 68, 40}, TWizardButton::wbNext, {}, actGoNext);
    btnDone = AddWizardButton(this, this, QStringLiteral("btnDone"), {656, 372, 69, 40}, TWizardButton::wbDone, {},
                              actGoFinish);
    // These two keep to the lower left and the three navigation buttons to the lower right, so the
    // groups move apart as the window widens.
    for (TBitmapButton* button : {btnCDImport, btnAlbum})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akBottom});
    // The captions of the single-label page have no room left for the pictogram: they move right.
    for (TBitmapButton* button : {btnNext, btnDone})
        if (!FSheetWizard) {
            button->SetTextOffset(true);
            button->TextPosition()->SetUpHorz(12);
            button->TextPosition()->SetDownHorz(13);
        }
    for (TBitmapButton* button : {btnPrev, btnNext, btnDone})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
}

// Stores the service before anything else, since BuildInputs reads the document through it. The
// actions are registered only once the inputs exist, so a commit finds something to read.
void TfrmWizardTextInput::Attach(ImWizService& service)
{
    FService = &service;
    service.PushNextPage(FSheetWizard ? &NewWizardPage<TfrmSheetWizardFinish> : &NewWizardPage<TfrmWizardFinish>);
    Preview.RefreshLabelView(*service.GetLabelData());
    BuildInputs();
    service.SetFinishAction(actFinish);
    service.SetNextAction(actNext);
    // The matching-set page has hidden its sheet view, so it needs no paper drawn.
    if (!FSheetWizard)
        Preview.ShowPaper(service, service.GetLabelData()->CurrentLabelNo());
}

// Expects an FSupport that has not collected yet; FaceClick replaces the object before calling
// this again. Without inputs the album actions are disabled, as an album would have no field to
// fill, and the notice is shown instead.
void TfrmWizardTextInput::BuildInputs()
{
    // The choice of faces must match the one in Commit, or texts collected from one set of faces
    // would be applied to another.
    FSupport->Collect(*FService->GetLabelData(), FSheetWizard ? TWizardFaces::wfAll : TWizardFaces::wfCurrent);
    FSupport->BuildControls(*sbxBase);
    const bool inputs = FSupport->Count() > 0;
    lblTextNotFound->SetVisible(!inputs);
    actAlbumInfo->SetEnabled(inputs);
    actCDImport->SetEnabled(inputs);
}

// Values travel from the controls into FSupport and from there into the document. Applying before
// reading would write the values from the previous read. In single-label mode the target is the
// document's current face, so that must still be the face the inputs were built for.
void TfrmWizardTextInput::Commit()
{
    FSupport->ReadControls(*sbxBase);
    FSupport->Apply(*FService->GetLabelData(), FSheetWizard ? TWizardFaces::wfAll : TWizardFaces::wfCurrent);
}

void TfrmWizardTextInput::CommitAndRefresh()
{
    Commit();
    RefreshLabelView();
}

// Redraws the label view at once, but only marks the current face as stale for the paper preview.
void TfrmWizardTextInput::RefreshLabelView()
{
    TLabelData& document = *FService->GetLabelData();
    Preview.RefreshLabelView(document);
    if (!FSheetWizard)
        Preview.MarkStale(document.CurrentLabelNo());
}

void TfrmWizardTextInput::InputEnter(vcl::TObject* sender)
{
    FEnteredText = InputText(sender);
}

// A single-label input left as it was entered causes no commit or redraw: going in with "ABC" and
// out with "ABC" does nothing. The matching-set page commits on leaving regardless.
void TfrmWizardTextInput::InputExit(vcl::TObject* sender)
{
    if (FSheetWizard || InputText(sender) != FEnteredText)
        CommitAndRefresh();
}

// Moves the inputs to the clicked face in a fixed order: save, switch, redraw, rebuild. A negative
// number means no face is selected, and the page stays as it is.
void TfrmWizardTextInput::FaceClick()
{
    const int face = Preview.PaperSite->GetSelectedFaceNo();
    if (face < 0)
        return;
    // What was typed belongs to the face it was typed for.
    Commit();
    // Must follow Commit, which writes to the current face. Going from face 2 to face 5, switching
    // first would put the texts typed for 2 onto 5.
    FService->GetLabelData()->SetCurrentLabelNo(face);
    RefreshLabelView();
    // The old object holds the previous face's texts, so collecting starts again from an empty
    // one.
    FSupport = std::make_unique<TWizardTextSupport>();
    BuildInputs();
}

// Cancelling leaves inputs and document untouched. The dialog is destroyed on either way out, so
// the album is copied into a local first.
void TfrmWizardTextInput::CDImportClick()
{
    const auto dialog = std::make_unique<TfrmMusicDiscImport>(Owner());
    dialog->AfterConstruction();
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    TAlbumInfo album;
    dialog->GetAlbum(album);
    FSupport->FillFromAlbum(album, *sbxBase);
    // Filling the controls from code does not leave an input, so InputExit cannot be relied on to
    // save; the commit is made here.
    CommitAndRefresh();
}

// Works like CDImportClick, but reads the album through the editor's own pointer, which is why the
// inputs are filled while the editor still exists.
void TfrmWizardTextInput::AlbumInfoClick()
{
    const auto editor = std::make_unique<TfrmAlbumData>(Owner());
    editor->AfterConstruction();
    // Has to be set before the dialog is shown.
    editor->AlbumOnly = true;
    if (editor->ShowModal() != vcl::mrOk)
        return;
    FSupport->FillFromAlbum(*editor->Album(), *sbxBase);
    CommitAndRefresh();
}
