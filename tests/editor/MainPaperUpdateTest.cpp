// The main window's paper update commands: a manual update that changes the edition makes
// the paper print settings anew, one that is cancelled keeps them; the address dialog reads
// and writes "PPRUpdaterURL".
#include "EditorFixture.h"

#include "printing/FURLEdit.h"
#include "printing/FUpdatePaper.h"
#include "printing/PaperPackageFiles.h"

#include "document/papers/PaperPackageFixture.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioButton.h"

#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs the paper update and the update address commands through their actions, with handlers set
// up beforehand for each modal window. The update test compares the print settings pointer before
// and after: a cancelled update keeps the object, one that brings another edition replaces it. The
// address test checks the stored setting after cancelling and after OK.
class MainPaperUpdate : public EditorFixture {};

TEST_F(MainPaperUpdate, AnUpdateThatChangesTheEditionMakesThePrintSettingsAnew)
{
    TfrmMain& main = CreateMainWindow();
    // Kept only to compare identity; the object behind it may be gone after the update and must
    // not be used then.
    const ImPaperPrintSetting* before = main.PaperPrintSetting();
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmUpdatePaper*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->btnCancel->Click();
    });
    main.actUpdatePaper->Execute();
    EXPECT_EQ(main.PaperPrintSetting(), before);

    // The package is packed from this database, so the database has to be written first. The 8 is
    // the edition number looked for after the update.
    WritePackageDatabase(File(QStringLiteral("new.ppr")), {{QStringLiteral("新しい用紙")}}, 8);
    const QString package = WritePaperPackage(File(QStringLiteral("new.ppr")), File(QString()), false);
    // The update first asks and then reports. Both answers are queued before the command, since it
    // does not return until its dialog has ended.
    ExpectMessage(QStringLiteral("用紙情報を更新します。よろしいですか？"), vcl::mrYes);
    ExpectMessage(QStringLiteral("用紙情報のアップデートが正常に終了しました。"));
    WhenModal([package](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmUpdatePaper*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->rbManualUpdate->SetChecked(true);
        dialog->rbManualUpdate->OnClick(dialog->rbManualUpdate);
        // The file dialog opens inside the click on Browse, so its handler must be in place before
        // that click.
        WhenModal([package](QWidget* files) {
            auto* chooser = qobject_cast<QFileDialog*>(files);
            ASSERT_NE(chooser, nullptr);
            chooser->selectFile(vcl::ToNativePath(package));
            // QFileDialog::accept is protected; going through the meta-object reaches it, and the
            // direct connection runs it at once.
            QMetaObject::invokeMethod(chooser, "accept", Qt::DirectConnection);
        });
        // Browsing comes first because it supplies the package that the manual update then
        // installs.
        dialog->btnBrowse->Click();
        dialog->btnManualUpdate->Click();
    });
    main.actUpdatePaper->Execute();
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 8);
    EXPECT_GE(Papers->IndexOfPaper(QStringLiteral("新しい用紙")), 0);
    EXPECT_NE(main.PaperPrintSetting(), before);
}

TEST_F(MainPaperUpdate, TheAddressDialogEditsTheSetting)
{
    TfrmMain& main = CreateMainWindow();
    QString shown;
    WhenModal([&shown](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmURLEdit*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->edtURL->Text();
        dialog->edtURL->SetText(QStringLiteral("http://127.0.0.1:8040/updater/vx2004/ppr/vextra2004.vup"));
        dialog->btnCancel->Click();
    });
    main.actAdvancedURL->Execute();
    // Nothing is stored yet, so the text shown is the default address.
    EXPECT_EQ(shown, QStringLiteral("http://127.0.0.1/updater/vx2004/ppr/vextra2004.vup"));
    // The empty fallback makes an unset value visible: cancelling dropped the edited address
    // instead of storing it.
    EXPECT_EQ(ReadSettingString(QStringLiteral("PPRUpdaterURL"), QString()), QString());

    // The same edit ended with OK, which does write the setting.
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmURLEdit*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->edtURL->SetText(QStringLiteral("http://127.0.0.1:8040/updater/vx2004/ppr/vextra2004.vup"));
        dialog->btnOK->Click();
    });
    main.actAdvancedURL->Execute();
    EXPECT_EQ(ReadSettingString(QStringLiteral("PPRUpdaterURL"), QString()),
              QStringLiteral("http://127.0.0.1:8040/updater/vx2004/ppr/vextra2004.vup"));
}

} // namespace
