/*
 * Runs the export dialog against test plug-ins linked into a scratch program folder and checks its
 * list, its result and the calls the plug-ins logged. Plug-ins must be linked and settings written
 * before the dialog is made, and an expected message queued before the click that shows it. The
 * log then tells which calls a plug-in got, in which order and with which document.
 */
#include "albums/MusicDiscFixture.h"

#include "albums/FMusicDiscExport.h"
#include "albums/FMusicDiscImporterEnv.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PageControl.h"

namespace {

using MusicDiscExportTest = MusicDiscFixture;

} // namespace

TEST_F(MusicDiscExportTest, WithoutExportersTheListIsEmptyAndOkStaysDisabled)
{
    auto dialog = Make<TfrmMusicDiscExport>();
    EXPECT_EQ(dialog->lbTarget->Count(), 0);
    EXPECT_FALSE(dialog->btnOk->isEnabled());
}

TEST_F(MusicDiscExportTest, TheExporterGetsTheAlbumsTracksInOrderAndTheChosenTargetIsRemembered)
{
    // Plug-ins are read in the order of their link names, so variant 8 is row 0 and variant 7,
    // "登録", is row 1. The remembered name must therefore select row 1.
    Link(8, QStringLiteral("a"));
    Link(7, QStringLiteral("b"));
    WriteSettingString(QStringLiteral("MusicDiscDefaultExporter"), QStringLiteral("登録"));
    auto dialog = Make<TfrmMusicDiscExport>();
    ASSERT_EQ(dialog->lbTarget->Count(), 2);
    EXPECT_EQ(dialog->lbTarget->ItemIndex(), 1);
    // The markup characters and quotes have to come back unchanged from the parsed document, which
    // they do only if they were escaped when it was written.
    const auto album = MakeAlbum(QStringLiteral("題 <&>"), QStringLiteral("歌手"),
                                 {{"一", "A", "1:00", ""}, {"二 \"q\"", "B", "2:00", ""}});
    dialog->SetAlbum(*album);
    ExpectMessage(QStringLiteral("情報を登録しました"));
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
    EXPECT_EQ(Calls(), (QStringList{"登録|CheckParams", "登録|RegisterData", "登録|Finish"}));
    const QString parameters = Document(QStringLiteral("RegisterData"));
    EXPECT_EQ(Attributes(parameters), (QStringList{"artist=歌手", "dataServer=", "source=" + DiscImage(), "title=題 <&>"}));
    EXPECT_EQ(Attributes(parameters, QStringLiteral("track"), 0), (QStringList{"artist=A", "time=1:00", "title=一"}));
    EXPECT_EQ(Attributes(parameters, QStringLiteral("track"), 1), (QStringList{"artist=B", "time=2:00", "title=二 \"q\""}));
    EXPECT_EQ(Attributes(parameters, QStringLiteral("proxy")),
              (QStringList{"account=", "authorization=0", "direct=1", "password=", "port=", "server="}));
    // The raw text is searched here, to show that the tracks stand in the document in the album's
    // order.
    EXPECT_LT(parameters.indexOf(QStringLiteral("title=\"一\"")), parameters.indexOf(QStringLiteral("title=\"二")));
    EXPECT_EQ(ReadSettingString(QStringLiteral("MusicDiscDefaultExporter"), QString()), QStringLiteral("登録"));
    EXPECT_EQ(ReadSettingString(QStringLiteral("MusicDiscTarget"), QString()), DiscImage());
}

TEST_F(MusicDiscExportTest, ARefusedCheckReportsFailureAndLeavesTheDialogOpen)
{
    Link(8, QStringLiteral("a"));
    auto dialog = Make<TfrmMusicDiscExport>();
    EXPECT_EQ(dialog->lbTarget->ItemIndex(), 0);
    dialog->SetAlbum(*MakeAlbum(QStringLiteral("t"), QStringLiteral("a")));
    ExpectMessage(QStringLiteral("情報を登録できませんでした"));
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    // This exporter refuses the check, so neither RegisterData nor Finish is called, and the
    // result stays mrNone.
    EXPECT_EQ(Calls(), QStringList{"登録拒否|CheckParams"});
}

TEST_F(MusicDiscExportTest, AFailingRegistrationIsReportedAndTheExporterStillFinishes)
{
    Link(12, QStringLiteral("a"));
    auto dialog = Make<TfrmMusicDiscExport>();
    dialog->SetAlbum(*MakeAlbum(QStringLiteral("t"), QStringLiteral("a")));
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    // The failure arrives through the application's exception handler and not as a message box, so
    // no message is queued. Its text names the plug-in and the step under way.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("「登録失敗」")) && Errors[0].contains(QStringLiteral("登録しています")))
        << Errors[0].toStdString();
    // Finish is called even though RegisterData failed, unlike after a refused check.
    EXPECT_EQ(Calls(), (QStringList{"登録失敗|CheckParams", "登録失敗|RegisterData", "登録失敗|Finish"}));
}

TEST_F(MusicDiscExportTest, TheServerSettingsRebuildTheTargetsAndKeepTheChosenOne)
{
    Link(8, QStringLiteral("a"));
    Link(7, QStringLiteral("b"));
    auto dialog = Make<TfrmMusicDiscExport>();
    dialog->lbTarget->SetItemIndex(1);
    // Queued before the click, because the settings window is modal and the click returns only
    // after it has closed.
    WhenModalOf<TfrmMusicDiscImporterEnv>([](TfrmMusicDiscImporterEnv* settings) {
        EXPECT_EQ(settings->PageControl1->PageCount(), 1) << "exporters without settings pages add no tab";
        settings->btnOk->click();
    });
    dialog->btnSetting->click();
    EXPECT_EQ(dialog->lbTarget->Count(), 2);
    // The list is built anew after the settings, so the choice has to be restored; row 0 would
    // mean it was lost.
    EXPECT_EQ(dialog->lbTarget->ItemIndex(), 1);
    // Two infos at the opening, two for the tabs' names, two when the targets are listed again.
    EXPECT_EQ(Calls({QStringLiteral("GetInfo")}).size(), 6);
}
