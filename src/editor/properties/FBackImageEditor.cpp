/*
 * Edits the picture of a background's fill or frame on a private copy, with tabbed pages beside a
 * preview. The image, clip and quality pages share one working image data, whose change
 * notification reaches ImageDataChanged; that updates the tabs, writes the data into the copy and
 * redraws the preview. The frame page works on the copy itself and reports through its own
 * handler. EditFill has to be set before SetBackImage, and the caller collects the result with
 * GetBackImage while the editor still exists.
 */
#include "editor/properties/FBackImageEditor.h"

#include "editor/properties/FBackClipEditor.h"
#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FBackFrameEditor.h"
#include "editor/properties/FBackTilingEditor.h"
#include "editor/properties/FPreviewBackImage.h"

#include "albums/AlbumFormParts.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

namespace {

constexpr int MinWidth = 700;
constexpr int MinHeight = 500;
constexpr int TabHeight = 24;
constexpr int ButtonColumn = 232;
// The order has to match TPage, because a caption's index serves as tab index, notebook page and
// remembered tab.
const QStringList PageCaptions{QStringLiteral("イメージ"), QStringLiteral("切り抜き"), QStringLiteral("画質調整"),
                               QStringLiteral("フレーム")};

} // namespace

// One instance shared by all editors of the run, created on the first call.
TBackImageEditorValues& BackImageEditorValues()
{
    static TBackImageEditorValues values;
    return values;
}

VCL_DEFINE_CLASS(TfrmBackImageEditor, "TfrmBackImageEditor")

TfrmBackImageEditor::TfrmBackImageEditor(vcl::TComponent* owner)
    : vcl::TForm(owner),
      FImage(std::make_unique<TLOBackImage2004>(nullptr)),
      FImageData(std::make_unique<TImageData>()),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == NID_Changed)
              ImageDataChanged();
      }))
{
    SetName(QStringLiteral("frmBackImageEditor"));
    SetCaption(QStringLiteral("背景イメージの調整"));
    SetHelpContext(4001);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(MinWidth, MinHeight);
    setMinimumSize(MinWidth, MinHeight);
    SetDialogFont(this);
    BuildControls();

    EffectPage = new TfrmBackEffectEditor(this);
    ImagePage = new TfrmBackTilingEditor(this);
    ClipPage = new TfrmBackClipEditor(this);
    FramePage = new TfrmBackFrameEditor(this);
    int page = pgImage;
    // This list follows TPage, unlike the order of creation above, since the counter gives each
    // form its notebook page and its place in FPanels.
    for (vcl::TCustomForm* form : std::initializer_list<vcl::TCustomForm*>{ImagePage, ClipPage, EffectPage, FramePage}) {
        form->AfterConstruction();
        FPanels[page] = Embed(page, form);
        ++page;
    }
    // These three pages share the one working object. FramePage is left out, as it receives the
    // whole background in SetBackImage.
    EffectPage->SetImageData(FImageData.get());
    ImagePage->SetImageData(FImageData.get());
    ClipPage->SetImageData(FImageData.get());
    Preview = new TfrmPreviewBackImage(this);
    Preview->AfterConstruction();
    FPreviewPanel->EmbedForm(Preview);
    ChoosePage(pgImage);
    // Attached after the pages and the preview exist, because ImageDataChanged uses them.
    FListener->Attach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    PrepareForm(this);
}

TfrmBackImageEditor::~TfrmBackImageEditor()
{
    // Detached first, so that nothing done during the teardown calls ImageDataChanged on a
    // half-dismantled form.
    FListener->Detach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    for (TFormPanel* panel : FPanels)
        panel->EmbedForm(nullptr);
    FPreviewPanel->EmbedForm(nullptr);
    // The pages let go of the working image data before it goes.
    EffectPage->SetImageData(nullptr);
    ImagePage->SetImageData(nullptr);
    ClipPage->SetImageData(nullptr);
    // Destroys the owned components inside the destructor's body, while FImage and FImageData
    // still exist; members are released after the body ends.
    DestroyComponents();
}

void TfrmBackImageEditor::BuildControls()
{
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, MinHeight - 19, MinWidth, 19});
    auto* pnlButtons = AddPlainPanel(this, this, QStringLiteral("pnlButtons"), {MinWidth - ButtonColumn, 0, ButtonColumn, 481});
    pnlButtons->SetAlign(vcl::TAlign::alRight);
    btnOk = AddOkButton(this, pnlButtons, {124, 8, 100, 28});
    // The button does not close the dialog by itself: OnClick first stores the tab and then sets
    // mrOk. In the print-area mode the tab is not stored, since the clip page is forced there.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) {
        if (!FPrintAreaMode)
            BackImageEditorValues().Tab = PageIndex();
        SetModalResult(vcl::mrOk);
    };
    btnCancel = AddCancelButton(this, pnlButtons, {124, 42, 100, 28});
    auto* separator = AddPlainPanel(this, pnlButtons, QStringLiteral("pnlSeparator"), {124, 80, 100, 2});
    separator->SetBevelOuter(vcl::TBevelCut::bvLowered);
    btnReselect = AddCaptionedControl<vcl::TBitBtn>(this, pnlButtons, QStringLiteral("btnReselect"),
                                                    QStringLiteral("<< 再選択"), {124, 92, 100, 28});
    // TDOImageEditor takes mrYes as the request to return to the background dialog and still keeps
    // the changes.
    btnReselect->SetModalResult(vcl::mrYes);
    btnHelp = AddHelpButton(this, pnlButtons, {124, 130, 100, 28});
    grpPreview = AddCaptionedControl<vcl::TGroupBox>(this, pnlButtons, QStringLiteral("grpPreview"),
                                                     QStringLiteral("プレビュー"), {4, 200, 224, 276});
    grpPreview->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akBottom});
    FPreviewPanel = AddPlainPanel<TFormPanel>(this, grpPreview, QStringLiteral("pnlPreview"), {4, 18, 216, 254});
    FPreviewPanel->SetAlign(vcl::TAlign::alClient);

    // 700 - 232 - 8 = 460, so from the margin at 8 the pages end at 468, where the button column
    // begins.
    const int pagesWidth = MinWidth - ButtonColumn - 8;
    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(8, 8, pagesWidth, TabHeight);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->SetUnSelectedColor(vcl::clBtnFace);
    TabbedPanel1->setToolTip(QStringLiteral("取り込むイラストの種類を切替えます"));
    TabbedPanel1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    for (const QString& caption : PageCaptions)
        TabbedPanel1->Tabs()->Add(caption);
    // Set after the tabs are added, because Notebook1 is still null at this point and is created
    // just below.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };
    // The height is 500 - 19 - 16 - 24 = 441. From the top at 32 the notebook ends at 473, 8
    // pixels above the status bar.
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"),
                                           {8, 8 + TabHeight, pagesWidth, MinHeight - 19 - 16 - TabHeight});
    Notebook1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                           vcl::TAnchorKind::akBottom});
    Notebook1->Pages()->Clear();
    for (int i = 0; i < PageCaptions.size(); ++i)
        Notebook1->Pages()->Add(QStringLiteral("Page%1").arg(i));
}

// Returns the panel so that the destructor can release the form from it again.
TFormPanel* TfrmBackImageEditor::Embed(int page, vcl::TCustomForm* form)
{
    auto* panel = AddPlainPanel<TFormPanel>(this, Notebook1->Page(page), QStringLiteral("pnl") + form->Name(),
                                            {0, 0, Notebook1->width(), Notebook1->height()});
    panel->SetAlign(vcl::TAlign::alClient);
    panel->EmbedForm(form);
    return panel;
}

// Sets both controls, so the page is right whether or not setting the tab by code raises OnChange.
void TfrmBackImageEditor::ChoosePage(int page)
{
    TabbedPanel1->SetTabIndex(page);
    Notebook1->SetPageIndex(page);
}

int TfrmBackImageEditor::PageIndex() const
{
    return Notebook1->PageIndex();
}

// Picks the edited part of the working copy, so loading, updating and returning all follow
// EditFill.
TColorSpec* TfrmBackImageEditor::Target() const
{
    return EditFill ? FImage->FillColor() : FImage->FrameColor();
}

// The caller's image is only read here, and its face is passed on separately to the copy and the
// clip page.
void TfrmBackImageEditor::SetBackImage(TLOBackImage* image)
{
    FImage->Assign(image);
    FImage->SetFaceInfo(image->GetFaceInfo());
    Preview->SetBackImage(FImage.get());
    ClipPage->SetFaceInfo(image->GetFaceInfo());
    FramePage->SetEnabledFlag(EditFill);
    if (EditFill) {
        FramePage->SetBackImage(FImage.get());
        // Frame changes do not pass through FImageData, so the listener does not see them and the
        // preview is updated here.
        FramePage->OnChange = [this](vcl::TObject*) { Preview->UpdateBackImage(FImage.get()); };
    }
    // Assigns into the existing object instead of replacing it, since the pages and the listener
    // hold on to that object.
    FImageData->Assign(Target()->ImageData());
    if (Target()->Kind() != TColorSpecKind::cskBitmap) {
        for (int page : {pgImage, pgClip, pgEffect})
            TabbedPanel1->SetTabEnabled(page, false);
        TabbedPanel1->SetTabEnabled(pgFrame, FramePage->IsEnabled());
        // A fill or frame without a bitmap leaves nothing for the three image pages. Storing the
        // frame tab also keeps a later first notification from choosing another remembered page.
        BackImageEditorValues().Tab = pgFrame;
        ChoosePage(pgFrame);
    }
}

// The editor keeps ownership, so the caller has to copy the result before the editor is destroyed.
TLOBackImage2004* TfrmBackImageEditor::GetBackImage()
{
    Target()->SetImageData(FImageData.get());
    return FImage.get();
}

void TfrmBackImageEditor::UpdateTabs()
{
    TabbedPanel1->SetTabEnabled(pgClip, FPrintAreaMode && ClipPage->CanClip());
    TabbedPanel1->SetTabEnabled(pgEffect, EffectPage->CanAdjust());
    TabbedPanel1->SetTabEnabled(pgFrame, FramePage->IsEnabled());
}

void TfrmBackImageEditor::ImageDataChanged()
{
    // Comes first, because the check of the remembered tab below reads the enabled states set
    // here.
    UpdateTabs();
    // The remembered tab is restored on the first notification alone; later changes leave the user
    // on the current page. With 2 remembered, the quality page opens if it is enabled, otherwise
    // the page stays as it is.
    if (!FNotified) {
        FNotified = true;
        const int remembered = BackImageEditorValues().Tab;
        if (remembered >= 0 && remembered < PageCaptions.size() && TabbedPanel1->GetTabEnabled(remembered))
            ChoosePage(remembered);
    }
    // The copy gets the new data before the preview draws from it.
    Target()->SetImageData(FImageData.get());
    Preview->UpdateBackImage(FImage.get());
}

void TfrmBackImageEditor::SetPrintAreaMode(bool on)
{
    // The mode cannot be switched off again, and a repeated call returns here, as the notebook
    // would otherwise be shifted a second time.
    if (!on || FPrintAreaMode)
        return;
    FPrintAreaMode = true;
    SetCaption(QStringLiteral("背景の印刷範囲指定"));
    SetHelpContext(5561);
    TabbedPanel1->setVisible(false);
    btnHelp->parentWidget()->move(btnReselect->pos());
    btnReselect->setVisible(false);
    // Takes over the space of the hidden tabs: at the initial size the top goes from 32 to 8 and
    // the height from 441 to 465, so the lower edge stays at 473.
    Notebook1->setGeometry(Notebook1->x(), Notebook1->y() - TabHeight, Notebook1->width(),
                           Notebook1->height() + TabHeight);
    // Runs after FPrintAreaMode is set, since the clip tab's enabled state depends on it.
    UpdateTabs();
    ChoosePage(pgClip);
}
