/*
 * Lays out the shared frame of the picture dialogs from the minimum size and hosts other forms in
 * panels on its pages and in the preview group. The constructor makes one notebook page for each
 * tab, and both are switched by the same index. Embedding goes through AddFormPanel, which records
 * the panel, so that ReleaseEmbeddedForms can later take each hosted form out again. All places
 * are computed for the minimum size; the anchors carry them over to larger ones.
 */
#include "editor/properties/PictureDialog.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FClipEditor.h"
#include "editor/properties/FTransparentEditor.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

namespace {

constexpr int Margin = 8;
constexpr int TabHeight = 24;
constexpr int StatusHeight = 20;
constexpr int PreviewHeight = 170;
constexpr int ButtonHeight = 28;

const vcl::TAnchors AllSides{vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                             vcl::TAnchorKind::akBottom};

} // namespace

VCL_DEFINE_CLASS(TPictureDialog, "TPictureDialog")

TPictureDialog::TPictureDialog(vcl::TComponent* owner, const QStringList& pages, int helpContext,
                               const QSize& minSize)
    : vcl::TForm(owner)
{
    setWindowFlags(Qt::Dialog);
    SetDialogFont(this);
    SetHelpContext(helpContext);
    resize(minSize);
    setMinimumSize(minSize);
    const int width = minSize.width();
    const int height = minSize.height();
    // Three margins are taken off: left of the pages, between pages and column, and right of the
    // column. For a width of 600 the pages get 600 - 136 - 24 = 440 and end at 448, and the column
    // starts at 456.
    const int pageWidth = width - ColumnWidth - 3 * Margin;
    const int columnLeft = width - ColumnWidth - Margin;

    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(Margin, Margin, pageWidth, TabHeight);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->SetUnSelectedColor(vcl::clBtnFace);
    vcl::SetAnchorsOf(TabbedPanel1, {vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    for (const QString& page : pages)
        TabbedPanel1->Tabs()->Add(page);
    // Assigned after the tabs are added, so adding them cannot reach the notebook, which is still
    // null here. The handler reads Notebook1 only when it runs.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };
    // The notebook ends one margin above the status bar, level with the preview group. For a
    // height of 500 it is 440 high, from 32 to 472, and the status bar starts at 480.
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"),
                                           {Margin, Margin + TabHeight, pageWidth,
                                            height - Margin * 2 - TabHeight - StatusHeight});
    vcl::SetAnchorsOf(Notebook1, AllSides);
    // Any page the notebook starts with has to go, or the page indexes would not match the tab
    // indexes.
    Notebook1->Pages()->Clear();
    for (int i = 0; i < pages.size(); ++i)
        Notebook1->Pages()->Add(QStringLiteral("Page%1").arg(i));
    // Sized to the notebook before anything is placed on them, so that anchored contents
    // keep their places.
    for (int i = 0; i < Notebook1->PageCount(); ++i)
        Notebook1->Page(i)->setGeometry(0, 0, Notebook1->width(), Notebook1->height());
    ChoosePage(0);

    const vcl::TAnchors right{vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight};
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"),
                                     {columnLeft, Margin + TabHeight, ColumnWidth, ButtonHeight});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    vcl::SetAnchorsOf(btnOk, right);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {columnLeft, Margin + TabHeight + 34, ColumnWidth, ButtonHeight});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    vcl::SetAnchorsOf(btnCancel, right);
    pnlHelp = AddPlainPanel(this, this, QStringLiteral("pnlHelp"),
                            {columnLeft, Margin + TabHeight + 68, ColumnWidth, ButtonHeight});
    vcl::SetAnchorsOf(pnlHelp, right);
    btnHelp = AddCaptionedControl<TFramedSpeedButton>(this, pnlHelp, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"),
                                                      {0, 0, ColumnWidth, ButtonHeight});
    btnHelp->SetFlat(true);

    gbPreview = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbPreview"), QStringLiteral("プレビュー"),
                                                    {columnLeft, height - StatusHeight - Margin - PreviewHeight,
                                                     ColumnWidth, PreviewHeight});
    // The group keeps its size and follows the lower right corner, while the notebook, anchored on
    // all sides, takes up the growth.
    vcl::SetAnchorsOf(gbPreview, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"),
                                             {0, height - StatusHeight, width, StatusHeight});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TPictureDialog::~TPictureDialog() = default;

int TPictureDialog::PageIndex() const
{
    return Notebook1->PageIndex();
}

// Sets the notebook directly too, so the page is right even when the tab index does not change and
// no OnChange comes.
void TPictureDialog::ChoosePage(int page)
{
    TabbedPanel1->SetTabIndex(page);
    Notebook1->SetPageIndex(page);
}

// Needs a dialog built with at least three pages. The enum decides where each editor goes, not the
// order of building here. All three editors are handed the same image data pointer, so they work
// on one object.
void TPictureDialog::BuildPicturePages(TImageData* imageData)
{
    frmEffect = new TfrmBackEffectEditor(this);
    frmEffect->AfterConstruction();
    Embed(ppEffect, frmEffect);
    frmEffect->SetImageData(imageData);
    frmTransparent = new TfrmTransparentEditor(this);
    frmTransparent->AfterConstruction();
    Embed(ppTransparent, frmTransparent);
    frmTransparent->SetImageData(imageData);
    frmClip = new TfrmClipEditor(this);
    frmClip->AfterConstruction();
    Embed(ppClip, frmClip);
    frmClip->SetImageData(imageData);
}

// Anchoring comes after the panel has its bounds on the parent, so the distances to the edges are
// those of the finished layout.
TFormPanel* TPictureDialog::AddFormPanel(QWidget* parent, const QString& name, const QRect& bounds,
                                         vcl::TCustomForm* form)
{
    auto* panel = AddPlainPanel<TFormPanel>(this, parent, name, bounds);
    vcl::SetAnchorsOf(panel, AllSides);
    panel->EmbedForm(form);
    FPanels.push_back(panel);
    return panel;
}

void TPictureDialog::Embed(int page, vcl::TCustomForm* form)
{
    QWidget* host = Notebook1->Page(page);
    // The panel's name is made from the form's, so the form needs its name before it is embedded.
    AddFormPanel(host, QStringLiteral("pnl") + form->Name(), {0, 0, Notebook1->width(), Notebook1->height()}, form);
}

void TPictureDialog::EmbedPreview(vcl::TCustomForm* form)
{
    // Leaves 6 pixels at the sides and below and 18 above for the group's caption: a group of 136
    // by 170 gives a panel of 124 by 146.
    AddFormPanel(gbPreview, QStringLiteral("pnlPreview"), {6, 18, gbPreview->width() - 12, gbPreview->height() - 24},
                 form);
}

// The list holds plain pointers, so this must run while the panels still exist. Emptying it makes
// a second call do nothing.
void TPictureDialog::ReleaseEmbeddedForms()
{
    for (TFormPanel* panel : FPanels)
        panel->EmbedForm(nullptr);
    FPanels.clear();
}
