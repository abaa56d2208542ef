/*
 * Builds a tabbed settings dialog that hosts the program's own proxy form beside windows that
 * belong to plug-ins. The constructor lays out the controls, OnCreate embeds the proxy form, and
 * AddPluginPage then adds one sheet and one FPages entry per page, so a tab's index is also its
 * index in FPages. Tab changes, the first show and closing all go through CurrentPage to activate
 * or deactivate the page concerned. OK saves the proxy form first and then applies the pages in
 * tab order.
 */
#include "albums/FMusicDiscImporterEnv.h"

#include "albums/AlbumFormParts.h"
#include "albums/UMusicDiscPlugins.h"

#include "controls/FInternetEnvironment.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"

#include <QEvent>

#include <algorithm>

VCL_DEFINE_CLASS(TfrmMusicDiscImporterEnv, "TfrmMusicDiscImporterEnv")

namespace {

const QString PageSource = QStringLiteral("設定ページ");

} // namespace

TfrmMusicDiscImporterEnv::TfrmMusicDiscImporterEnv(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmMusicDiscImporterEnv"));
    SetCaption(QStringLiteral("サーバー設定"));
    setWindowFlags(Qt::Dialog);
    resize(584, 420);
    setMinimumSize(584, 420);
    SetDialogFont(this);
    PageControl1 = AddControl<vcl::TPageControl>(this, this, QStringLiteral("PageControl1"), {8, 8, 568, 362});
    PageControl1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                              vcl::TAnchorKind::akBottom});
    tsInternet = new vcl::TTabSheet(this);
    tsInternet->SetName(QStringLiteral("tsInternet"));
    tsInternet->SetPageControl(PageControl1);
    tsInternet->SetCaption(QStringLiteral("インターネット"));
    // OnChanging runs while the old tab is still the active one and OnChange once the new one is,
    // so CurrentPage finds the page being left in the first handler and the page being entered in
    // the second.
    PageControl1->OnChanging = [this](vcl::TObject*, bool&) { DeactivateCurrent(); };
    PageControl1->OnChange = [this](vcl::TObject*) { ActivateCurrent(); };
    FormPanel1 = AddPlainPanel<TFormPanel>(this, tsInternet, QStringLiteral("FormPanel1"), {0, 0, 560, 330});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    AddHelpButton(this, this, {8, 382, 92, 28});
    btnOk = AddOkButton(this, this, {384, 382, 92, 28});
    // With mrNone a click does not close the dialog by itself; OkClick sets mrOk once its work is
    // done.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) { vcl::Application->GuardEvent(this, [this] { OkClick(); }); };
    btnCancel = AddCancelButton(this, this, {484, 382, 92, 28});
    for (QWidget* button : {static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnCancel)})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
    vcl::SetAnchorsOf(findChild<QWidget*>(QStringLiteral("pnlHelp")), {vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akBottom});
    // A blank entry holds index 0 for the proxy tab. Without it the lookup by tab index would land
    // one entry too far for each plug-in page.
    FPages.emplace_back();
    OnCreate = [this](vcl::TObject*) {
        frmInternetEnvironment = new TfrmInternetEnvironment(this);
        frmInternetEnvironment->AfterConstruction();
        FormPanel1->EmbedForm(frmInternetEnvironment);
        frmInternetEnvironment->pnlProxy->SetColor(vcl::clBtnFace);
        PageControl1->SetColor(vcl::clBtnFace);
        frmInternetEnvironment->LoadSettings();
        PrepareForm(this);
    };
    OnShow = [this](vcl::TObject*) {
        if (!FShown) {
            FShown = true;
            ActivateCurrent();
        }
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { DeactivateCurrent(); };
}

// The body runs before FPages releases its pages and before the base classes delete the sheets, so
// the windows are detached while both still exist. Window is a QPointer and reads null if the
// plug-in has already destroyed its widget.
TfrmMusicDiscImporterEnv::~TfrmMusicDiscImporterEnv()
{
    // The plug-ins free their windows with their pages: none may go with this dialog.
    for (TPluginPage& page : FPages) {
        if (page.Window) {
            page.Window->removeEventFilter(this);
            page.Window->hide();
            page.Window->setParent(nullptr);
        }
        if (page.Sheet)
            page.Sheet->removeEventFilter(this);
    }
    FormPanel1->EmbedForm(nullptr);
}

void TfrmMusicDiscImporterEnv::AddPluginPage(const QString& name, vq::ImPropertyPage* page)
{
    if (page == nullptr)
        return;
    auto* sheet = new vcl::TTabSheet(this);
    // FPages already holds the proxy entry here, so the first plug-in sheet becomes tsPlugin1,
    // matching its tab index.
    sheet->SetName(QStringLiteral("tsPlugin%1").arg(FPages.size()));
    sheet->SetPageControl(PageControl1);
    sheet->SetCaption(name);
    FPages.push_back({vq::TComPtr<vq::ImPropertyPage>(page), nullptr, sheet});

    int32_t width = 0;
    int32_t height = 0;
    CheckMusicPluginCall(page->GetSize(&width, &height), name);
    const vcl::TRect room = PageControl1->DisplayRect();
    // The dialog needs its present size plus whatever the page lacks in the tab area: at 584 wide
    // with 560 of room, a page 600 wide asks for 584 + 600 - 560 = 624. expandedTo keeps the
    // larger value on each axis, so a small page does not shrink what an earlier one needed.
    const QSize wanted(this->width() + width - (room.Right - room.Left), this->height() + height - (room.Bottom - room.Top));
    setMinimumSize(minimumSize().expandedTo(wanted));
    resize(size().expandedTo(minimumSize()));

    vq::HWND handle = nullptr;
    CheckMusicPluginCall(page->GetWindow(&handle), name);
    if (QWidget* window = vcl::FindWidget(reinterpret_cast<vcl::HWND>(handle))) {
        FPages.back().Window = window;
        // Qt hides a widget when its parent changes, hence the show() after the window has been
        // placed.
        window->setParent(sheet);
        window->setGeometry(sheet->rect());
        window->show();
    }
    sheet->installEventFilter(this);
}

TfrmMusicDiscImporterEnv::TPluginPage* TfrmMusicDiscImporterEnv::CurrentPage()
{
    const int index = PageControl1->ActivePageIndex();
    // The proxy tab (0) and no active tab (-1) both give null. The pointer returned goes into the
    // vector, so it must not be kept across AddPluginPage.
    if (index <= 0 || size_t(index) >= FPages.size())
        return nullptr;
    return &FPages[size_t(index)];
}

void TfrmMusicDiscImporterEnv::DeactivateCurrent()
{
    if (TPluginPage* page = CurrentPage())
        CheckMusicPluginCall(page->Page->Deactivate(), PageSource);
}

void TfrmMusicDiscImporterEnv::ActivateCurrent()
{
    TPluginPage* page = CurrentPage();
    if (page == nullptr)
        return;
    CheckMusicPluginCall(page->Page->Activate(), PageSource);
    if (page->Window)
        page->Window->setFocus();
}

// mrOk comes last, so an exception from saving or from a page leaves the dialog open. What was
// stored or applied before it stays that way.
void TfrmMusicDiscImporterEnv::OkClick()
{
    frmInternetEnvironment->SaveSettings();
    for (const TPluginPage& page : FPages)
        if (page.Page)
            CheckMusicPluginCall(page.Page->Apply(), PageSource);
    SetModalResult(vcl::mrOk);
}

void TfrmMusicDiscImporterEnv::FitWindows()
{
    for (const TPluginPage& page : FPages)
        if (page.Window && page.Sheet)
            page.Window->setGeometry(page.Sheet->rect());
}

bool TfrmMusicDiscImporterEnv::eventFilter(QObject* watched, QEvent* event)
{
    // A sheet already has its new geometry when its resize event arrives, so rect() is up to date.
    // The event is passed on rather than consumed.
    if (event->type() == QEvent::Resize)
        FitWindows();
    return vcl::TForm::eventFilter(watched, event);
}
