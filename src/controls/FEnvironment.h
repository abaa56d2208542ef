#pragma once
// TfrmEnvironment: the settings dialog ("環境設定"). Its tabs show the program path, hint
// and print method page, the embedded proxy page and the image cache page; OK writes
// every setting, Cancel none. Clearing the cache goes through a hook the program fills.
// The help panel's button calls the program's help (PrepareForm gives it its handler).

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <functional>

class TExSpinEdit;
class TFormPanel;
class TFramedSpeedButton;
class THistoryManager;
class TTabbedPanel;
class TfrmInternetEnvironment;

namespace vcl {
class TAction;
class TActionList;
class TEdit;
class TGroupBox;
class TMenuItem;
class TNotebook;
class TPopupMenu;
class TRadioButton;
} // namespace vcl

class TfrmEnvironment : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEnvironment, vcl::TForm)

    explicit TfrmEnvironment(vcl::TComponent* owner);
    // The proxy page leaves its panel first: both are the dialog's, and the page goes
    // first, unheard by the panel.
    ~TfrmEnvironment() override;

    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TPanel* pnlHelp = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;

    vcl::TGroupBox* grpProgramPath = nullptr;
    vcl::TRadioButton* rbAutoSearch = nullptr;
    vcl::TRadioButton* rbManualSearch = nullptr;
    vcl::TPanel* pnlCDPath = nullptr;
    vcl::TEdit* edtCDPath = nullptr;
    vcl::TBitBtn* btnBrowse = nullptr;
    vcl::TBitBtn* btnHistory = nullptr;
    THistoryManager* HistoryManager1 = nullptr;
    vcl::TPopupMenu* pmHistory = nullptr;
    // The hidden place after which the history lists its entries.
    vcl::TMenuItem* mnuHistoryEntries = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actHistory = nullptr;

    vcl::TGroupBox* grpHint = nullptr;
    vcl::TRadioButton* rbShowHint = nullptr;
    vcl::TRadioButton* rbHideHint = nullptr;

    vcl::TGroupBox* grpPrint = nullptr;
    vcl::TRadioButton* rbPrtSpeed = nullptr;
    vcl::TRadioButton* rbPrtNormal = nullptr;
    vcl::TRadioButton* rbPrtQuality = nullptr;
    vcl::TNotebook* nbPrint = nullptr;

    TFormPanel* FormPanel1 = nullptr;
    TfrmInternetEnvironment* frmInternetEnvironment = nullptr;

    vcl::TGroupBox* grpCache = nullptr;
    vcl::TRadioButton* rbCacheEnable = nullptr;
    vcl::TRadioButton* rbCacheDisable = nullptr;
    vcl::TPanel* pnlCacheLimit = nullptr;
    vcl::TRadioButton* rbCacheUnlimit = nullptr;
    vcl::TRadioButton* rbCacheLimit = nullptr;
    TExSpinEdit* spnCacheSize = nullptr;
    vcl::TLabel* lblCacheSize = nullptr;
    vcl::TGroupBox* grpCacheClear = nullptr;
    vcl::TLabel* lblCacheClear = nullptr;
    vcl::TBitBtn* btnClearCache = nullptr;

    // The internet tab when Flag, else the first; its page shows.
    void ShowInternetPage(bool flag);
    // The print method chosen (the tag of its button).
    int PrintMode() const { return FPrintMode; }

    void FormCreate(vcl::TObject* sender);
    void btnOkClick(vcl::TObject* sender);
    void btnClearCacheClick(vcl::TObject* sender);
    void btnBrowseClick(vcl::TObject* sender);
    // The history pops up at the button's top-right corner.
    void actHistoryExecute(vcl::TObject* sender);
    // Enabled only while the history has entries.
    void actHistoryUpdate(vcl::TObject* sender);
    // A print method chosen: its explanation shows, its tag becomes the print mode.
    void rbPrtClick(vcl::TObject* sender);

private:
    void BuildEnvPage(QWidget* page);
    void BuildInternetPage(QWidget* page);
    void BuildCachePage(QWidget* page);
    void SelectTab(int index);
    void UpdatePathControls();
    void UpdateCacheControls();

    int FPrintMode = 1;
};

// Empties the program's image cache; the program fills it (the cache is the data
// module's). Nothing while it is empty.
std::function<void()>& ImageCacheClearer();
