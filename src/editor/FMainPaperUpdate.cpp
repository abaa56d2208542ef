// The main window's paper update commands: the update dialog, after which a changed
// edition of the paper database makes the paper print settings anew, and the address of
// the version-up file.
#include "editor/FMain.h"

#include "printing/FURLEdit.h"
#include "printing/FUpdatePaper.h"
#include "printing/PrintingServices.h"
#include "printing/UPPRDownload.h"

#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"

void TfrmMain::actUpdatePaperExecute(vcl::TObject*)
{
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers)
        return;
    const int pattern = papers->GetUpdateInfo().PPRNo();
    {
        TfrmUpdatePaper dialog(this, papers);
        dialog.AfterConstruction();
        dialog.ShowModal();
    }
    if (papers->GetUpdateInfo().PPRNo() != pattern)
        RemakePaperPrintSetting();
}

void TfrmMain::actAdvancedURLExecute(vcl::TObject*)
{
    TfrmURLEdit dialog(this);
    dialog.AfterConstruction();
    dialog.URL = ReadSettingString(QStringLiteral("PPRUpdaterURL"), DefaultPPRUpdaterURL());
    if (dialog.ShowModal() == vcl::mrOk)
        WriteSettingString(QStringLiteral("PPRUpdaterURL"), dialog.URL);
}
