// The main window's print commands: printing by menu, key and tool button into the fake and the
// private CUPS printers, a failed or aborted print, the printer setup, and the paper's print
// settings reaching the printer on new, open and a change of the installed printers.
#include "EditorFixture.h"

#include "printing/FPrintPaper.h"
#include "printing/FPrinterSetting.h"
#include "printing/TripRect.h"
#include "printing/UmPrinterConfiguration.h"

#include "support/FakePrinterBackEnd.h"
#include "support/PdfFiles.h"
#include "support/PrivateCupsScheduler.h"

#include "editor/FLayout.h"

#include "controls/UFormPanel.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULORect.h"
#include "document/papers/UPaperCaptions.h"
#include "document/papers/UPaperInfo.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/printing/Printer.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Prints a label of three boxes through the main window and checks what arrives at the printer.
// MainWithBoxes prepares the label, and ConfirmPrint then queues the answers for the print dialog
// and its question, so it has to come after the label exists and before the command. TTripRect
// counts its draws and living objects and calls a static hook, through which a test can interrupt
// a print halfway. MainPrint prints into fake printers held in memory, MainPrintCups into a
// private CUPS scheduler.
class MainPrintBase : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // This format makes the job titles that the tests compare: document name, dash,
        // application name.
        Frame->Macro()->SetValues(QStringLiteral("PrintTitleFormat"), QStringLiteral("%s - $(AppName)"));
        // Faces are written and read back as streamed objects, so the box class must be registered
        // for its objects to be created again.
        vcl::RegisterClass(TTripRect::StaticClassInfo());
        // The print dialog's values are shared by the whole process; resetting them keeps one
        // test's choices out of the next.
        PrintPaperValues() = TPrintPaperValues();
    }
    void TearDown() override
    {
        // A hook may hold references to a test's local variables, which are gone by now. It is
        // cleared before the windows come down, in case they draw once more.
        TTripRect::OnDraw = nullptr;
        EditorFixture::TearDown();
        // Unregistered only after the base fixture has taken down what still uses the class.
        vcl::UnRegisterClass(TTripRect::StaticClassInfo());
        vcl::SetPrinter(nullptr);
    }

    // A new label whose face 0 holds three boxes, the first filling the face's top-left quarter.
    TfrmMain& MainWithBoxes()
    {
        TfrmMain& main = CreateMainWindow();
        EXPECT_TRUE(main.NewLabelData(true));
        TDOList list;
        for (int i = 0; i < 3; ++i) {
            auto* box = new TTripRect(nullptr);
            // The boxes overlap: 0 to 300, 100 to 400 and 200 to 500 across, each 200 high. Three
            // objects give the print several draws to be interrupted between.
            box->SetLogRect({i * 100, 0, i * 100 + 300, 200});
            box->FillColor()->SetColor(vcl::clBlack);
            box->SetFillInside(true);
            list.Add(box);
        }
        main.Document()->WriteFace(0, list);
        list.FreeObjects();
        main.RefreshEditor();
        // Loading the editor may already have drawn the boxes; the count starts from here.
        TTripRect::Draws = 0;
        return main;
    }

    // The print dialog is confirmed and its question answered OK.
    void ConfirmPrint()
    {
        const TPaperInfo& paper = *Main->Document()->GetPaperInfo();
        // The question names the paper as the current printer calls it, so the expected text is
        // built from that printer's configuration and the document's paper.
        const QString caption =
            GetPrinterPaperCaption(*UmPrinterConfiguration::CreatePrinterConfiguration(), paper);
        ExpectMessage(QStringLiteral("印刷を開始します。\r\n\r\n「%1」サイズの用紙、もしくはメディアをセットして [OK] "
                                     "をクリックしてください。")
                          .arg(caption));
        // Only arranges the answers and returns; the dialog is started later, when the caller's
        // print command opens it.
        WhenModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmPrintPaper*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->btnStart->click();
        });
    }
};

class MainPrint : public MainPrintBase {
protected:
    void SetUp() override
    {
        // The printer must be listed before the base SetUp and the main window look for one.
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        Fake->Default = QStringLiteral("Generic");
        MainPrintBase::SetUp();
    }

    // As a member it outlives TearDown, which lets go of the program's printer object before the
    // fake printers disappear.
    TFakePrinters Fake;
};

// Has no fake printers; its test starts the scheduler itself before it creates the main window.
class MainPrintCups : public MainPrintBase {};

} // namespace

TEST_F(MainPrint, TheMenuTheKeyAndTheToolButtonPrintTheSheet)
{
    TfrmMain& main = MainWithBoxes();
    auto& layout = dynamic_cast<TfrmLayout&>(*main.FormPanel1->HostedForm());
    auto* toolButton = dynamic_cast<vcl::TSpeedButton*>(layout.FindComponent(u"ToolButton6"));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_EQ(toolButton->Caption(), QStringLiteral("印刷"));
    const std::vector<std::function<void()>> ways{
        [&] { dynamic_cast<vcl::TMenuItem*>(main.FindComponent(u"mnuPrint"))->Click(); },
        [&] {
            main.activateWindow();
            layout.DrawSite1->setFocus();
            // Activation and focus arrive as events. Without draining them, focusWidget() might
            // still be null or another widget when the key is sent.
            Drain();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        },
        [&] { QTest::mouseClick(toolButton, Qt::LeftButton); },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        // Set back in each round, so a value above 0 shows that this very way of printing stamped
        // the document.
        main.Document()->SetLastPrint(0);
        ConfirmPrint();
        ways[i]();
        Drain();
        // One more job in each round: every way prints exactly once.
        ASSERT_EQ(Fake->Jobs.size(), i + 1);
        const TFakeJob& job = Fake->Jobs.back();
        EXPECT_TRUE(job.Committed);
        EXPECT_EQ(job.Title, QStringLiteral("新規作成 - ラベル試験"));
        EXPECT_GT(main.Document()->LastPrint(), 0);
        // The face's top-left box, at the face's place on the sheet (10 mm from the corner, 600 dpi).
        const QImage page = RenderPdfPage(job.File, 60);
        // At 60 dpi, 10 mm is about 23.6 pixels. Pixel 30 lies at 12.7 mm, inside the first box,
        // and pixel 20 at 8.5 mm, still on the blank margin.
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(qGray(page.pixel(30, 30)), 128);
        EXPECT_GT(qGray(page.pixel(20, 20)), 128);
        EXPECT_TRUE(main.isEnabled());
    }
}

TEST_F(MainPrint, AnAbortedOrFailedPrintHandsNothingOnAndKeepsTheLastPrintTime)
{
    TfrmMain& main = MainWithBoxes();
    main.Document()->SetLastPrint(1234);
    // The printing window closed at the second draw on the printer: the job is aborted.
    int printed = 0;
    TTripRect::OnDraw = [&printed](int) {
        // The order of the test matters: draws on the screen stop at the first condition and are
        // not counted. Only the second draw while printing goes on to close the window.
        if (!vcl::Printer()->Printing() || ++printed != 2)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* printing = dynamic_cast<TfrmPrinting*>(widget))
                printing->Close();
    };
    ConfirmPrint();
    main.actPrint->Execute();
    // The third box is never drawn on the printer, so the print stopped right after the window was
    // closed.
    EXPECT_EQ(printed, 2);
    // The job was begun and is therefore listed, but it was not committed.
    ASSERT_EQ(Fake->Jobs.size(), 1u);
    EXPECT_FALSE(Fake->Jobs.back().Committed);
    EXPECT_EQ(main.Document()->LastPrint(), 1234);
    EXPECT_TRUE(main.isEnabled());

    TTripRect::OnDraw = [](int) {
        if (vcl::Printer()->Printing())
            throw vcl::EInvalidOperation(QStringLiteral("描画に失敗しました"));
    };
    // The first print used up its queued answers, so they are arranged again.
    ConfirmPrint();
    // The error has to come out of the action to the caller, with the job dropped and the window
    // usable again.
    EXPECT_THROW(main.actPrint->Execute(), vcl::EInvalidOperation);
    EXPECT_FALSE(Fake->Jobs.back().Committed);
    EXPECT_EQ(main.Document()->LastPrint(), 1234);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(TTripRect::Living, 3); // only the editor's own boxes are left
}

TEST_F(MainPrintCups, APrintReachesThePrivateSchedulerAsDesigned)
{
    if (!TPrivateCupsScheduler::Installed())
        GTEST_SKIP() << "cupsd is not installed";
    // Must run before the main window is created, so that the window finds the scheduler's
    // printers.
    TPrivateCupsScheduler cups;
    ASSERT_TRUE(cups.Running()) << cups.Failure().toStdString();
    TfrmMain& main = MainWithBoxes();
    ASSERT_EQ(CurrentPrinterDevice(), QStringLiteral("paper"));
    ConfirmPrint();
    main.actPrint->Execute();
    // The scheduler works in a process of its own, so the job is waited for; an empty result means
    // that none arrived.
    const QByteArray pdf = cups.WaitForJob(QStringLiteral("paper"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(cups.JobTitle(QStringLiteral("paper")), QStringLiteral("新規作成 - ラベル試験"));
    const QImage page = RenderPdfPage(cups.JobFile(QStringLiteral("paper")), 60);
    ASSERT_FALSE(page.isNull());
    // The same sample points as in the fake printer test: inside the first box and on the margin
    // before it.
    EXPECT_LT(qGray(page.pixel(30, 30)), 128);
    EXPECT_GT(qGray(page.pixel(20, 20)), 128);
}

TEST_F(MainPrint, ThePapersSettingsReachThePrinterOnNewOpenAndWhenThePrinterGoes)
{
    Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Other")));
    TfrmMain& main = CreateMainWindow();
    const QString fileName = WriteDocument(QStringLiteral("portrait.vxf"), 1);
    // Landscape is the opposite of what the paper wants, so portrait afterwards can only come from
    // applying the paper's settings. It is set again before each further step.
    vcl::Printer()->SetOrientation(vcl::TPrinterOrientation::poLandscape);
    ASSERT_TRUE(main.NewLabelData(true));
    EXPECT_EQ(vcl::Printer()->Orientation(), vcl::TPrinterOrientation::poPortrait);
    vcl::Printer()->SetOrientation(vcl::TPrinterOrientation::poLandscape);
    ASSERT_TRUE(main.LoadLabelFile(fileName, 0, 0));
    EXPECT_EQ(vcl::Printer()->Orientation(), vcl::TPrinterOrientation::poPortrait);

    // A change that leaves the printer in use changes nothing.
    vcl::Printer()->SetOrientation(vcl::TPrinterOrientation::poLandscape);
    Fake.AnnounceChange();
    EXPECT_EQ(vcl::Printer()->Orientation(), vcl::TPrinterOrientation::poLandscape);
    // The printer in use went: the one selected instead takes the paper's settings.
    Fake->Printers_.erase(Fake->Printers_.begin());
    // The new default has to be in place before the change is announced, since the selection is
    // made during that call.
    Fake->Default = QStringLiteral("Other");
    Fake.AnnounceChange();
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Other"));
    EXPECT_EQ(vcl::Printer()->Orientation(), vcl::TPrinterOrientation::poPortrait);
}

TEST_F(MainPrint, ThePrinterSetupIsTheProgramsOwnOrWithItsSettingThePlatforms)
{
    TfrmMain& main = CreateMainWindow();
    bool own = false;
    WhenModal([&own](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmPrinterSetting*>(modal);
        own = dialog != nullptr;
        if (dialog)
            dialog->btnCancel->click();
    });
    main.actPrinterSetup->Execute();
    EXPECT_TRUE(own);

    // The print dialog's "プリンタ設定" runs the same command.
    ASSERT_TRUE(main.NewLabelData(true));
    // Cleared so that the second check cannot pass on the result of the first command.
    own = false;
    WhenModal([&own](QWidget* modal) {
        auto* print = dynamic_cast<TfrmPrintPaper*>(modal);
        ASSERT_NE(print, nullptr);
        // The setup dialog opens on top of the print dialog, within the click on its button, so
        // its handler is arranged first.
        WhenModal([&own](QWidget* inner) {
            auto* dialog = dynamic_cast<TfrmPrinterSetting*>(inner);
            own = dialog != nullptr;
            if (dialog)
                dialog->btnCancel->click();
        });
        print->btnSetup->click();
        // Reached once the setup dialog has closed. Cancelling here ends the print command without
        // a job.
        print->btnCancel->click();
    });
    main.actPrint->Execute();
    EXPECT_TRUE(own);
    EXPECT_TRUE(Fake->Jobs.empty());

    WriteSettingBool(QStringLiteral("UseSystemPrinterDialog"), true);
    bool platforms = false;
    WhenModal([&platforms](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        // The program's own dialogs derive from TCustomForm; a QDialog that does not is the
        // platform's.
        platforms = dialog && !dynamic_cast<vcl::TCustomForm*>(modal);
        if (dialog)
            dialog->reject();
    });
    main.actPrinterSetup->Execute();
    EXPECT_TRUE(platforms);
}
