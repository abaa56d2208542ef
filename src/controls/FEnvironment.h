#pragma once
// TfrmEnvironment: the settings dialog ("環境設定"). Its tabs show the program path, hint
// and print method page, the embedded proxy page and the image cache page; OK writes
// every setting, Cancel none. Clearing the cache goes through a hook the program fills.

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QStackedWidget;
class TExSpinEdit;
class TFormPanel;
class THistoryManager;
class TTabbedPanel;
class TfrmInternetEnvironment;

namespace vcl {
class TEdit;
class TPopupMenu;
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
    TTabbedPanel* TabbedPanel1 = nullptr;
    QStackedWidget* Notebook1 = nullptr;

    QGroupBox* grpProgramPath = nullptr;
    QRadioButton* rbAutoSearch = nullptr;
    QRadioButton* rbManualSearch = nullptr;
    vcl::TPanel* pnlCDPath = nullptr;
    vcl::TEdit* edtCDPath = nullptr;
    vcl::TBitBtn* btnBrowse = nullptr;
    vcl::TBitBtn* btnHistory = nullptr;
    THistoryManager* HistoryManager1 = nullptr;
    vcl::TPopupMenu* pmHistory = nullptr;

    QGroupBox* grpHint = nullptr;
    QRadioButton* rbShowHint = nullptr;
    QRadioButton* rbHideHint = nullptr;

    QGroupBox* grpPrint = nullptr;
    QRadioButton* rbPrtSpeed = nullptr;
    QRadioButton* rbPrtNormal = nullptr;
    QRadioButton* rbPrtQuality = nullptr;
    QStackedWidget* nbPrint = nullptr;

    TFormPanel* FormPanel1 = nullptr;
    TfrmInternetEnvironment* frmInternetEnvironment = nullptr;

    QGroupBox* grpCache = nullptr;
    QRadioButton* rbCacheEnable = nullptr;
    QRadioButton* rbCacheDisable = nullptr;
    QRadioButton* rbCacheUnlimit = nullptr;
    QRadioButton* rbCacheLimit = nullptr;
    TExSpinEdit* spnCacheSize = nullptr;
    vcl::TLabel* lblCacheSize = nullptr;
    QGroupBox* grpCacheClear = nullptr;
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
    void btnHistoryClick(vcl::TObject* sender);

private:
    void BuildEnvPage(QWidget* page);
    void BuildInternetPage(QWidget* page);
    void BuildCachePage(QWidget* page);
    void SelectTab(int index);
    void UpdatePathControls();
    void UpdateCacheControls();

    QButtonGroup* FPrintButtons = nullptr;
    int FPrintMode = 1;
};

// Empties the program's image cache; the program fills it (the cache is the data
// module's). Nothing while it is empty.
std::function<void()>& ImageCacheClearer();
