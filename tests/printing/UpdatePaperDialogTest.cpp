// The paper update dialogs: every page of the Internet update, the manual update from a
// ".ppz", a ".ppr" and a file that is no package, failures that leave the database as it was,
// the close box during a transfer, the address dialog and the edition dialog.
#include "printing/FPaperUpdateInfo.h"
#include "printing/FURLEdit.h"
#include "printing/FUpdatePaper.h"
#include "printing/PaperPackageFiles.h"
#include "printing/UPPRDownload.h"

#include "document/papers/PaperPackageFixture.h"

#include "controls/USpinEdit.h"

#include "foundation/UAppFrame.h"

#include "support/ApplicationFixture.h"
#include "support/PrivateTempFolder.h"
#include "support/HttpTestServer.h"
#include "support/ScriptedMessageBoxes.h"

#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Without the leading backslash, as the frame's macro takes it; DeleteKey gets the backslash
// added.
const QString RegistryKey = QStringLiteral("Software\\UpdatePaperDialogTest");
// Shown after an Internet update as well as after a manual one, so both tests script this text.
const QString Succeeded = QStringLiteral("用紙情報のアップデートが正常に終了しました。");

// Gives each test a small paper database, a package with a newer edition and a local web server. A
// test publishes files on the server or writes them to the scratch folder, scripts the answers to
// message boxes, and then presses the dialog's buttons. TearDown also checks: every scripted
// message must have been shown, and no temporary file may be left.
class UpdatePaperDialogTest : public ApplicationFixture {
protected:
    // Before every other member, so that their temporary files go there too.
    TPrivateTempFolder Temp;

    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
        Frame->Loaded();
        // Message boxes of the frame are answered from Script, in order, instead of waiting for a
        // user. A test must push its entries before the press that leads to the message.
        Frame->OnMessageBox = ScriptedMessageBoxes(Shown, Script);
        // A short limit keeps a stalled transfer from holding up the tests. The value is global,
        // so TearDown puts 30 seconds back.
        HttpIdleTimeout() = std::chrono::milliseconds(700);
        Server.Start(QStringLiteral(LD_TEST_SOURCE_DIR "/../support/http_test_server.py"));
        // The server must be running before its address is asked for, and the frame must already
        // use the test's registry key, so that the address is not written to the user's settings.
        WriteSettingString(QStringLiteral("PPRUpdaterURL"), Server.Url(QStringLiteral("/ppr/vextra2004.vup")));
        // Stops the test here if there is no scratch folder, because the databases below are
        // created in it.
        ASSERT_TRUE(Scratch.isValid());
        RegisterPaperClasses();
        Papers = std::make_unique<TPapersV2>(File(QStringLiteral("user.ppr")), false, false);
        AddPaperStores(*Papers);
        // One paper with the flag set and one without. Both must still be there after an update.
        StorePackagePaper(*Papers, {QStringLiteral("旧システム"), true, QStringLiteral("旧")});
        StorePackagePaper(*Papers, {QStringLiteral("わたしの"), false, QStringLiteral("自作")});
        // Leaves the database unmodified, which the test of failures relies on when it checks
        // IsModified().
        Papers->Save();
        PackageDatabase = File(QStringLiteral("new.ppr"));
        // The package carries edition 5, shown as "0005", against edition 0 in the database above.
        WritePackageDatabase(PackageDatabase, {{QStringLiteral("新システム")}}, 5);
        // Taken last, so that files left open by the setup itself are not counted against the code
        // under test.
        TempBefore = TempFiles();
    }
    void TearDown() override
    {
        // The dialog goes first: it holds a pointer to Papers, and its own temporary files must be
        // gone before the comparison below.
        Dialog.reset();
        // An entry left over means that an expected message was not shown, which the test body
        // itself would not notice.
        EXPECT_TRUE(Script.empty()) << "messages expected but not shown: " << Script.size();
        EXPECT_EQ(TempFiles(), TempBefore);
        Papers.reset();
        Frame.reset();
        // Restores the global limit for tests that run later in the same process.
        HttpIdleTimeout() = std::chrono::milliseconds(30000);
        Server.Stop();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        ApplicationFixture::TearDown();
    }

    // Turns a name in the scratch folder into the path form the program uses. An empty name gives
    // the folder itself, which is what WritePaperPackage is passed.
    QString File(const QString& name) const { return vcl::FromNativePath(Scratch.filePath(name)); }
    // The temporary files the code under test left.
    QStringList TempFiles() const { return Temp.Files({QStringLiteral("PPR*.tmp"), QStringLiteral("PPZ*.tmp")}); }

    // Replaces the dialog of an earlier call, so a reference from that call must not be used
    // afterwards. The old one is destroyed once the new one has been constructed.
    TfrmUpdatePaper& Open()
    {
        Dialog = std::make_unique<TfrmUpdatePaper>(nullptr, Papers.get());
        Dialog->AfterConstruction();
        return *Dialog;
    }

    // The package (plain or compressed) and its version-up file on the server under /ppr/.
    void Publish(bool plain)
    {
        // Also leaves the version-up file in the same folder, which is why two files are copied to
        // the server. The returned path is in the program's form and is converted back before Qt
        // takes it apart.
        const QString package = WritePaperPackage(PackageDatabase, File(QString()), plain);
        for (const QString& name : {QFileInfo(vcl::ToNativePath(package)).fileName(), VersionUpFileName}) {
            QFile file(Scratch.filePath(name));
            // A fatal failure leaves this helper but not the calling test.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            Server.WriteFile(QStringLiteral("ppr/") + name, file.readAll());
        }
    }
    // Writes a version-up file by hand for cases a real package cannot give, such as an edition
    // that is not new or a package that does not exist. The second line holds the edition and the
    // quoted time, the third the file name of the package.
    void PublishVersionUp(const QString& line2, const QString& packageName)
    {
        Server.WriteFile(QStringLiteral("ppr/vextra2004.vup"),
                         ("HALVERINE VERSION UP FILE\r\n" + line2 + "\r\n" + packageName).toUtf8());
    }

    // In database order, so comparing the list also shows that papers kept their places.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Papers->GetCount(); ++i)
            names << Papers->GetPaper(i)->PaperName();
        return names;
    }

    // The next file dialog takes the file of the scratch folder.
    void ChooseFile(const QString& name)
    {
        // Arms the choice before the button is pressed. The path is captured by value because the
        // lambda runs after this function has returned.
        WhenModal([path = Scratch.filePath(name)](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            // Called by name because accept() is protected in QFileDialog; the direct call closes
            // the dialog before it returns.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    }

    std::unique_ptr<TAppFrame> Frame;
    QStringList Shown;
    TMessageScript Script;
    THttpTestServer Server;
    // Declared before Papers, so the folder outlives the database whose file is in it.
    QTemporaryDir Scratch;
    std::unique_ptr<TPapersV2> Papers;
    QString PackageDatabase;
    QStringList TempBefore;
    std::unique_ptr<TfrmUpdatePaper> Dialog;
};

TEST_F(UpdatePaperDialogTest, ShowsTheEditionAndOffersTheInternetOnlyWithNetwork)
{
    TfrmUpdatePaper& dialog = Open();
    // A database that has not been updated has edition 0 and no date, which is shown as "未更新".
    EXPECT_EQ(dialog.lblCurPattern->Caption(), QStringLiteral("現在のパターン番号：0000"));
    EXPECT_EQ(dialog.lblLastUpdate->Caption(), QStringLiteral("最終更新日：未更新"));
    EXPECT_EQ(dialog.lblLastUpdate2->Caption(), dialog.lblLastUpdate->Caption());
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryConnect);
    EXPECT_TRUE(dialog.btnConnect->isEnabled());
    EXPECT_FALSE(dialog.btnBrowse->isEnabled());

    dialog.rbManualUpdate->SetChecked(true);
    // Called by hand, as the page change hangs on the click handler.
    dialog.rbManualUpdate->OnClick(dialog.rbManualUpdate);
    EXPECT_EQ(dialog.nbUpdate->PageIndex(), 1);
    EXPECT_TRUE(dialog.btnBrowse->isEnabled());
    // The dialog is not shown, so isVisible() would be false for all of its children.
    // isVisibleTo() tells what would be seen if it were.
    EXPECT_TRUE(dialog.btnManualUpdate->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.btnConnect->isVisibleTo(&dialog));

    const auto saved = NetworkTest();
    // The test for a network is a replaceable global. It is swapped just around the constructor,
    // which has to choose the page by itself, and put back before the checks.
    NetworkTest() = [] { return false; };
    TfrmUpdatePaper offline(nullptr, Papers.get());
    NetworkTest() = saved;
    EXPECT_EQ(offline.nbInternet->PageIndex(), TfrmUpdatePaper::pgDisableConnect);
    EXPECT_FALSE(offline.btnConnect->isEnabled());

    // Pads to four digits but does not cut longer numbers.
    EXPECT_EQ(PatternText(12), QStringLiteral("0012"));
    EXPECT_EQ(PatternText(123456), QStringLiteral("123456"));
    // Half a day is noon: the time is left out of the text.
    EXPECT_EQ(UpdateDateText(vcl::EncodeDate(2004, 3, 15) + 0.5), QStringLiteral("2004年3月15日"));
    // 0.9 has a time but no whole day, so it counts as no date at all.
    EXPECT_EQ(UpdateDateText(0.9), QStringLiteral("未更新"));
}

TEST_F(UpdatePaperDialogTest, AnInternetUpdateMergesThePackageAndKeepsTheUsersPapers)
{
    // The second round merges the same edition into a database that already has it. The list of
    // names must be the same again, without a second "新システム".
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        Publish(plain);
        TfrmUpdatePaper& dialog = Open();
        // The pages shown while the version-up file and the package arrive and while the merge runs.
        QList<int> pages;
        THTTPDownload* downloader = dialog.PPRDownload->Downloader();
        const vcl::TNotifyEvent packet = downloader->OnPacketRecieved;
        // Wraps the dialog's own handler: it notes the page and passes the packet on, as the
        // dialog still has to do its work.
        downloader->OnPacketRecieved = [&](vcl::TObject* sender) {
            pages << dialog.nbInternet->PageIndex();
            packet(sender);
        };
        // The merge reports through this bar and not through packets, so its page is caught here.
        QObject::connect(dialog.ProgressBar2, &QProgressBar::valueChanged, &dialog,
                         [&] { pages << dialog.nbInternet->PageIndex(); });
        // The first press fetches the version-up file and stops at the question; nothing is merged
        // until the second press.
        dialog.btnConnect->Click();
        // value() gives 0 on an empty list instead of failing, so a transfer without packets ends
        // in a failed comparison and not in a crash.
        EXPECT_EQ(pages.value(0), TfrmUpdatePaper::pgConnecting);
        EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryUpdate);
        EXPECT_EQ(dialog.lblNewPattern->Caption(), QStringLiteral("最新のパターン番号：0005"));
        EXPECT_EQ(dialog.lblNewDate->Caption(), QStringLiteral("最新のファイル日付：2004年3月15日"));
        EXPECT_EQ(dialog.btnConnect->Caption(), QStringLiteral("更新"));
        EXPECT_TRUE(dialog.btnConnect->isEnabled());
        EXPECT_FALSE(dialog.Transferring());
        // Pushed between the two presses because the message belongs to the second one.
        Script.push_back({Succeeded, vcl::mrOk});
        // Drops the pages of the first press, so that the checks below speak for the download and
        // the merge alone.
        pages.clear();
        dialog.btnConnect->Click();
        EXPECT_TRUE(pages.contains(TfrmUpdatePaper::pgDownLoading));
        EXPECT_TRUE(pages.contains(TfrmUpdatePaper::pgMerging));
        EXPECT_EQ(dialog.lblStatus->Caption(), QStringLiteral("受信終了"));
        EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
        EXPECT_EQ(dialog.pnlFinish->Caption(), QStringLiteral("更新処理を終了しました"));
        EXPECT_EQ(dialog.btnCancel->Caption(), QStringLiteral("閉じる"));
        EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 5);
        EXPECT_EQ(Names(), (QStringList{QStringLiteral("旧システム"), QStringLiteral("わたしの"), QStringLiteral("新システム")}));
        // Checked while the dialog is still open: the downloaded and unpacked files are removed at
        // the end of the update, not when the dialog goes.
        EXPECT_EQ(TempFiles(), TempBefore);
    }
}

TEST_F(UpdatePaperDialogTest, NoNewEditionOffersNoDownload)
{
    // Edition 0 is what the database already has, so nothing newer is on offer. The package named
    // here does not exist, and nothing asks for it.
    PublishVersionUp(QStringLiteral("0,\"2004/03/15 10:20:30\""), QStringLiteral("p.ppz"));
    TfrmUpdatePaper& dialog = Open();
    dialog.btnConnect->Click();
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryUpdate);
    EXPECT_EQ(dialog.pnlUpdate->Caption(), QStringLiteral("新しい更新情報はありません"));
    EXPECT_FALSE(dialog.lblNewPattern->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.btnConnect->isEnabled());
}

TEST_F(UpdatePaperDialogTest, FailuresOfTheTransferOrThePackageLeaveTheDatabaseAsItWas)
{
    // The same dialog goes through all three failures in turn, so each one must leave it able to
    // try again. The names are compared at the end.
    const QStringList names = Names();
    TfrmUpdatePaper& dialog = Open();
    // No version-up file: page 2, and "再接続" tries again.
    dialog.btnConnect->Click();
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgConnectionFailure);
    EXPECT_EQ(dialog.btnConnect->Caption(), QStringLiteral("再接続"));
    EXPECT_TRUE(dialog.btnConnect->isEnabled());
    EXPECT_TRUE(dialog.btnCancel->isVisibleTo(&dialog));

    // A package that is missing: page 2 again.
    PublishVersionUp(QStringLiteral("5,\"2004/03/15 10:20:30\""), QStringLiteral("none.ppr"));
    // The retry now finds a version-up file and reaches the question; the press after it asks for
    // the missing package.
    dialog.btnConnect->Click();
    ASSERT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryUpdate);
    dialog.btnConnect->Click();
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgConnectionFailure);

    // A page that is no paper database: the merge refuses it, page 7 keeps the error text.
    Server.WriteFile(QStringLiteral("ppr/page.ppr"), "<html>not found</html>");
    PublishVersionUp(QStringLiteral("5,\"2004/03/15 10:20:30\""), QStringLiteral("page.ppr"));
    dialog.btnConnect->Click();
    ASSERT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryUpdate);
    // The error leaves Click() as an exception, yet the dialog must already be on its last page
    // and no longer count as transferring.
    EXPECT_THROW(dialog.btnConnect->Click(), EPaperPackageError);
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgFinish);
    EXPECT_EQ(dialog.pnlFinish->Caption(), QStringLiteral("更新の途中でエラーが発生しました"));
    EXPECT_EQ(dialog.btnCancel->Caption(), QStringLiteral("閉じる"));
    EXPECT_FALSE(dialog.Transferring());
    // Without a result the caller cannot take the failed merge for a finished update.
    EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 0);
    // Holds because SetUp saved the database: a merge that had changed a paper and then failed
    // would show here.
    EXPECT_FALSE(Papers->IsModified());
}

TEST_F(UpdatePaperDialogTest, TheCloseBoxDuringATransferAsksAndAborts)
{
    Publish(false);
    QFile packed(Scratch.filePath(PaperPackageName(5, false)));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    // The padding and the throttle make the transfer long enough to be still running when the
    // timer below fires after 300 milliseconds.
    Server.WriteFile(QStringLiteral("ppr/slow.ppz"), packed.readAll() + QByteArray(40000, 'x'));
    Server.SetBehaviour(QStringLiteral("/ppr/slow.ppz"), {{QStringLiteral("throttle"), 4000}});
    PublishVersionUp(QStringLiteral("5,\"2004/03/15 10:20:30\""), QStringLiteral("slow.ppz"));
    TfrmUpdatePaper& dialog = Open();
    dialog.btnConnect->Click();
    ASSERT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgQueryUpdate);
    // The same question is scripted twice, and the answers are used in this order.
    Script.push_back({QStringLiteral("中断しますか？"), vcl::mrCancel});
    Script.push_back({QStringLiteral("中断しますか？"), vcl::mrOk});
    bool sawTransfer = false;
    // Fires inside the second press below, which lets events through while it receives. Set up
    // earlier, it could fire during the fetch of the version-up file.
    QTimer::singleShot(300, &dialog, [&] {
        sawTransfer = dialog.Transferring() && dialog.nbInternet->PageIndex() == TfrmUpdatePaper::pgDownLoading;
        dialog.close(); // answered Cancel: the transfer goes on
        dialog.close(); // answered OK: aborted
    });
    dialog.btnConnect->Click();
    // Confirms that the close box was used during the download. The captions below would look the
    // same after any other failed transfer.
    EXPECT_TRUE(sawTransfer);
    EXPECT_EQ(dialog.nbInternet->PageIndex(), TfrmUpdatePaper::pgConnectionFailure);
    EXPECT_EQ(dialog.btnConnect->Caption(), QStringLiteral("再接続"));
    EXPECT_FALSE(dialog.Transferring());
    EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 0);
}

TEST_F(UpdatePaperDialogTest, AManualUpdateTakesAPackedOrPlainPackageAndRefusesOtherFiles)
{
    const QString packed = WritePaperPackage(PackageDatabase, File(QString()), false);
    const QString plain = WritePaperPackage(PackageDatabase, File(QString()), true);
    QFile garbage(Scratch.filePath(QStringLiteral("garbage.ppz")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("no package at all");
    // Closed before the dialog reads it, so that the buffered text is in the file.
    garbage.close();

    TfrmUpdatePaper& dialog = Open();
    dialog.rbManualUpdate->SetChecked(true);
    dialog.rbManualUpdate->OnClick(dialog.rbManualUpdate);
    ChooseFile(QStringLiteral("garbage.ppz"));
    // The file is opened as soon as it is chosen, so a wrong one is refused before an update can
    // be started. The unpacking must not leave a temporary file either.
    EXPECT_THROW(dialog.btnBrowse->Click(), EPaperPackageError);
    EXPECT_FALSE(dialog.btnManualUpdate->isEnabled());
    EXPECT_EQ(TempFiles(), TempBefore);

    // The plain package comes first and the packed one last, so the update below runs from the
    // packed one.
    for (const QString& package : {plain, packed}) {
        SCOPED_TRACE(package.toStdString());
        ChooseFile(QFileInfo(vcl::ToNativePath(package)).fileName());
        dialog.btnBrowse->Click();
        EXPECT_EQ(dialog.edtFile->Text(), package);
        EXPECT_EQ(dialog.lblNewPattern2->Caption(), QStringLiteral("更新ファイルのパターン番号：0005"));
        EXPECT_EQ(dialog.lblNewDate2->Caption(), QStringLiteral("更新ファイルのファイル日付：2004年3月15日"));
        EXPECT_TRUE(dialog.btnManualUpdate->isEnabled());
    }
    // Answering No must end it there. No success message is scripted, and the edition stays 0.
    Script.push_back({QStringLiteral("用紙情報を更新します。よろしいですか？"), vcl::mrNo});
    dialog.btnManualUpdate->Click();
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 0);
    Script.push_back({QStringLiteral("用紙情報を更新します。よろしいですか？"), vcl::mrYes});
    Script.push_back({Succeeded, vcl::mrOk});
    // The merge lets events through: a second press meanwhile starts nothing.
    int pressed = 0;
    // Presses the button again at every step of the progress bar, while the first press is still
    // at work. A second update would ask its question again, for which no answer is scripted.
    QObject::connect(dialog.ProgressBar3, &QProgressBar::valueChanged, &dialog, [&] {
        ++pressed;
        dialog.btnManualUpdate->Click();
    });
    dialog.btnManualUpdate->Click();
    // Without a single step of the bar, the test would say nothing about a second press.
    EXPECT_GT(pressed, 0);
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 5);
    EXPECT_EQ(dialog.lblCurPattern2->Caption(), QStringLiteral("現在のパターン番号：0005"));
    // The chosen file has been used up; the same package cannot be applied again without browsing
    // for it.
    EXPECT_FALSE(dialog.btnManualUpdate->isEnabled());
    EXPECT_TRUE(Names().contains(QStringLiteral("わたしの")));
}

TEST_F(UpdatePaperDialogTest, TheAddressDialogKeepsTheEditedText)
{
    TfrmURLEdit dialog(nullptr);
    dialog.AfterConstruction();
    // The field carries the text both ways: it fills the edit box when the dialog is shown and
    // takes the edited text on OK.
    dialog.URL = QStringLiteral("http://127.0.0.1/a.vup");
    // Registered before ShowModal(), which blocks until OK is pressed. The first check inside
    // shows that the box was filled by then.
    WhenModal([&dialog](QWidget*) {
        EXPECT_EQ(dialog.edtURL->Text(), QStringLiteral("http://127.0.0.1/a.vup"));
        dialog.edtURL->SetText(QStringLiteral("http://127.0.0.1/b.vup"));
        dialog.btnOK->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), vcl::mrOk);
    EXPECT_EQ(dialog.URL, QStringLiteral("http://127.0.0.1/b.vup"));
}

TEST_F(UpdatePaperDialogTest, TheEditionDialogStoresThePatternAndTime)
{
    TfrmPaperUpdateInfo dialog(nullptr);
    dialog.AfterConstruction();
    dialog.SetPapers(Papers.get());
    EXPECT_EQ(dialog.spnPattern->Value(), 0);
    dialog.spnPattern->SetValue(12);
    dialog.edtLastUpdate->SetText(QStringLiteral("2004/03/15 10:20:30"));
    dialog.btnOK->Click();
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    EXPECT_EQ(Papers->GetUpdateInfo().PPRNo(), 12);
    // The stored time is a count of days with the time of day as a fraction, so the expected value
    // is the sum of the two parts.
    EXPECT_EQ(Papers->GetUpdateInfo().LastUpdate(), vcl::EncodeDate(2004, 3, 15) + vcl::EncodeTime(10, 20, 30, 0));

    // A second dialog shows that the edition is read back from the database and not kept by the
    // first one.
    TfrmPaperUpdateInfo again(nullptr);
    again.AfterConstruction();
    again.SetPapers(Papers.get());
    EXPECT_EQ(again.edtLastUpdate->Text(), vcl::DateTimeToStr(Papers->GetUpdateInfo().LastUpdate()));
    // An empty text is accepted and stored as 0, the value that is shown as "未更新".
    again.edtLastUpdate->SetText(QString());
    again.btnOK->Click();
    EXPECT_EQ(Papers->GetUpdateInfo().LastUpdate(), 0);
    EXPECT_EQ(UpdateDateText(Papers->GetUpdateInfo().LastUpdate()), QStringLiteral("未更新"));
}

} // namespace
