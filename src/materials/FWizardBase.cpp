/*
 * Runs a wizard from a list of page factories, FPageClasses, in which FPageIndex marks the page
 * shown. ShowPage cuts the list behind the requested page, makes that page anew, attaches it and
 * embeds it in the panel. While attaching, a page registers its actions and pushes its successor,
 * which gives Next somewhere to go. Presses coming from a page are queued, because ShowPage
 * replaces the very page that asked. The label document and the image slots looked up from it
 * belong to the frame, so they outlast the pages.
 */
#include "materials/FWizardBase.h"

#include "materials/FWizardStart.h"
#include "materials/UWizardInfo.h"

#include "printing/UPapersUI.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOImage.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/ResourceImages.h"
#include "controls/UBitmapButton.h"
#include "controls/UImageEx.h"

#include "imaging/UImagePack.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"

#include <QMetaObject>
#include <QScopeGuard>

#include <algorithm>

namespace {

const char* const TabCaptions[] = {"ジャンルの選択", "用紙の選択", "デザインの選択", "文字の入力", "作成データの確認"};
const char* const TabHints[] = {"用紙ジャンルの選択画面に戻ります", "用紙の選択画面に戻ります", "デザインの選択画面に戻ります",
                                "文字の入力画面に戻ります", ""};

} // namespace

VCL_DEFINE_CLASS(TfrmWizardBase, "TfrmWizardBase")

vcl::TAction* AddWizardAction(vcl::TComponent* owner, const QString& name, vcl::TNotifyEvent execute,
                              vcl::TNotifyEvent update)
{
    auto* action = new vcl::TAction(owner);
    action->SetName(name);
    action->OnExecute = std::move(execute);
    action->OnUpdate = std::move(update);
    return action;
}

TfrmWizardBase::TfrmWizardBase(vcl::TComponent* owner, TPapersV2* papers) : vcl::TForm(owner), FPapers(papers)
{
    SetName(QStringLiteral("frmWizardBase"));
    SetCaption(QStringLiteral("ぴこりんナビ"));
    resize(742, 516);
    setMinimumSize(699, 515);
    SetDialogFont(this);

    // Tabs are 120 wide with a gap of 4, so they start at 8, 132, 256, 380 and 504. The tag is the
    // page index the tab leads to.
    int left = 8;
    for (int tag = 0; tag < 5; ++tag) {
        auto* tab = AddWizardButton(this, this, QStringLiteral("btnNavi0%1").arg(tag + 1), {left, 8, 120, 26},
                                    TWizardButton::wbTab, QString::fromUtf8(TabCaptions[tag]));
        tab->SetTag(tag);
        tab->setToolTip(QString::fromUtf8(TabHints[tag]));
        tab->OnClick = [this, tag](vcl::TObject*) {
            // A click on the current tab would rebuild the page and lose what was entered there.
            // Tabs after the current one are hidden, so a click can only lead back.
            if (tag != FPageIndex)
                ShowPage(tag);
        };
        NaviTabs.push_back(tab);
        left += 124;
    }
    fpnlBase = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("fpnlBase"), {8, 40, 725, 416});
    fpnlBase->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                          vcl::TAnchorKind::akBottom});
    chkEverytime = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("chkEverytime"),
                                                       QStringLiteral("起動時にぴこりんナビを表示する"), {8, 464, 300, 20});
    btnCancel = AddWizardButton(this, this, QStringLiteral("btnCancel"), {640, 462, 92, 26}, TWizardButton::wbCancel,
                                QStringLiteral("キャンセル"));
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actNext = new vcl::TAction(this);
    actNext->SetName(QStringLiteral("actNext"));
    actNext->SetCaption(QStringLiteral(">>次へ(&N)"));
    actNext->SetActionList(ActionList1);
    actNext->OnExecute = [this](vcl::TObject*) { Next(); };
    actNext->OnUpdate = [this](vcl::TObject*) { FollowPageAction(actNext, FPageNextAction); };
    actFinish = new vcl::TAction(this);
    actFinish->SetName(QStringLiteral("actFinish"));
    actFinish->SetCaption(QStringLiteral("完了(&F)"));
    actFinish->SetActionList(ActionList1);
    actFinish->OnExecute = [this](vcl::TObject*) { Finish(); };
    actFinish->OnUpdate = [this](vcl::TObject*) { FollowPageAction(actFinish, FPageFinishAction); };

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 496, 742, 20});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("ProgressBar1"), {0, 498, 742, 18});
    ProgressBar1->SetVisible(false);
    ImageEx1 = new TImageEx(this);
    ImageEx1->SetName(QStringLiteral("ImageEx1"));
    ImageEx1->setParent(StatusBar1);
    ImageEx1->SetImagePack(AddResourceImagePack(this, QStringLiteral("ipWizardLogo"), QStringLiteral("WIZARDLOGO")));
    ImageEx1->setGeometry(StatusBar1->Width() - 100, 1, 96, 18);
    vcl::SetAnchorsOf(ImageEx1, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akTop});
    hmUsePaperHistory = new THistoryManager(this);
    hmUsePaperHistory->SetName(QStringLiteral("hmUsePaperHistory"));
    hmUsePaperHistory->SetRegistryKey(QStringLiteral("$(UsedPaperHistory)"));
    hmUsePaperHistory->SetLimit(20);

    // Without a stored setting the box is checked.
    chkEverytime->SetChecked(ReadSettingBool(QStringLiteral("StartWizard"), true));
    FWizardInfo = std::make_unique<TWizardInfo>();
    // FPageIndex is still -1, so this page lands at index 0.
    PushNextPage(&NewWizardPage<TfrmWizardStart>);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        // Stored when the form closes, not at each click.
        WriteSettingBool(QStringLiteral("StartWizard"), chkEverytime->Checked());
    };
    PrepareForm(this);
    NewLabelData();
    FPapersUI = std::make_unique<TPapersUI>(FPapers);
}

TfrmWizardBase::~TfrmWizardBase()
{
    // The page is released while the panel still exists. Both steps run before the members go, as
    // pages reach the document and the wizard info through the frame.
    fpnlBase->EmbedForm(nullptr);
    DestroyComponents();
}

bool TfrmWizardBase::IsWizardInfoAvailable() const
{
    return FWizardInfo->IsAvailable();
}

vcl::TModalResult TfrmWizardBase::ShowModal()
{
    // Each run starts with a fresh first page and drops any pages pushed earlier.
    ShowPage(0);
    return vcl::TForm::ShowModal();
}

std::unique_ptr<TLabelData> TfrmWizardBase::ExtractLabelData()
{
    // Leaves FLabelData null, so GetLabelData returns null from then on; call it once the wizard
    // has ended.
    return std::move(FLabelData);
}

void TfrmWizardBase::ShowPage(int index)
{
    const auto watch = CreateWatchCursor();
    // Both actions belong to the outgoing page. Clearing them first means that a page registering
    // none leaves the frame's actions disabled.
    FPageFinishAction = nullptr;
    FPageNextAction = nullptr;
    if (index < 0 || index >= PageCount())
        return;
    // A page class listed twice goes back to its first place: with A, B, C, B and index 3 the
    // search gives 1, and the list shrinks to A, B.
    index = static_cast<int>(std::find(FPageClasses.begin(), FPageClasses.end(), FPageClasses[index]) - FPageClasses.begin());
    FPageClasses.resize(static_cast<size_t>(index) + 1);
    // The outgoing page frees itself later; its successor may take its name now.
    if (vcl::TCustomForm* outgoing = fpnlBase->HostedForm())
        outgoing->SetName(QString());
    vcl::TForm* page = FPageClasses[static_cast<size_t>(index)](this);
    // Must be set before Attach, since PushNextPage puts the successor behind FPageIndex.
    FPageIndex = index;
    if (auto* wizardPage = dynamic_cast<ImWizPage*>(page))
        wizardPage->Attach(*this);
    fpnlBase->EmbedForm(page);
    SetHelpContext(page->HelpContext());
    for (TBitmapButton* tab : NaviTabs) {
        // Page 2 shows the tabs 0, 1 and 2. A page past index 4 shows all five tabs, none of them
        // marked as current.
        tab->SetVisible(index >= tab->Tag());
        const bool current = tab->Tag() == index;
        SetWizardButtonImages(*tab, current ? TWizardButton::wbCurrentTab : TWizardButton::wbTab);
        tab->Font()->SetColor(current ? vcl::clWhite : vcl::clBlack);
    }
    SetCaption(QStringLiteral("ぴこりんナビ - %1").arg(page->Caption()));
}

void TfrmWizardBase::NewLabelData()
{
    FLabelData = std::make_unique<TLabelData>(nullptr);
    // The slots hold indexes and rectangles of the old document's objects.
    FImageSlots.clear();
}

void TfrmWizardBase::ResetImageSlot(int face)
{
    if (face >= 0 && face < static_cast<int>(FImageSlots.size()))
        FImageSlots[static_cast<size_t>(face)] = TWizardImageSlot();
}

TWizardImageSlot TfrmWizardBase::GetImageSlot(int face)
{
    if (face < 0)
        return {-1};
    // Grows on demand: asking for face 3 first makes four slots, of which 0 to 2 stay at -2 until
    // asked for.
    if (face >= static_cast<int>(FImageSlots.size()))
        FImageSlots.resize(static_cast<size_t>(face) + 1);
    TWizardImageSlot& slot = FImageSlots[static_cast<size_t>(face)];
    if (slot.Index != -2)
        return slot;
    // Stored before the search, so a miss is remembered as well, even one caused by a missing
    // paper. Whoever changes the face has to call ResetImageSlot to get a new search.
    slot = {-1};
    if (!FLabelData || !FLabelData->GetPaperInfo() || !FLabelData->FaceHasData(face))
        return slot;
    TDOList objects;
    // The objects read are temporary and freed at every exit; only numbers are kept in the slot.
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    FLabelData->ReadFace(face, objects);
    // The first image with wizard input enabled wins. The index counts all objects of the face, so
    // an image behind two texts gets 2.
    for (int i = 0; i < objects.Count(); ++i) {
        auto* image = dynamic_cast<TLOImage*>(objects.Items(i));
        const vcl::TIntf<IDOWizardInput> input = image ? GetCapability<IDOWizardInput>(image) : nullptr;
        if (input && input->GetwizInputEnable()) {
            const vcl::TRect& r = image->LogRect();
            slot = {i, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
            break;
        }
    }
    return slot;
}

void TfrmWizardBase::SetFinishAction(vcl::TBasicAction* action)
{
    FPageFinishAction = action;
    // Updated at once, so the enabled state matches the new page action without waiting for the
    // next update round.
    actFinish->Update();
}

void TfrmWizardBase::SetNextAction(vcl::TBasicAction* action)
{
    FPageNextAction = action;
    actNext->Update();
}

void TfrmWizardBase::PushNextPage(TWizardPageClass page)
{
    // Keeps the pages up to the current one and adds one place: on page 2 the size becomes 4 and
    // the new page gets index 3. For -1 the unsigned sum wraps round to 1, as the start page
    // needs.
    FPageClasses.resize(static_cast<size_t>(FPageIndex) + 2);
    FPageClasses.back() = page;
}

void TfrmWizardBase::ClickFinish()
{
    // The state is refreshed inside the queued call, because the page's handler may still change
    // it after asking. A disabled action makes the press do nothing.
    Queue([this] {
        actFinish->Update();
        if (actFinish->Enabled())
            actFinish->Execute();
    });
}

void TfrmWizardBase::ClickNext()
{
    Queue([this] {
        actNext->Update();
        if (actNext->Enabled())
            actNext->Execute();
    });
}

void TfrmWizardBase::ClickPrev()
{
    // FPageIndex is read when the call runs, not when it is queued.
    Queue([this] { ShowPage(FPageIndex - 1); });
}

void TfrmWizardBase::ClickCancel()
{
    // Leaves FWizardResult untouched, so a cancelled wizard reports wrNone.
    Queue([this] { btnCancel->Click(); });
}

void TfrmWizardBase::CloseForOpen()
{
    // Opening, exiting and finishing all close with mrOk; only FWizardResult tells them apart.
    FWizardResult = wrOpen;
    SetModalResult(vcl::mrOk);
}

void TfrmWizardBase::CloseForExit()
{
    FWizardResult = wrExit;
    SetModalResult(vcl::mrOk);
}

void TfrmWizardBase::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    // A resize can arrive before the constructor has made the bar. The bar covers the status bar
    // except for its top 2 pixels: top 496 and height 20 give 498 and 18.
    if (ProgressBar1)
        ProgressBar1->setGeometry(0, StatusBar1->Top() + 2, StatusBar1->Width(), StatusBar1->Height() - 2);
}

void TfrmWizardBase::Next()
{
    // Runs before the count is checked, as the page's action may still push the following page.
    // With no successor the current page stays.
    if (FPageNextAction)
        FPageNextAction->Execute();
    if (FPageIndex + 1 < PageCount())
        ShowPage(FPageIndex + 1);
}

void TfrmWizardBase::Finish()
{
    // The page completes the document first; the result and the paper history come after it.
    if (FPageFinishAction)
        FPageFinishAction->Execute();
    FWizardResult = wrFinished;
    SetModalResult(vcl::mrOk);
    if (FLabelData && FLabelData->GetPaperInfo())
        hmUsePaperHistory->Add(FLabelData->GetPaperInfo()->PaperName());
}

void TfrmWizardBase::Queue(std::function<void()> press)
{
    // The frame is the call's context, so Qt drops a press still waiting when the frame is
    // destroyed.
    QMetaObject::invokeMethod(this, std::move(press), Qt::QueuedConnection);
}

void TfrmWizardBase::FollowPageAction(vcl::TAction* action, vcl::TBasicAction* pageAction)
{
    // Refreshed first, so that the state read below is current.
    if (pageAction)
        pageAction->Update();
    const auto* custom = dynamic_cast<vcl::TCustomAction*>(pageAction);
    // No page action means disabled. A page action that is not a TCustomAction has no state to
    // read here and counts as enabled.
    action->SetEnabled(pageAction && (!custom || custom->Enabled()));
    action->SetVisible(false);
}
