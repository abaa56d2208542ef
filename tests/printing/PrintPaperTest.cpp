// The print dialog: what it shows of the remembered values and the paper, the face choice, the
// offsets and their settings, the disc limits, the confirmation, and the printing window.
#include "PrintSiteFixture.h"

#include "printing/FPrintPaper.h"
#include "printing/PrintingServices.h"

#include "controls/UImageEx.h"
#include "controls/USpinEdit.h"

#include "document/label/UPaperSite.h"
#include "document/papers/UPapers.h"

#include "foundation/UDocFile.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Just the beginning of the question, so it is compared with startsWith.
const QString StartQuestion = QStringLiteral("印刷を開始します。");

// Adds a paper file with one genre line to the printing fixture, and a message handler that
// records texts and plays back answers. Unlike a queue of expected texts, the answers say nothing
// about the message, so tests compare Messages themselves.
class PrintPaper : public PrintSiteFixture {
protected:
    void SetUp() override
    {
        PrintSiteFixture::SetUp();
        // The remembered values outlive a dialog and would carry over from one test to the next.
        PrintPaperValues() = TPrintPaperValues();
        Frame->OnMessageBox = [this](const QString& message, const TBitBtnKinds&, int, int) {
            Messages << message;
            if (Answers.empty()) {
                ADD_FAILURE() << "unexpected message: " << message.toStdString();
                return vcl::mrCancel;
            }
            const vcl::TModalResult answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        Papers = std::make_unique<TPapersV2>(vcl::FromNativePath(Folder.filePath(QStringLiteral("papers.ppr"))), false,
                                             true);
        // The temporary creates the storage and closes it at the end of the statement, before the
        // stream is created inside it.
        TDocStorage(Papers->Root(), QStringLiteral("GlobalInfo"), true);
        TDocStream stream(Papers->Root(), QStringLiteral("GlobalInfo\\GenreInfo"), vcl::fmCreate);
        vcl::TStringList genres;
        // Makes CD the direct-print group, which is the group DiscPaper names.
        genres.Add(QStringLiteral("CD=ダイレクトプリント"));
        genres.SaveToStream(stream);
        // A plain pointer, so TearDown clears the services before it frees the papers.
        PrintingServices().Papers = Papers.get();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        PrintingServices() = TPrintingServices();
        Papers.reset();
        PrintSiteFixture::TearDown();
    }

    // A disc paper of one face 118 mm wide with a hole of 41 mm, in the direct-print group.
    static std::unique_ptr<TFreePaperInfo> DiscPaper()
    {
        // Tenths of a millimetre: the face of 1180 leaves a margin of 60 on each side of the 1300
        // wide paper, as 60 + 1180 + 60 = 1300.
        auto paper = std::make_unique<TFreePaperInfo>(nullptr);
        paper->SetPaperName(QStringLiteral("ディスク"));
        paper->SetGroupName(QStringLiteral("CD"));
        paper->SetWidth(1300);
        paper->SetHeight(1300);
        TFaceItem* face = paper->Faces()->Add();
        face->SetLeft(60);
        face->SetTop(60);
        face->SetWidth(1180);
        face->SetHeight(1180);
        face->SetFaceShape(TFaceShape::fsDoughnut);
        face->SetCutCenter(410);
        return paper;
    }

    // Shows the dialog for the document's paper; Act runs in its modal loop and must end it.
    vcl::TModalResult Run(TfrmPrintPaper& dialog, std::function<void()> act)
    {
        // The dialog gets the document first and then its paper. The action is registered before
        // ShowModal because that call blocks until the action has closed the dialog.
        dialog.SetLabelData(Document.get());
        dialog.SetPaper(Document->GetPaperInfo());
        WhenModalActive([act = std::move(act)](QWidget*) { act(); });
        return dialog.ShowModal();
    }

    // Declared before Papers, so the folder is removed after the file in it has been closed.
    QTemporaryDir Folder;
    std::unique_ptr<TPapersV2> Papers;
    QStringList Messages;
    std::deque<vcl::TModalResult> Answers;
};

} // namespace

// Follows out-of-range values along two ways into the print spec. Stored settings are limited when
// the edits are filled, so 50 becomes 10 and -150 becomes -100. Values set directly afterwards are
// limited by GetPrintSpec itself.
TEST_F(PrintPaper, ADiscPaperPrintsWithinItsLimitsAndWithoutOutlinesOrPictures)
{
    // Offsets stored for an earlier paper, beyond what this disc allows.
    WriteSettingInteger(QStringLiteral("PrintOuterOffset"), 50);
    WriteSettingInteger(QStringLiteral("PrintInnerOffset"), -150);
    // Remembered as on, yet the spec must come out with both off, as a disc paper disables the two
    // boxes.
    PrintPaperValues().Frame = true;
    PrintPaperValues().PaperImage = true;
    Document->SetPaperInfo(DiscPaper().get());
    TfrmPrintPaper dialog(nullptr);
    Answers = {vcl::mrOk};
    const vcl::TModalResult result = Run(dialog, [&] {
        EXPECT_TRUE(dialog.gbCDDirect->isEnabled());
        EXPECT_FALSE(dialog.cbFrame->isEnabled());
        EXPECT_FALSE(dialog.cbPaperImage->isEnabled());
        EXPECT_FALSE(dialog.rbAllLabel->isEnabled()); // one face: always all faces
        EXPECT_FALSE(dialog.rbSelLabel->isEnabled());
        EXPECT_TRUE(dialog.rbAllLabel->Checked());
        EXPECT_EQ(dialog.esOuterSize->Value(), 10); // 118 mm may grow by 1 mm
        EXPECT_EQ(dialog.esInnerSize->Value(), -100); // a 41 mm hole may shrink by 10 mm
        dialog.btnStart->click();
    });
    ASSERT_EQ(result, vcl::mrOk);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().startsWith(StartQuestion));
    TPrintSpec printSpec;
    dialog.GetPrintSpec(printSpec);
    EXPECT_FALSE(printSpec.PrintFrame);
    EXPECT_FALSE(printSpec.PrintPaperImage);
    EXPECT_TRUE(printSpec.AllFaces);
    EXPECT_EQ(printSpec.OuterOffset, 10);
    EXPECT_EQ(printSpec.InnerOffset, -100);

    // Values that never went through the edits are clamped as well.
    PrintPaperValues().OuterOffset = 50;
    // The hole may grow by 10 mm as well as shrink by it, so 150 becomes 100.
    PrintPaperValues().InnerOffset = 150;
    dialog.GetPrintSpec(printSpec);
    EXPECT_EQ(printSpec.OuterOffset, 10);
    EXPECT_EQ(printSpec.InnerOffset, 100);
}

// The flags hold one entry per face, so they fit a paper only while the counts agree. The first
// dialog shows and prints face 1 from {0, 1}. A third face then makes the two flags useless, and
// SetPaper replaces them.
TEST_F(PrintPaper, ChosenFacesAreRememberedAndReplacedWhenTheFaceCountChanges)
{
    PrintPaperValues().SelectedMode = true;
    PrintPaperValues().FaceFlags = {0, 1};
    {
        TfrmPrintPaper dialog(nullptr);
        Answers = {vcl::mrOk};
        ASSERT_EQ(Run(dialog,
                      [&] {
                          EXPECT_TRUE(dialog.rbSelLabel->Checked());
                          EXPECT_FALSE(dialog.PaperSite1->IsFaceSelected(0));
                          EXPECT_TRUE(dialog.PaperSite1->IsFaceSelected(1));
                          dialog.btnStart->click();
                      }),
                  vcl::mrOk);
        TPrintSpec printSpec;
        dialog.GetPrintSpec(printSpec);
        EXPECT_FALSE(printSpec.AllFaces);
        EXPECT_EQ(printSpec.FaceFlags, (std::vector<uint8_t>{0, 1}));
    }
    // A paper of one face more: the picture's selection (none) replaces the flags; choosing
    // "指定ラベル" again picks face 0.
    auto three = Paper();
    // The added face brings the count from two to three. Its width matters less than its presence.
    three->Faces()->Add()->SetWidth(100);
    Document->SetPaperInfo(three.get());
    TfrmPrintPaper dialog(nullptr);
    dialog.SetLabelData(Document.get());
    dialog.SetPaper(Document->GetPaperInfo());
    // Checked without showing the dialog, since SetPaper alone brings the flags up to date.
    EXPECT_EQ(PrintPaperValues().FaceFlags, (std::vector<uint8_t>{0, 0, 0}));
    // Switching to all faces first makes the next click a real change, which is what picks face 0
    // when none is chosen.
    dialog.rbAllLabel->click();
    dialog.rbSelLabel->click();
    EXPECT_TRUE(dialog.PaperSite1->IsFaceSelected(0));
}

// The mrOk answers the notice about missing labels and not the start question, which is never
// reached: Messages holds the notice alone. The test has to press Cancel itself, or the modal loop
// would go on.
TEST_F(PrintPaper, NoChosenFaceKeepsTheDialogOpen)
{
    PrintPaperValues().SelectedMode = true;
    PrintPaperValues().FaceFlags = {0, 0};
    TfrmPrintPaper dialog(nullptr);
    Answers = {vcl::mrOk};
    const vcl::TModalResult result = Run(dialog, [&] {
        dialog.btnStart->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnCancel->click();
    });
    EXPECT_EQ(result, vcl::mrCancel);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("印刷するラベルが一つもありません")});
}

// Switching the offsets off must not lose them: the edits show 25 and 15 although disabled, the
// spec gets 0, and the settings keep the numbers for the next time.
TEST_F(PrintPaper, DisabledOffsetsPrintWithoutShiftWhileTheSettingsKeepThem)
{
    WriteSettingInteger(QStringLiteral("PrintTopOffset"), 25);
    WriteSettingInteger(QStringLiteral("PrintLeftOffset"), 15);
    WriteSettingBool(QStringLiteral("PrintOffsetEnabled"), false);
    WriteSettingInteger(QStringLiteral("PrintThicknessLevel"), 2);
    // A disc offset of another paper, beyond the limits the card (face 0) would give.
    WriteSettingInteger(QStringLiteral("PrintOuterOffset"), 30);
    // The pass with false must come first. It stores the switch as off again, which the second
    // pass needs to find the box unchecked. After the pass with true it would be checked.
    for (const bool enable : {false, true}) {
        SCOPED_TRACE(enable);
        TfrmPrintPaper dialog(nullptr);
        Answers = {vcl::mrOk};
        ASSERT_EQ(Run(dialog,
                      [&] {
                          EXPECT_EQ(dialog.spnTopMargin->Value(), 25);
                          EXPECT_EQ(dialog.spnLeftMargin->Value(), 15);
                          EXPECT_FALSE(dialog.spnTopMargin->isEnabled());
                          EXPECT_FALSE(dialog.CheckBox1->Checked());
                          if (enable)
                              dialog.CheckBox1->click();
                          EXPECT_EQ(dialog.spnTopMargin->isEnabled(), enable);
                          dialog.btnStart->click();
                      }),
                  vcl::mrOk);
        TPrintSpec printSpec;
        dialog.GetPrintSpec(printSpec);
        EXPECT_EQ(printSpec.Offset.X, enable ? 15 : 0);
        EXPECT_EQ(printSpec.Offset.Y, enable ? 25 : 0);
        EXPECT_EQ(printSpec.ToneFactor, 0); // every print from the dialog
        EXPECT_EQ(ReadSettingInteger(QStringLiteral("PrintTopOffset"), 0), 25);
        // The fallback is the opposite of the expected value, so a setting that was not written
        // fails the check. The 9 below serves the same purpose.
        EXPECT_EQ(ReadSettingBool(QStringLiteral("PrintOffsetEnabled"), !enable), enable);
        // Starts at 2 and is written back as 0, matching the tone factor in the spec.
        EXPECT_EQ(ReadSettingInteger(QStringLiteral("PrintThicknessLevel"), 9), 0);
        // The card is no disc, so the 30 stored for another paper must pass through unclamped.
        EXPECT_EQ(ReadSettingInteger(QStringLiteral("PrintOuterOffset"), 0), 30);
    }
}

// With media 31 or 32 set in the driver, one click prints. With 10 the question comes up, is
// refused and then accepted on a second click, which gives two messages.
TEST_F(PrintPaper, ACanonPrinterWithDiscMediaStartsWithoutTheQuestion)
{
    struct Case {
        int Media;
        bool Asked;
    };
    for (const Case& c : {Case{31, false}, Case{32, false}, Case{10, true}}) {
        SCOPED_TRACE(c.Media);
        vcl::TCanonDriverModel model;
        const QStringList media{QStringLiteral("普通紙"), QStringLiteral("CD"), QStringLiteral("DVD")};
        // Codes and names run in parallel: 10 is 普通紙, 31 CD and 32 DVD. The last value is the
        // medium currently set.
        model.Items[4] = vcl::TCanonItem{{10, 31, 32}, {}, media, c.Media};
        Fake->Printers_.clear();
        Fake->Printers_.push_back(CanonFakePrinter(Fake.BackEnd(), QStringLiteral("Canon"), model));
        Fake->Default = QStringLiteral("Canon");
        // Drops the current printer object, so the next use picks up the new list and its default.
        vcl::SetPrinter(nullptr);
        Messages.clear();
        TfrmPrintPaper dialog(nullptr);
        // A refused question keeps the dialog open.
        if (c.Asked)
            Answers = {vcl::mrCancel, vcl::mrOk};
        const vcl::TModalResult result = Run(dialog, [&] {
            dialog.btnStart->click();
            // Still visible just when the question was refused. Otherwise the first click has
            // closed the dialog already.
            if (dialog.isVisible())
                dialog.btnStart->click();
        });
        EXPECT_EQ(result, vcl::mrOk);
        EXPECT_EQ(Messages.size(), c.Asked ? 2 : 0);
    }
}

// Steps are 0.15 upwards and 0.1 downwards. Level 4 lies past the last one and gives 0, the same
// as no change. Exact comparison works because the factors are constants and not computed here.
TEST(PrintPaperTone, TheLevelsAndTheirFactors)
{
    const std::pair<int, long double> cases[] = {{-3, -0.3L}, {-2, -0.2L}, {-1, -0.1L}, {0, 0},
                                                 {1, 0.15L},  {2, 0.3L},   {3, 0.45L},  {4, 0}};
    for (const auto& [level, factor] : cases)
        EXPECT_EQ(ToneFactorOfLevel(level), factor) << level;
}

// Close never hides the window in these three cases; it just asks a running job to stop. The first
// call finds no job, the second aborts one and sets mrCancel, and the third comes after the abort
// and must not throw by aborting again.
TEST_F(PrintPaper, ClosingThePrintingWindowAbortsOnlyARunningJob)
{
    TfrmPrinting window(nullptr);
    EXPECT_EQ(window.Image1->width(), 300);
    EXPECT_EQ(window.height(), 90 + window.ProgressBar1->height());
    window.show();
    EXPECT_NO_THROW(window.Close()); // nothing prints
    EXPECT_TRUE(window.isVisible());
    vcl::Printer()->BeginDoc();
    window.Close();
    EXPECT_TRUE(vcl::Printer()->Aborted());
    EXPECT_EQ(window.ModalResult(), vcl::mrCancel);
    EXPECT_NO_THROW(window.Close()); // a second close
    EXPECT_TRUE(window.isVisible());
}
