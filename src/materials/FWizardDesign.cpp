/*
 * Builds the design page and keeps its lists in step with the face picked on the sheet preview.
 * Attach stores the service and runs FaceClick, which fills FFaceFilter from the face;
 * RefreshTemplates scans the folder for that filter, and FilterTemplates narrows the scan to one
 * genre. FFiltered holds positions in FTemplateList, so it is rebuilt after every scan and before
 * thumbnails are drawn from it. Clicks reach the document through actions that pass their work to
 * ApplyWithProgress. Those handlers use FService without a check, so Attach has to come before any
 * click.
 */
#include "materials/FWizardDesign.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageSelector.h"
#include "materials/FSheetWizard.h"
#include "materials/FWizardText.h"
#include "materials/UTemplateList.h"
#include "materials/UWizardInfo.h"

#include "document/draw/UDrawSite.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UPaperInfo.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"
#include "controls/ResourceImages.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Both starting sizes are rungs of DesignZoomStep's ladder. A size off the ladder, such as 80,
// would jump straight to 256 or 64 at the first zoom step.
constexpr int TemplateThumbnailSize = 64;
constexpr int BackImageThumbnailSize = 96;

} // namespace

const TPictureEx& WizardNoPreviewPicture()
{
    // The picture is loaded at the first call and kept until the program ends, so the returned
    // reference stays valid and later calls cost nothing.
    static const std::unique_ptr<TPictureEx> picture = [] {
        auto loaded = std::make_unique<TPictureEx>();
        TMatrixImagePack pack(nullptr);
        pack.ImageLoader()->SetResFile(QStringLiteral("Images.res"));
        pack.ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
        pack.ImageLoader()->SetResName(QStringLiteral("VER1MARK"));
        pack.ImageLoader()->LoadImage();
        pack.DoGetImage(*loaded, 0);
        return loaded;
    }();
    return *picture;
}

VCL_DEFINE_CLASS(TfrmWizardDesign, "TfrmWizardDesign")

int DesignZoomStep(int size, bool enlarge)
{
    // The ladder is 64, 96, 128, 192, 256. Enlarging 96 gives 128 and reducing 192 gives 128; at
    // either end the size stays put, as 256 enlarged falls through to 256 and 64 reduced falls
    // through to 64.
    if (enlarge)
        return size == 64 ? 96 : size == 96 ? 128 : size == 128 ? 192 : 256;
    return size == 128 ? 96 : size == 192 ? 128 : size == 256 ? 192 : 64;
}

void TfrmWizardDesign::TemplateThumbnail(const TTemplateInfo& entry, TPictureEx& picture)
{
    // A whole-file entry gets a plain white square and returns early, so no preview is looked up
    // for it.
    if (entry.WholeFile) {
        vcl::TBitmap white;
        white.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        white.SetSize(100, 100);
        white.Canvas()->Brush()->SetColor(vcl::clWhite);
        white.Canvas()->FillRect({0, 0, 100, 100});
        picture.SetGraphic(&white);
        return;
    }
    // The order of the tests matters: a failed load is caught first, then a missing graphic, and
    // only then is Empty() asked of a graphic known to exist. Any of the three leads to the shared
    // mark picture.
    if (!LoadPreviewFromFile(entry.FileName, entry.SheetNo, entry.FaceNo, picture) || !picture.Graphic()
        || picture.Graphic()->Empty())
        picture.Assign(&WizardNoPreviewPicture());
}

TfrmWizardDesign::TfrmWizardDesign(vcl::TComponent* owner)
    : vcl::TForm(owner), FTemplateList(std::make_unique<TTemplateList>())
{
    SetName(QStringLiteral("frmWizardDesign"));
    SetCaption(QStringLiteral("デザインの選択"));
    SetHelpContext(2001);
    resize(733, 440);
    setMinimumSize(547, 326);
    SetDialogFont(this);
    // The actions come first because BuildControls hands actGoNext, actMaximize and the others to
    // the buttons and the browser; in the other order they would still be null.
    BuildActions();
    BuildControls();
    // Closing frees the form, so the thumbnail loader is stopped before the close action is set.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        TemplateBrowser->StopLoader();
        action = vcl::TCloseAction::caFree;
    };
}

TfrmWizardDesign::~TfrmWizardDesign()
{
    // The loader is stopped here as well, since the form can be destroyed by its owner without
    // being closed. The embedded forms then leave their panels before the components go.
    // Destroying the components in the body matters too: FFiltered, FTemplateList and the other
    // members their handlers reach through this are still alive at that point.
    TemplateBrowser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    FormPanel2->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmWizardDesign::BuildActions()
{
    const auto addAction = [this](const QString& name, vcl::TNotifyEvent execute, vcl::TNotifyEvent update = {}) {
        return AddWizardAction(this, name, std::move(execute), std::move(update));
    };
    // Update handler shared by the Next and Finish actions: both stay disabled until the current
    // face holds something. The sender must be the action itself, as the cast is unchecked.
    const vcl::TNotifyEvent whileDesigned = [this](vcl::TObject* sender) {
        static_cast<vcl::TAction*>(sender)->SetEnabled(CurrentFaceHasData());
    };
    // These two do nothing when executed. Attach hands them to the service, while the page's own
    // buttons run actGoNext and actGoFinish, which call the service.
    actFinish = addAction(QStringLiteral("actFinish"), [](vcl::TObject*) {});
    actNext = addAction(QStringLiteral("actNext"), [](vcl::TObject*) {});
    actGoNext = addAction(QStringLiteral("actGoNext"), [this](vcl::TObject*) { FService->ClickNext(); }, whileDesigned);
    actGoNext->SetCaption(QStringLiteral("      次へ"));
    actGoFinish = addAction(QStringLiteral("actGoFinish"), [this](vcl::TObject*) { FService->ClickFinish(); },
                            whileDesigned);
    actGoFinish->SetCaption(QStringLiteral("      完了"));
    // The action acts only while the template tab is shown and a thumbnail is selected. The
    // selected index counts thumbnails, and ApplyTemplate translates it through FFiltered.
    actSingleClick = addAction(QStringLiteral("actSingleClick"), [this](vcl::TObject*) {
        if (TabbedPanel1->ActivePage() == tabTemplate && TemplateBrowser->GetSelectedIndex() >= 0)
            ApplyWithProgress([this] { ApplyTemplate(TemplateBrowser->GetSelectedIndex()); });
    });
    // The background pane is null until its tab is first shown, so it is tested before it is asked
    // for a selection.
    actBackImageSglClick = addAction(QStringLiteral("actBackImageSglClick"), [this](vcl::TObject*) {
        if (TabbedPanel1->ActivePage() != tabBackImage || !BackImageBrowser || !BackImageBrowser->HasSelection())
            return;
        QString fileName;
        BackImageBrowser->GetSelectedFileName(fileName);
        // Capturing the local name by reference is sound because ApplyWithProgress runs the
        // function before it returns and does not keep it.
        ApplyWithProgress([this, &fileName] { ApplyBackgroundFile(fileName); });
    });
    // The limits 256 here and 64 below are the two ends of DesignZoomStep's ladder. If the ladder
    // changes, these tests have to change with it.
    actMaximize = addAction(QStringLiteral("actMaximize"), [this](vcl::TObject*) { Zoom(true); },
                            [this](vcl::TObject* sender) {
                                static_cast<vcl::TAction*>(sender)->SetEnabled(ShownThumbnailSize() < 256);
                            });
    actMaximize->SetHint(QStringLiteral("プレビュー表示を拡大します"));
    actMinimize = addAction(QStringLiteral("actMinimize"), [this](vcl::TObject*) { Zoom(false); },
                            [this](vcl::TObject* sender) {
                                static_cast<vcl::TAction*>(sender)->SetEnabled(ShownThumbnailSize() > 64);
                            });
    actMinimize->SetHint(QStringLiteral("プレビュー表示を縮小します"));
}

void TfrmWizardDesign::BuildControls()
{
    Preview.Build(this, this, {8, 8, 240, 330});
    Preview.PaperSite->OnFaceClick = [this](vcl::TObject*) { FaceClick(); };

    TabbedPanel1 = AddControl<vcl::TPageControl>(this, this, QStringLiteral("TabbedPanel1"), {256, 8, 469, 356});
    TabbedPanel1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                              vcl::TAnchorKind::akBottom});
    tabTemplate = new vcl::TTabSheet(this);
    tabTemplate->SetName(QStringLiteral("Template"));
    tabTemplate->SetCaption(QStringLiteral("テンプレート"));
    tabTemplate->SetPageControl(TabbedPanel1);
    tabBackImage = new vcl::TTabSheet(this);
    tabBackImage->SetName(QStringLiteral("BackImage"));
    tabBackImage->SetCaption(QStringLiteral("背景柄"));
    tabBackImage->SetPageControl(TabbedPanel1);
    TabbedPanel1->SetActivePage(tabTemplate);
    TabbedPanel1->OnChange = [this](vcl::TObject*) { PageChanged(); };
    BuildTemplatePage();
    BuildBackImagePage();

    AddLabel(this, this, QString(), QStringLiteral("表示倍率変更"), {8, 366});
    btnMaximize = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnMaximize"), {8, 382, 28, 28});
    vcl::SetBitBtnAction(btnMaximize, actMaximize);
    btnMaximize->SetCaption(QStringLiteral("＋"));
    btnMinimize = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnMinimize"), {40, 382, 28, 28});
    vcl::SetBitBtnAction(btnMinimize, actMinimize);
    btnMinimize->SetCaption(QStringLiteral("－"));

    btnPrev = AddWizardButton(this, this, QStringLiteral("btnPrev"), {508, 372, 68, 40}, TWizardButton::wbPrev,
                              QStringLiteral("      戻る"));
    btnPrev->setToolTip(QStringLiteral("用紙の選択画面に戻ります"));
    // Going back has a plain handler instead of an action, so it is not tied to whileDesigned and
    // works on an empty face too.
    btnPrev->OnClick = [this](vcl::TObject*) { FService->ClickPrev(); };
    btnNext = AddWizardButton(this, this, QStringLiteral("btnNext"), {582, 372, 68, 40}, TWizardButton::wbNext, {}, actGoNext);
    btnDone = AddWizardButton(this, this, QStringLiteral("btnDone"), {656, 372, 69, 40}, TWizardButton::wbDone, {},
                              actGoFinish);
    for (TBitmapButton* button : {btnPrev, btnNext, btnDone})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
}

void TfrmWizardDesign::BuildTemplatePage()
{
    AddLabel(this, tabTemplate, QString(), QStringLiteral("テンプレートの選択"), {8, 10});
    cmbGenre = AddControl<vcl::TComboBox>(this, tabTemplate, QStringLiteral("cmbGenre"), {120, 6, 200, 21});
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    // A new genre only filters the existing scan again; the folder is not read a second time.
    cmbGenre->OnChange = [this](vcl::TObject*) {
        FilterTemplates();
        TemplateBrowser->FillItems();
    };
    // The tab sheets take their size from the page control only when it is laid out: their
    // controls keep fixed places instead of anchors.
    FormPanel1 = AddPlainPanel<TFormPanel>(this, tabTemplate, QStringLiteral("FormPanel1"), {4, 34, 453, 266});
    // The pack stores no pictures itself. It asks these handlers, which answer from FFiltered:
    // with FFiltered = {2, 5}, the count is 2 and thumbnail 1 shows template 5.
    FThumbnails = new TCustomImagePack(this);
    FThumbnails->OnGetCount = [this](vcl::TObject*, int& count) { count = static_cast<int>(FFiltered.size()); };
    FThumbnails->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int no) {
        // A number outside the current filter leaves the picture as it was passed in.
        if (no >= 0 && no < static_cast<int>(FFiltered.size()))
            TemplateThumbnail(*FTemplateList->GetItem(FFiltered[static_cast<size_t>(no)]), *picture);
    };
    TemplateBrowser = new TfrmImageBrowser(this);
    TemplateBrowser->AfterConstruction();
    FormPanel1->EmbedForm(TemplateBrowser);
    TemplateBrowser->SetThumbnailSize(TemplateThumbnailSize);
    TemplateBrowser->DblClickAction = actGoNext;
    TemplateBrowser->ClickAction = actSingleClick;
    TemplateBrowser->SetImagePack(FThumbnails);
    pnlNoData = AddCaptionedControl<vcl::TPanel>(this, tabTemplate, QStringLiteral("pnlNoData"),
                                                 QStringLiteral("このラベルに適合するテンプレートはありません"),
                                                 {60, 140, 340, 40});
    // Hidden at first; FilterTemplates shows it whenever no template is left.
    pnlNoData->SetVisible(false);
}

void TfrmWizardDesign::BuildBackImagePage()
{
    // This box is kept invisible and exists to be passed to SetGenreControls together with the
    // visible one.
    cmbBackImageMain = AddControl<vcl::TComboBox>(this, tabBackImage, QStringLiteral("cmbBackImageMain"), {0, 0, 10, 21});
    cmbBackImageMain->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbBackImageMain->setVisible(false);
    cmbBackImageSub = AddControl<vcl::TComboBox>(this, tabBackImage, QStringLiteral("cmbBackImageSub"), {120, 6, 200, 21});
    cmbBackImageSub->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    AddLabel(this, tabBackImage, QString(), QStringLiteral("種類の選択"), {8, 10}, cmbBackImageSub);
    FormPanel2 = AddPlainPanel<TFormPanel>(this, tabBackImage, QStringLiteral("FormPanel2"), {4, 34, 453, 232});
    btnFromFile = AddCaptionedControl<vcl::TBitBtn>(this, tabBackImage, QStringLiteral("btnFromFile"),
                                                    QStringLiteral("ファイルから"), {4, 272, 100, 26});
    btnFromFile->OnClick = [this](vcl::TObject*) { FromFileClick(); };
    btnClearBack = AddCaptionedControl<vcl::TBitBtn>(this, tabBackImage, QStringLiteral("btnClearBack"),
                                                     QStringLiteral("背景をクリア"), {249, 272, 100, 26});
    btnClearBack->setToolTip(QStringLiteral("背景イメージを削除します"));
    btnClearBack->OnClick = [this](vcl::TObject*) {
        // The change is made before ApplyWithProgress is called, and the empty function makes that
        // call only mark the face stale and redraw.
        SetBackgroundPicture(nullptr);
        ApplyWithProgress({});
    };
    btnBackPosition = AddCaptionedControl<vcl::TBitBtn>(this, tabBackImage, QStringLiteral("btnBackPosition"),
                                                        QStringLiteral("配置方法"), {353, 272, 100, 26});
    btnBackPosition->setToolTip(QStringLiteral("背景イメージの配置方法を選択します"));

    ilBackPosAdjust = AddResourceImageList(this, QStringLiteral("ilBackPosAdjust"), QStringLiteral("ILBACKPOSADJUST"), 22, 22);
    pmBackPosition = new vcl::TPopupMenu(this);
    pmBackPosition->SetName(QStringLiteral("pmBackPosition"));
    pmBackPosition->SetImages(ilBackPosAdjust);
    pmBackPosition->OnPopup = [this](vcl::TObject*) { UpdatePlacementMenu(); };
    // The order of this list is a contract: item 0 is centre, 1 start, 2 end and 3 tile, and
    // UpdatePlacementMenu addresses the items by these indexes. The position is captured by value
    // because the loop variable is gone when the click comes.
    for (const TBackPosition position :
         {TBackPosition::bpCenter, TBackPosition::bpStart, TBackPosition::bpEnd, TBackPosition::bpTile}) {
        auto* item = new vcl::TMenuItem(this);
        item->OnClick = [this, position](vcl::TObject*) { ApplyWithProgress([this, position] { PlaceBackground(position); }); };
        pmBackPosition->Items()->Add(item);
        BackPositionItems.push_back(item);
    }
    // Only items 0 and 3 have fixed captions. Items 1 and 2 are named at each pop-up, since their
    // wording depends on how the picture is cut.
    BackPositionItems[0]->SetCaption(QStringLiteral("イメージの中央"));
    BackPositionItems[3]->SetCaption(QStringLiteral("イメージを並べる"));
    btnBackPosition->OnClick = [this](vcl::TObject*) {
        // The menu opens at the button's lower left corner, converted to screen coordinates.
        const QPoint below = btnBackPosition->mapToGlobal(QPoint(0, btnBackPosition->height()));
        pmBackPosition->Popup(below.x(), below.y());
    };
}

void TfrmWizardDesign::Attach(ImWizService& service)
{
    // This comes first because FaceClick below reads the document through FService.
    FService = &service;
    service.PushNextPage(&NewWizardPage<TfrmWizardTextInput>);
    // Without a wizard file the genre box stays empty and its index becomes -1, so no template
    // passes the filter.
    if (const vcl::TMemIniFile* wizard = service.GetWizardInfo()->WizardFile())
        cmbGenre->Items()->SetText(wizard->ReadSection(QStringLiteral("Design.Genre")).join(QLatin1Char('\n')));
    cmbGenre->SetItemIndex(cmbGenre->Items()->Count() > 0 ? 0 : -1);
    TLabelData& document = *service.GetLabelData();
    Preview.ShowPaper(service, 0);
    // Running the click handler by hand sets the current label number and fills the template list,
    // as if the user had picked the starting face.
    FaceClick();
    service.SetFinishAction(actFinish);
    service.SetNextAction(actNext);
    Preview.RefreshLabelView(document);
}

int TfrmWizardDesign::SelectedFace() const
{
    return std::max(0, Preview.PaperSite->GetSelectedFaceNo());
}

bool TfrmWizardDesign::CurrentFaceHasData() const
{
    // Update handlers may ask this before Attach has run, so a missing service, document or paper
    // counts as no data. FaceClick keeps the label number tested here equal to the picked face.
    TLabelData* document = FService ? FService->GetLabelData() : nullptr;
    return document && document->GetPaperInfo() && document->FaceHasData(document->CurrentLabelNo());
}

void TfrmWizardDesign::FaceClick()
{
    TLabelData& document = *FService->GetLabelData();
    const int face = SelectedFace();
    document.SetCurrentLabelNo(face);
    // The filter is first reset to a default face. Without this, a missing paper or a face number
    // past the paper's count would keep the filter of the face picked before.
    const TFaceInfo none;
    FFaceFilter.Assign(&none);
    if (const TPaperInfo* paper = document.GetPaperInfo(); paper && face < paper->GetFaceCount())
        paper->GetFaceInfo(face, FFaceFilter);
    RefreshTemplates();
    // A pane not yet created is skipped here; PageChanged gives it the current purpose when it
    // builds it.
    if (BackImageBrowser)
        BackImageBrowser->SelectPurpose(FFaceFilter.FacePurpose);
    if (Preview.LabelViewShown())
        Preview.RefreshLabelView(document);
}

void TfrmWizardDesign::RefreshTemplates()
{
    const auto watch = CreateWatchCursor();
    // The pack is told before the list changes and refreshed only after FilterTemplates has
    // rebuilt FFiltered. In between, the old indexes may point past the end of the new scan.
    FThumbnails->NotifyChanging();
    // An unlocated folder lists nothing: it is empty, and no scan reads the working folder.
    const QString folder = TemplateFolderOfPurpose(*FService->GetWizardInfo(), FFaceFilter.FacePurpose);
    if (folder.isEmpty())
        FTemplateList->Clear();
    else
        FTemplateList->Scan(folder, &FFaceFilter);
    FilterTemplates();
    FThumbnails->Refresh();
    TemplateBrowser->FillItems();
}

void TfrmWizardDesign::FilterTemplates()
{
    FFiltered.clear();
    // Genres in the wizard file are numbered from 1, so the first combo entry, index 0, looks for
    // genre 1. No selection, index -1, looks for genre 0.
    const int genre = cmbGenre->ItemIndex() + 1;
    const vcl::TMemIniFile* wizard = FService->GetWizardInfo()->WizardFile();
    for (int j = 0; j < FTemplateList->GetCount(); ++j) {
        // The part after the last backslash is taken first, then QFileInfo drops any part divided
        // by forward slashes: "a\b/c.x" becomes "c.x".
        const QString name = QFileInfo(FTemplateList->GetItem(j)->FileName.section(QLatin1Char('\\'), -1)).fileName();
        // A file without an entry reads as -1, which never equals a genre of 0 or more, so
        // unlisted templates stay out.
        if (wizard && wizard->ReadInteger(QStringLiteral("File.Genre"), name, -1) == genre)
            FFiltered.push_back(j);
    }
    pnlNoData->SetVisible(FFiltered.empty());
}

void TfrmWizardDesign::PageChanged()
{
    // An existing pane is kept, with its thumbnail size, when the user returns to the tab.
    if (TabbedPanel1->ActivePage() != tabBackImage || BackImageBrowser)
        return;
    BackImageBrowser = new TfrmIEBackImageBrowser(this);
    BackImageBrowser->AfterConstruction();
    BackImageBrowser->SetGenreControls(cmbBackImageMain, cmbBackImageSub);
    BackImageBrowser->SetDblClickAction(actGoNext);
    BackImageBrowser->SetClickAction(actBackImageSglClick);
    FormPanel2->EmbedForm(BackImageBrowser);
    BackImageBrowser->SetThumbnailSize(BackImageThumbnailSize);
    // FaceClick passed over the pane while it was null, so the purpose of the current face is
    // supplied now.
    BackImageBrowser->SelectPurpose(FFaceFilter.FacePurpose);
}

void TfrmWizardDesign::Zoom(bool enlarge)
{
    // Each browser keeps its own size, so zooming one tab leaves the other alone.
    if (TabbedPanel1->ActivePage() == tabTemplate)
        TemplateBrowser->SetThumbnailSize(DesignZoomStep(TemplateBrowser->GetThumbnailSize(), enlarge));
    else if (BackImageBrowser)
        BackImageBrowser->SetThumbnailSize(DesignZoomStep(BackImageBrowser->GetThumbnailSize(), enlarge));
}

int TfrmWizardDesign::ShownThumbnailSize() const
{
    if (TabbedPanel1->ActivePage() == tabTemplate)
        return TemplateBrowser->GetThumbnailSize();
    // Before the pane exists, the size it will start with is reported, which keeps the zoom
    // buttons' state consistent.
    return BackImageBrowser ? BackImageBrowser->GetThumbnailSize() : BackImageThumbnailSize;
}

void TfrmWizardDesign::FromFileClick()
{
    TfrmImageSelector dialog(this);
    dialog.AfterConstruction();
    // Cancelling the dialog or returning an empty name leaves the background untouched.
    if (dialog.ShowModal() != vcl::mrOk)
        return;
    const QString fileName = dialog.GetFileName();
    if (!fileName.isEmpty())
        ApplyWithProgress([this, &fileName] { ApplyBackgroundFile(fileName); });
}
