/*
 * Builds the fixed-size frame of the layout objects' property dialogs and runs its common
 * behaviour: page switching, keys, refusal of OK and the fitting of the preview. Enter and OK meet
 * in btnOk's click, which calls CheckOk; a derived dialog refuses there through Refuse. The
 * preview site is resized by its logical size first and then scaled and placed by FitPreview. A
 * derived dialog releases its embedded forms and its preview copy in its own destructor, before
 * this class stores the page.
 */
#include "editor/properties/PropertyDialog.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"
#include "document/draw/UDrawObject.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULORectBase.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBox.h"

#include <algorithm>

namespace {

// The preview column right of the pages.
constexpr int PreviewLeft = 388;
constexpr int PreviewWidth = 260;
// 388 + 260 + 8 = 656, the last 8 being the right margin.
constexpr int DialogWidth = PreviewLeft + PreviewWidth + 8;
constexpr int DialogHeight = 448;

} // namespace

VCL_DEFINE_CLASS(TPropertyDialog, "TPropertyDialog")

TPropertyDialog::TPropertyDialog(vcl::TComponent* owner, const QStringList& pages, int helpContext)
    : vcl::TForm(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DialogWidth, DialogHeight);
    SetDialogFont(this);
    SetHelpContext(helpContext);
    // Lets the form see keys before the focused control does; FormKeyDown depends on it.
    SetKeyPreview(true);
    OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState) { FormKeyDown(key); };

    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(8, 8, PageWidth, 24);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->SetUnSelectedColor(vcl::clBtnFace);
    for (const QString& page : pages)
        TabbedPanel1->Tabs()->Add(page);
    // Assigned after the tabs are added, because Notebook1 is created only on the next line.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"), {8, 32, PageWidth, PageHeight});
    Notebook1->Pages()->Clear();
    for (int i = 0; i < pages.size(); ++i)
        Notebook1->Pages()->Add(QStringLiteral("Page%1").arg(i));
    ChoosePage(0);

    pnlPreview = AddPlainPanel(this, this, QStringLiteral("pnlPreview"), {PreviewLeft, 8, PreviewWidth, 380});
    cbActualSize = AddCaptionedControl<vcl::TCheckBox>(this, pnlPreview, QStringLiteral("cbActualSize"),
                                                       QStringLiteral("実際の大きさで表示する(&Y)"), {0, 0, PreviewWidth, 20});
    cbActualSize->OnClick = [this](vcl::TObject*) { ActualSizeClicked(); };
    ScrollBox1 = AddControl<vcl::TScrollBox>(this, pnlPreview, QStringLiteral("ScrollBox1"), {0, 24, PreviewWidth, 356});
    // The box paints nothing of its own: its window fills the background.
    ScrollBox1->setAttribute(Qt::WA_OpaquePaintEvent, false);
    ScrollBox1->setAutoFillBackground(true);
    dsPreview = new TDrawSite(this);
    dsPreview->SetName(QStringLiteral("dsPreview"));
    dsPreview->setParent(ScrollBox1);
    dsPreview->Scaler()->SetUnitDPI(240);
    // A starting size only; FitPreviewToCopy replaces it with the size of the copy.
    dsPreview->SetLogSize(300, 300);
    dsPreview->SetBorder(false);
    dsPreview->SetColor(vcl::TColor(0xE6E6E6));
    dsPreview->SetDoubleBuffered(true);
    dsPreview->SetEnabled(false);

    pnlHelp = AddPlainPanel(this, this, QStringLiteral("pnlHelp"), {8, DialogHeight - 40, 92, 28});
    btnHelp = AddCaptionedControl<TFramedSpeedButton>(this, pnlHelp, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"),
                                                      {0, 0, 92, 28});
    btnHelp->SetFlat(true);
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {DialogWidth - 200, DialogHeight - 40, 92, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    // CheckOk is virtual and runs at the click, when the derived dialog is complete.
    btnOk->OnClick = [this](vcl::TObject*) { CheckOk(); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {DialogWidth - 100, DialogHeight - 40, 92, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

// Runs however the dialog was closed, so Cancel also stores the page. The notebook must still
// exist here, since PageIndex asks it.
TPropertyDialog::~TPropertyDialog()
{
    if (FPageMemory)
        *FPageMemory = PageIndex();
}

// The preview controls are hidden, not deleted, so their pointers stay valid. At the new width of
// 388 the buttons move to 188 and 288, and Cancel ends at 380, level with the pages.
void TPropertyDialog::OmitPreview()
{
    constexpr int width = PreviewLeft;
    pnlPreview->setVisible(false);
    setFixedSize(width, DialogHeight);
    btnOk->move(width - 200, btnOk->y());
    btnCancel->move(width - 100, btnCancel->y());
}

void TPropertyDialog::Embed(QWidget* page, vcl::TCustomForm* form, const QRect& bounds)
{
    auto* panel = AddPlainPanel<TFormPanel>(this, page, QStringLiteral("pnl") + form->Name(), bounds);
    panel->EmbedForm(form);
    FPanels.push_back(panel);
}

// Must run while the panels still exist, as the list only points to them; a second call finds it
// empty.
void TPropertyDialog::ReleaseEmbeddedForms()
{
    for (TFormPanel* panel : FPanels)
        panel->EmbedForm(nullptr);
    FPanels.clear();
}

int TPropertyDialog::PageIndex() const
{
    return Notebook1->PageIndex();
}

void TPropertyDialog::ChoosePage(int page)
{
    TabbedPanel1->SetTabIndex(page);
    Notebook1->SetPageIndex(page);
}

// Memory must not be null when addMode is false, as it is read at once, and it must outlive the
// dialog, whose destructor writes to it.
void TPropertyDialog::UsePageMemory(int* memory, bool addMode)
{
    FPageMemory = memory;
    ChoosePage(addMode ? 0 : *memory);
}

bool TPropertyDialog::IsAddMode(const TDrawObject* obj)
{
    return obj->Parent() == nullptr;
}

void TPropertyDialog::FitPreview()
{
    vcl::TRect area{0, 0, ScrollBox1->width(), ScrollBox1->height()};
    // Takes 4 + 2 pixels off each side: a box of 260 by 356 leaves 6, 6 to 254, 350, with the
    // centre at 130, 178.
    InflateRect(area, -(PreviewEdge + 2), -(PreviewEdge + 2));
    // Scrolled back first, so that the positions set below count from the start of the box.
    ScrollBox1->HorzScrollBar()->SetPosition(0);
    ScrollBox1->VertScrollBar()->SetPosition(0);
    const int centreX = (area.Left + area.Right) / 2;
    const int centreY = (area.Top + area.Bottom) / 2;
    if (cbActualSize->Checked()) {
        dsPreview->Scaler()->SetScale(100);
        // Too large a site starts at the area's edge so that scrolling can reach all of it: a
        // width of 400 would give 130 - 200 = -70 and is placed at 6, while a width of 100 goes to
        // 80.
        dsPreview->move(std::max(area.Left, centreX - dsPreview->width() / 2),
                        std::max(area.Top, centreY - dsPreview->height() / 2));
    } else {
        // The scale is set before the move, because centring needs the width and height that
        // result from it.
        dsPreview->Scaler()->SetScale(dsPreview->GetFitScale(*dsPreview->Canvas(), area, true, true));
        dsPreview->move(centreX - dsPreview->width() / 2, centreY - dsPreview->height() / 2);
    }
    ScrollBox1->Realign();
}

void TPropertyDialog::FitPreviewToCopy(TLORectBase& copy)
{
    // Held aside while the rectangle changes, since a handler that refits the preview would come
    // back into this method. It is put back at the end.
    const vcl::TNotifyEvent modify = std::move(copy.OnModify);
    const vcl::TRect r = copy.LogRect();
    // Keeps the size and drops the offset: 100, 50, 400, 250 becomes 0, 0, 300, 200.
    copy.SetLogRect(vcl::TRect{0, 0, r.Right - r.Left, r.Bottom - r.Top});
    // At least 1 each way, so an empty copy does not give the site a zero size to fit.
    dsPreview->SetLogSize(std::max(1, copy.GetWidth()), std::max(1, copy.GetHeight()));
    FitPreview();
    dsPreview->update();
    copy.OnModify = modify;
}

void TPropertyDialog::ReleasePreviewCopy(TDrawObject& copy)
{
    // Cleared before the parent is taken away, so that leaving the site cannot start another
    // refit. The copy itself is not deleted here.
    copy.OnModify = nullptr;
    if (copy.Parent())
        copy.SetParent(nullptr);
}

// The page is shown before the message, so the user sees what it is about. The modal result is
// reset last, which undoes the one the OK button set and keeps the dialog open.
void TPropertyDialog::Refuse(const QString& message, int page)
{
    ChoosePage(page);
    AppMessageBox(message, {vcl::TBitBtnKind::bkOK}, 0, 0);
    SetModalResult(vcl::mrNone);
}

void TPropertyDialog::FormKeyDown(int& key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (LetsEnterThrough())
            return;
        // Clearing the key keeps the focused control from handling it as well. When Enter is let
        // through, the key is left as it is.
        key = 0;
        btnOk->Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        btnCancel->Click();
    }
}
