#pragma once
// TfrmWizardBase: the design wizard's modal frame ("ぴこりんナビ"). It keeps a stack of page
// classes, shows one page at a time in its form panel, offers the pages its service
// (ImWizService) and owns the label document they build, which the main window takes with
// the result.
//
// A page registers its next and finish actions and pushes the page that follows it when it
// is attached. The frame's own navigation buttons never show; the pages press them through
// the service, and each press runs as a queued call after the page's handler has returned
// (the page that asked may be gone by then).

#include "platform/core/Guid.h"
#include "platform/core/Events.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmapButton;
class TFormPanel;
class TImageEx;
class THistoryManager;
class TLabelData;
class TPapersUI;
class TPapersV2;
class TWizardInfo;

namespace vcl {
class TAction;
class TActionList;
class TBasicAction;
class TBitBtn;
class TCheckBox;
class TProgressBar;
class TStatusBar;
} // namespace vcl

class ImWizService;

// A face's replaceable image: the list index of its first wizard image among the face's
// objects (-2 not looked up yet, -1 none) and that image's rectangle.
struct TWizardImageSlot {
    int Index = -2;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// A page of the wizard.
class ImWizPage {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{83FE1F64-8A1A-4376-AF6F-1B3C9CE3721E}");

    virtual ~ImWizPage() = default;
    virtual void Attach(ImWizService& service) = 0;
};

// A page class: makes a page owned by Owner.
using TWizardPageClass = vcl::TForm* (*)(vcl::TComponent* owner);

// What the frame offers its pages.
class ImWizService {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{469B4A6C-6290-4D6F-8BE1-6DBD1C7CC489}");

    virtual ~ImWizService() = default;
    // The document being built; the frame keeps it.
    virtual TLabelData* GetLabelData() = 0;
    virtual TWizardInfo* GetWizardInfo() = 0;
    virtual TPapersV2* GetPapers() = 0;
    virtual vcl::TProgressBar* GetProgressBar() = 0;
    virtual TPapersUI* GetPapersUI() = 0;
    // Replaces the document by a new, empty one, and forgets the image slots.
    virtual void NewLabelData() = 0;
    // The face changed: its image slot is looked up again when asked for.
    virtual void ResetImageSlot(int face) = 0;
    virtual TWizardImageSlot GetImageSlot(int face) = 0;
    virtual void SetFinishAction(vcl::TBasicAction* action) = 0;
    virtual void SetNextAction(vcl::TBasicAction* action) = 0;
    // The page after the current one becomes Page; the pages above it go.
    virtual void PushNextPage(TWizardPageClass page) = 0;
    virtual void ClickFinish() = 0;
    virtual void ClickNext() = 0;
    virtual void ClickPrev() = 0;
    virtual void ClickCancel() = 0;
    // End the wizard with result 2 (the main window opens a file) or 1 (the program ends).
    virtual void CloseForOpen() = 0;
    virtual void CloseForExit() = 0;
};

// The results the main window reads.
enum TWizardResult : uint8_t { wrNone = 0, wrExit = 1, wrOpen = 2, wrFinished = 3 };

class TfrmWizardBase : public vcl::TForm, public ImWizService {
    Q_OBJECT
    VCL_CLASS(TfrmWizardBase, vcl::TForm)

    // Papers: the program's paper database (not owned); the first page is the start page.
    TfrmWizardBase(vcl::TComponent* owner, TPapersV2* papers);
    ~TfrmWizardBase() override;

    // Whether the catalogue names a main genre.
    bool IsWizardInfoAvailable() const;
    // Shows the first page, then runs modally.
    vcl::TModalResult ShowModal() override;
    TWizardResult WizardResult() const { return FWizardResult; }
    // The document, now the caller's.
    std::unique_ptr<TLabelData> ExtractLabelData();
    // The page shown, -1 before the first.
    int PageIndex() const { return FPageIndex; }
    int PageCount() const { return static_cast<int>(FPageClasses.size()); }
    void ShowPage(int index);

    TLabelData* GetLabelData() override { return FLabelData.get(); }
    TWizardInfo* GetWizardInfo() override { return FWizardInfo.get(); }
    TPapersV2* GetPapers() override { return FPapers; }
    vcl::TProgressBar* GetProgressBar() override { return ProgressBar1; }
    TPapersUI* GetPapersUI() override { return FPapersUI.get(); }
    void NewLabelData() override;
    void ResetImageSlot(int face) override;
    TWizardImageSlot GetImageSlot(int face) override;
    void SetFinishAction(vcl::TBasicAction* action) override;
    void SetNextAction(vcl::TBasicAction* action) override;
    void PushNextPage(TWizardPageClass page) override;
    void ClickFinish() override;
    void ClickNext() override;
    void ClickPrev() override;
    void ClickCancel() override;
    void CloseForOpen() override;
    void CloseForExit() override;

    TFormPanel* fpnlBase = nullptr;
    std::vector<TBitmapButton*> NaviTabs;
    vcl::TCheckBox* chkEverytime = nullptr;
    TBitmapButton* btnCancel = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actNext = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    TImageEx* ImageEx1 = nullptr;
    THistoryManager* hmUsePaperHistory = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Next();
    void Finish();
    // Runs Press after the current event's handlers.
    void Queue(std::function<void()> press);
    // The action's enabled state follows the page's action.
    static void FollowPageAction(vcl::TAction* action, vcl::TBasicAction* pageAction);

    TPapersV2* FPapers;
    std::vector<TWizardPageClass> FPageClasses;
    int FPageIndex = -1;
    std::unique_ptr<TLabelData> FLabelData;
    vcl::TBasicAction* FPageFinishAction = nullptr;
    vcl::TBasicAction* FPageNextAction = nullptr;
    std::unique_ptr<TWizardInfo> FWizardInfo;
    std::unique_ptr<TPapersUI> FPapersUI;
    TWizardResult FWizardResult = wrNone;
    std::vector<TWizardImageSlot> FImageSlots;
};

// An action of a page, owned by Owner.
vcl::TAction* AddWizardAction(vcl::TComponent* owner, const QString& name, vcl::TNotifyEvent execute,
                              vcl::TNotifyEvent update = {});

// The page classes of the frame's pages.
template <class TPage>
vcl::TForm* NewWizardPage(vcl::TComponent* owner)
{
    auto* page = new TPage(owner);
    page->AfterConstruction();
    return page;
}
