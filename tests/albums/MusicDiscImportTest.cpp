/*
 * Runs the music-disc import dialog against test plug-ins and checks how it closes, what it stores
 * and which calls the plug-ins receive. A test links its plug-ins first, since the dialog has its
 * source list as soon as it is made, then registers the expected message or modal handler, and
 * then clicks OK, which returns when the run is over. Calls() gives the plug-in calls in order,
 * and the tests use it to hold the run to its sequence: CheckParams for the checked sources, then
 * ImportData, then Finish.
 */
#include "albums/MusicDiscFixture.h"

#include "albums/FMusicDiscImport.h"
#include "albums/FMusicDiscResult.h"
#include "albums/FWait.h"

#include "controls/FInternetEnvironment.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"

#include <QApplication>
#include <QTimer>

namespace {

class MusicDiscImportTest : public MusicDiscFixture {
protected:
    // The mark and the text go into one string, so a single comparison covers order, names and
    // check state.
    QStringList Sources(const TfrmMusicDiscImport& dialog) const
    {
        QStringList texts;
        for (int i = 0; i < dialog.clbSource->Count(); ++i)
            texts << QString(dialog.clbSource->Checked(i) ? "+" : "-") + dialog.clbSource->Items()->Strings(i);
        return texts;
    }
    // Every box is set, not just the named ones, so no earlier state lingers; a text that matches
    // no row is ignored. The handler runs once, after the last box has its final state.
    static void CheckOnly(TfrmMusicDiscImport& dialog, const QStringList& texts)
    {
        for (int i = 0; i < dialog.clbSource->Count(); ++i)
            dialog.clbSource->SetChecked(i, texts.contains(dialog.clbSource->Items()->Strings(i)));
        dialog.clbSource->OnClickCheck(dialog.clbSource); // as the user's clicks end
    }
};

} // namespace

TEST_F(MusicDiscImportTest, OneAlbumFoundClosesWithItAndTheUncheckedSourcesAreRemembered)
{
    Link(1, QStringLiteral("a"));
    Link(2, QStringLiteral("b"));
    // The second line names a source that no linked plug-in offers. It must not disturb the
    // reading, and the list written back on OK no longer holds it.
    WriteSettingString(QStringLiteral("MusicDiscDisableImporters"), QStringLiteral("三つ - server2\r\n消えた\r\n"));
    // False goes with a proxy in use: the parameters checked below carry direct=0 and the proxy's
    // name.
    WriteSettingBool(QStringLiteral("ProxyUse"), false);
    WriteSettingString(QStringLiteral("ProxyAddress"), QStringLiteral("proxy.example"));
    WriteSettingString(QStringLiteral("ProxyPort"), QStringLiteral("8080"));
    WriteSettingBool(QStringLiteral("ProxyUseAccount"), true);
    WriteSettingString(QStringLiteral("ProxyAccount"), QStringLiteral("user"));
    // Stored scrambled and with characters that XML must escape, so the plain text found in the
    // parameters proves that both are undone correctly.
    WriteSettingString(QStringLiteral("ProxyPassword"), ScrambleText(QStringLiteral("秘密<&>")));

    auto dialog = Make<TfrmMusicDiscImport>();
    EXPECT_EQ(Sources(*dialog), (QStringList{"+三つ - server1", "-三つ - server2", "+三つ - server3", "+二枚"}));
    EXPECT_EQ(dialog->cmbDrive->Text(), DiscImage());
    CheckOnly(*dialog, {QStringLiteral("三つ - server3")});
    dialog->btnOk->click();
    ASSERT_EQ(dialog->ModalResult(), vcl::mrOk) << "one album is taken without the result dialog";

    TAlbumInfo album;
    dialog->GetAlbum(album);
    EXPECT_EQ(album.Title(), QStringLiteral("server3"));
    ASSERT_EQ(album.TrackCount(), 2);
    EXPECT_EQ(album.Tracks()->GetItem(1)->Title(), QStringLiteral("曲2"));
    EXPECT_EQ(album.Tracks()->GetItem(1)->Artist(), QStringLiteral("歌手2"));
    EXPECT_EQ(album.Tracks()->GetItem(1)->Time(), QStringLiteral("3:02"));
    // 三つ serves three sources but one is checked, so its calls appear once; the unchecked 二枚 gets
    // none, not even Finish.
    EXPECT_EQ(Calls(), (QStringList{"三つ|CheckParams", "三つ|ImportData", "三つ|Finish"}));
    const QString parameters = Document(QStringLiteral("ImportData"));
    EXPECT_EQ(parameters, Document(QStringLiteral("CheckParams")));
    EXPECT_EQ(Attributes(parameters), (QStringList{"dataServer=server3", "source=" + DiscImage()}));
    EXPECT_EQ(Attributes(parameters, QStringLiteral("proxy")),
              (QStringList{"account=user", "authorization=1", "direct=0", "password=秘密<&>", "port=8080",
                           "server=proxy.example"}))
        << "the password goes in plain text";
    EXPECT_EQ(ReadSettingString(QStringLiteral("MusicDiscTarget"), QString()), DiscImage());
    EXPECT_EQ(ReadSettingString(QStringLiteral("MusicDiscDisableImporters"), QString()),
              QStringLiteral("三つ - server1\r\n三つ - server2\r\n二枚\r\n"));

    // The second dialog starts from the settings that the first one stored on OK.
    dialog = Make<TfrmMusicDiscImport>();
    EXPECT_EQ(Sources(*dialog), (QStringList{"-三つ - server1", "-三つ - server2", "+三つ - server3", "-二枚"}));
    CheckOnly(*dialog, {});
    EXPECT_FALSE(dialog->btnOk->isEnabled());
}

// All checks come before the first import. The three servers of 三つ pass, 拒否 refuses as the fourth,
// and the plug-in linked behind it is no longer asked. Since no ImportData ran, no Finish follows.
TEST_F(MusicDiscImportTest, ARefusedCheckEndsTheRunWithItsSourceNamedAndNothingImported)
{
    Link(1, QStringLiteral("a"));
    Link(3, QStringLiteral("b"));
    Link(2, QStringLiteral("c"));
    auto dialog = Make<TfrmMusicDiscImport>();
    // Announced before the click, because the message comes up while click() is still running.
    ExpectMessage(QStringLiteral("「拒否」では曲名データを取得できません。設定を確認してください"));
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    EXPECT_EQ(Calls(), (QStringList{"三つ|CheckParams", "三つ|CheckParams", "三つ|CheckParams", "拒否|CheckParams"}));
}

// Finish goes to the importers whose ImportData was called, the failing one included. 三つ passed
// its check but its turn never came, so it gets neither ImportData nor Finish.
TEST_F(MusicDiscImportTest, AFailingImportFinishesEveryImporterThatRanAndIsReported)
{
    // Sources run in the order of the letters, not the numbers: 2 as a, 4 as b and 1 as c give 二枚,
    // 失敗, 三つ.
    Link(2, QStringLiteral("a"));
    Link(4, QStringLiteral("b"));
    Link(1, QStringLiteral("c"));
    auto dialog = Make<TfrmMusicDiscImport>();
    CheckOnly(*dialog, {QStringLiteral("二枚"), QStringLiteral("失敗"), QStringLiteral("三つ - server1")});
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("「失敗」")) && Errors[0].contains(QStringLiteral("接続に失敗しました")))
        << Errors[0].toStdString();
    EXPECT_EQ(Calls(), (QStringList{"二枚|CheckParams", "失敗|CheckParams", "三つ|CheckParams", "二枚|ImportData",
                                    "失敗|ImportData", "二枚|Finish", "失敗|Finish"}));
}

// Plug-in 10 adds no row, so 破損 is the one source of the run. Its ImportData is called and the
// reading of the result fails afterwards; Finish still follows.
TEST_F(MusicDiscImportTest, AResultThatDoesNotParseEndsTheRunAndServersWithoutTheInterfaceAreSkipped)
{
    Link(10, QStringLiteral("a"));
    Link(6, QStringLiteral("b"));
    auto dialog = Make<TfrmMusicDiscImport>();
    EXPECT_EQ(Sources(*dialog), QStringList{"+破損"});
    dialog->btnOk->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("「破損」から受け取ったデータを読み取れません"))) << Errors[0].toStdString();
    EXPECT_EQ(Calls(), (QStringList{"破損|CheckParams", "破損|ImportData", "破損|Finish"}));
}

TEST_F(MusicDiscImportTest, CancelStopsBeforeTheNextSourceAndEveryCheckedImporterFinishes)
{
    Link(5, QStringLiteral("a"));
    Link(2, QStringLiteral("b"));
    auto dialog = Make<TfrmMusicDiscImport>();
    // The run holds control inside click(), so the wait window has to be reached from an event:
    // the timer fires while the run processes events and presses Cancel there.
    QTimer::singleShot(50, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<TfrmWait*>(window); wait && wait->isVisible())
                wait->btnCancel->click();
    });
    ExpectMessage(QStringLiteral("曲名データが見つかりませんでした"));
    dialog->btnOk->click();
    // After Cancel 二枚 is not imported, yet it gets Finish, unlike an importer waiting behind a
    // failing one. With no album collected, the run ends in the not-found message.
    EXPECT_EQ(Calls(), (QStringList{"待機|CheckParams", "二枚|CheckParams", "待機|ImportData", "待機|Cancel",
                                    "待機|Finish", "二枚|Finish"}));
}

TEST_F(MusicDiscImportTest, SeveralAlbumsReplaceTheStoresLoneEmptyAlbumIntact)
{
    Link(2, QStringLiteral("a"));
    TAlbums store(Folder.File(QStringLiteral("Albums.dat")), false);
    // The lone empty album is what the first AddAlbumsTo must replace: one album becomes 2, not 3.
    // The second call finds real albums and appends, 2 + 2 = 4.
    store.StoreAlbum(TAlbumInfo(), -1);
    auto dialog = Make<TfrmMusicDiscImport>();
    dialog->MultiSelect = true;
    // Has to be in place before the click, which stays in the result dialog until its OK is
    // pressed. MultiSelect on the import dialog shows up there as check mode.
    WhenModalOf<TfrmResult>([](TfrmResult* result) {
        EXPECT_TRUE(result->CheckMode());
        EXPECT_EQ(result->GetAlbumCount(), 2);
        result->btnOk->click();
    });
    dialog->btnOk->click();
    ASSERT_EQ(dialog->ModalResult(), vcl::mrOk);
    dialog->AddAlbumsTo(store);
    EXPECT_EQ(AlbumTitles(store), (QStringList{QStringLiteral("一枚目 <&>"), QStringLiteral("二枚目")}));
    EXPECT_EQ(store.GetAlbum(0)->TrackCount(), 3);

    dialog->AddAlbumsTo(store);
    EXPECT_EQ(store.GetCount(), 4) << "a store with albums is added to";
}

// The caption changes without a call on the dialog, just by letting events run for 600 ms, so that
// wait must outlast the dialog's own check of the drive. A run without a disc stops before any
// plug-in is called.
TEST_F(MusicDiscImportTest, TheWarningFollowsTheDiscAndARunWithoutOneIsRefused)
{
    Link(2, QStringLiteral("a"));
    auto dialog = Make<TfrmMusicDiscImport>();
    EXPECT_EQ(dialog->lblWarning->Caption(), QString());
    EjectDisc();
    RunEventsFor(600);
    EXPECT_EQ(dialog->lblWarning->Caption(), QStringLiteral("ドライブの準備ができていません"));
    ExpectMessage(QStringLiteral("ドライブの準備ができていません"));
    dialog->btnOk->click();
    EXPECT_TRUE(Calls().isEmpty());
    InsertDisc();
    RunEventsFor(600);
    EXPECT_EQ(dialog->lblWarning->Caption(), QString());
}
