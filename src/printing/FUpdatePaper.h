#pragma once
// TfrmUpdatePaper ("用紙情報のアップデート"): updates the paper database over the Internet
// (the version-up file at "PPRUpdaterURL", then its package) or from a package file the
// user chooses. Every merge goes through UpdatePaperDatabase, so a failure leaves the
// database as it was. While a transfer runs the close box acts as the abort button, and no
// close is taken while a merge runs. The dialog closes itself after a successful update.

#include "platform/text/DateTime.h"
#include "platform/ui/Form.h"

class TFramedSpeedButton;
class TPPRDownload;
class TPapersV2;

namespace vcl {
class TBitBtn;
class TEdit;
class TGroupBox;
class TLabel;
class TNotebook;
class TOpenDialog;
class TPanel;
class TProgressBar;
class TRadioButton;
} // namespace vcl

// A pattern number with at least four digits (12 shows as 0012).
QString PatternText(int pattern);
// "2004年3月15日", or "未更新" when the date's day is not above 0.
QString UpdateDateText(vcl::TDateTime date);

class TfrmUpdatePaper : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmUpdatePaper, vcl::TForm)

    // The pages of the Internet side.
    enum TPage { pgQueryConnect, pgDisableConnect, pgConnectionFailure, pgConnecting, pgQueryUpdate, pgDownLoading,
                 pgMerging, pgFinish };

    // Papers is the database to update; not owned.
    TfrmUpdatePaper(vcl::TComponent* owner, TPapersV2* papers);
    ~TfrmUpdatePaper() override;

    TPPRDownload* PPRDownload = nullptr;
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TRadioButton* rbAutoUpdate = nullptr;
    vcl::TRadioButton* rbManualUpdate = nullptr;
    vcl::TNotebook* nbUpdate = nullptr;
    vcl::TNotebook* nbInternet = nullptr;
    vcl::TGroupBox* GroupBox3 = nullptr;
    vcl::TLabel* lblPpz = nullptr;
    vcl::TEdit* edtFile = nullptr;
    vcl::TBitBtn* btnBrowse = nullptr;
    vcl::TLabel* lblCurPattern = nullptr;
    vcl::TLabel* lblLastUpdate = nullptr;
    vcl::TLabel* lblNewPattern = nullptr;
    vcl::TLabel* lblNewDate = nullptr;
    vcl::TPanel* pnlUpdate = nullptr;
    vcl::TLabel* lblStatus = nullptr;
    vcl::TLabel* lblByte = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    vcl::TProgressBar* ProgressBar2 = nullptr;
    vcl::TPanel* pnlFinish = nullptr;
    vcl::TLabel* lblCurPattern2 = nullptr;
    vcl::TLabel* lblLastUpdate2 = nullptr;
    vcl::TLabel* lblNewPattern2 = nullptr;
    vcl::TLabel* lblNewDate2 = nullptr;
    vcl::TProgressBar* ProgressBar3 = nullptr;
    vcl::TBitBtn* btnConnect = nullptr;
    vcl::TBitBtn* btnManualUpdate = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnAbort = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;

    // Whether a transfer runs (btnAbort stands in btnCancel's place).
    bool Transferring() const { return FTransferring; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildInternetPages();
    void BuildManualPage();
    void ShowCurrentEdition();
    void RadioClick(int page);
    void ConnectClick();
    void Connect();
    void Download();
    // True when the downloaded package was merged to its end.
    bool MergeDownloaded();
    void AbortClick();
    void BrowseClick();
    void ManualUpdateClick();
    void ShowTransfer(bool transferring);
    void ShowCounts(const QString& status);
    void ShowReconnect();
    void DeleteManualFile();

    TPapersV2* FPapers;
    int FNewVersion = 0;
    vcl::TDateTime FNewDate = 0;
    QString FManualFile;
    bool FTransferring = false;
    bool FMerging = false;
};
