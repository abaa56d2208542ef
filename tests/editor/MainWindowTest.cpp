// The main window as it is created: its commands, menus, pictures and settings.
#include "EditorFixture.h"

#include "editor/FLayout.h"

#include "controls/FAbout.h"
#include "controls/FMessage.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "document/draw/UMoveGhost.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "foundation/USupportUtil.h"

#include "document/label/ULabelData.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "printing/AdvancedPaperMode.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"

#include "support/TestBitmaps.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MainWindow = EditorFixture;

// The captions of a menu's visible entries, "-" for a separator.
QStringList VisibleCaptions(vcl::TMenuItem* menu)
{
    // Lists one level in menu order without going into submenus, so a comparison checks the order
    // as well as the presence of entries. Hidden entries are skipped, which means a position in
    // the result need not be the index for Items().
    QStringList captions;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Visible())
            captions << menu->Items(i)->Caption();
    return captions;
}

} // namespace

TEST_F(MainWindow, EveryCommandHasItsCaptionShortCutAndHintAndOnlyTheBuiltOnesAreEnabled)
{
    TfrmMain& main = CreateMainWindow();
    struct TCase {
        vcl::TAction* Action;
        const char* Caption;
        vcl::TShortCut ShortCut;
        const char* Hint;
        bool Enabled;
    };
    // A shortcut is the key combined with its modifier flag, so Ctrl+N is scCtrl | 'N', and 0
    // means none. Only actHomepage is expected to be disabled; the help menu's test finds its
    // entry hidden as well.
    const TCase cases[] = {
        {main.actNew, "新規作成(&N)...", vcl::scCtrl | 'N', "新しくラベルシートを開きます", true},
        {main.actOpen, "開く(&O)...", vcl::scCtrl | 'O', "保存されているデータを開きます", true},
        {main.actSave, "保存(&S)", vcl::scCtrl | 'S', "編集したデータを保存します", true},
        {main.actSaveAs, "名前を付けて保存(&A)...", 0, "", true},
        {main.actEnvironment, "環境設定(&E)...", 0, "", true},
        {main.actEnvProxy, "環境設定", 0, "", true},
        {main.actExit, "ラベル試験の終了(&X)", 0, "", true},
        {main.actLayout, "ラベル表示(&L)", 0, "ラベル表示画面に切替えます", true},
        {main.actPaperInfoToPrinter, "actPaperInfoToPrinter", 0, "", true},
        {main.actHelp, "ラベル試験の使い方(&C)", 0, "", true},
        {main.actAbout, "バージョン情報(&A)...", 0, "", true},
        {main.actAdvancedPaper, "用紙選択機能の拡張", 0, "", true},
        {main.actPrint, "印刷(&P)...", vcl::scCtrl | 'P', "ラベルシートを印刷します", true},
        {main.actExport, "他形式保存(&H)...", 0, "", true},
        {main.actPrinterSetup, "プリンタ設定(&R)...", 0, "", true},
        {main.actImportPaper, "ユーザー用紙情報の取り込み(&I)...", 0, "", true},
        {main.actExportPaper, "ユーザー用紙情報の保存(&Y)...", 0, "", true},
        {main.actSheet, "ラベルシート表示(&S)", 0, "シート表示画面に切替えます", true},
        {main.actStartMenu, "スタートメニュー(&W)...", 0, "", true},
        {main.actTemplate, "ラベルテンプレートの呼び出し(&T)...", 0, "", true},
        {main.actSelectPaper, "用紙選択(&L)...", 0, "", true},
        {main.actUpdatePaper, "用紙情報の更新(&U)...", 0, "", true},
        {main.actHomepage, "ハルヴェリンのホームページ(&H)", 0, "", false},
    };
    // Runs the update handlers first, so that the loop compares the current enabled states and not
    // those left from creation.
    main.ActionList1->UpdateActions();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(c.Action->Caption(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(c.Action->ShortCut(), c.ShortCut);
        EXPECT_EQ(c.Action->Hint(), QString::fromUtf8(c.Hint));
        EXPECT_EQ(c.Action->Enabled(), c.Enabled);
        // UpdateActions reaches an action through its list, so each command has to belong to
        // ActionList1.
        EXPECT_EQ(c.Action->ActionList(), main.ActionList1);
    }
}

TEST_F(MainWindow, ItsPicturesComeFromTheProgramsImagesAndItsSettingsApplyAtCreation)
{
    // Has to be stored before the window exists, since the settings are applied while it is being
    // created; the ShowHint check further down depends on this.
    WriteSettingBool(QStringLiteral("DefaultShowHint"), false);
    TfrmMain& main = CreateMainWindow();
    EXPECT_EQ(frmMain, &main);
    const struct {
        vcl::TImageList* List;
        int Width, Height, Count;
    } lists[] = {{main.ilCommand, 36, 22, 20}, {main.ilStyle, 18, 16, 18}, {main.ilBackPosAdjust, 22, 22, 7}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.List->Name().toStdString());
        EXPECT_EQ(l.List->Width(), l.Width);
        EXPECT_EQ(l.List->Height(), l.Height);
        EXPECT_EQ(l.List->Count(), l.Count);
        // the silver ground of the glyphs is transparent
        EXPECT_EQ(qAlpha(l.List->Image(0).pixel(0, 0)), 0);
    }
    EXPECT_EQ(main.mipCommand->GetCount(), 20);
    EXPECT_EQ(main.mipStyle->GetCount(), 18);
    EXPECT_EQ(main.mipBtnSheetBrowser->GetCount(), 9);
    // The images lie side by side. With 36 by 22 pixels each, image 1 runs from 36 to 72 across
    // and from 0 to 22 down.
    EXPECT_EQ(main.mipCommand->GetImageRect(1), (vcl::TRect{36, 0, 72, 22}));
    for (TMatrixImagePack* pack : {main.ipDialogPattern, main.ipAutoScale, main.ipShrinkPanelLayout,
                                   main.ipShrinkPanelSheet, main.ipShrinkPnlLayout, main.ipTool00, main.ipTool01,
                                   main.ipTool02, main.ipTool03, main.ipPnlLayoutRight01, main.ipPnlLayoutRight02,
                                   main.ipPnlLayoutRight03}) {
        SCOPED_TRACE(pack->Name().toStdString());
        EXPECT_EQ(pack->GetCount(), 1);
        EXPECT_NE(pack->Image()->Graphic(), nullptr);
    }

    EXPECT_EQ(main.StatusBar->Name(), QStringLiteral("StatusBar"));
    EXPECT_EQ(main.StatusBar->Align(), vcl::TAlign::alBottom);
    EXPECT_EQ(main.FormPanel1->Align(), vcl::TAlign::alClient);
    EXPECT_EQ(main.minimumSize(), QSize(340, 340));
    EXPECT_TRUE(main.KeyPreview());
    EXPECT_FALSE(vcl::Application->ShowHint());
    EXPECT_EQ(MoveSettings.PhaseAngle, 30);
    EXPECT_TRUE(MoveSettings.CircumRotate);
    EXPECT_TRUE(MoveSettings.CircumPhased);
    EXPECT_EQ(main.Caption(), QStringLiteral("ラベル試験 - 新規作成"));
    EXPECT_EQ(main.SaveDialog1->Filter(), QStringLiteral("ラベル試験データ(*.vxf)|*.vxf|すべてのファイル(*.*)|*.*"));
    EXPECT_EQ(main.SaveDialog1->DefaultExt(), QStringLiteral("vxf"));
    EXPECT_FALSE(main.btnStartupFinished->isVisible());
    // a document of one sheet, no view until the start-up asks for one
    ASSERT_NE(main.Document(), nullptr);
    EXPECT_EQ(main.Document()->GetSheetCount(), 1);
    EXPECT_EQ(main.FormPanel1->HostedForm(), nullptr);

    // its end clears the reference and the explorer setting
    WriteSettingBool(QStringLiteral("ImageExplorerEnable"), true);
    delete Main;
    // Cleared together with the delete, so that the fixture is not left with a pointer to a window
    // that is gone.
    Main = nullptr;
    EXPECT_EQ(frmMain, nullptr);
    // The default passed is true, so a false can only come from a stored value: the window's end
    // has overwritten the true written just before.
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("ImageExplorerEnable"), true));
}

TEST_F(MainWindow, DialogsTileItsPatternWhileItExists)
{
    TfrmMain& main = CreateMainWindow();
    const int width = main.ipDialogPattern->GetImageWidth(0);
    const int height = main.ipDialogPattern->GetImageHeight(0);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // A single tile drawn on its own is the reference for the tiled area. Its size is taken from
    // the image, so another picture needs no change here.
    const auto tile = Filled(width, height, vcl::clBlack);
    main.ipDialogPattern->Draw(*tile->Canvas(), 0, 0, 0);
    // The pattern's corner must differ from the black ground. Otherwise a bitmap that was never
    // painted would look like a painted one, and the last check of this test would prove nothing.
    ASSERT_NE(PixelOf(*tile, 0, 0), vcl::clBlack);
    // Two tiles across and down, the second ones cut.
    const auto tiled = Filled(width + 3, height + 2, vcl::clBlack);
    PaintDialogPattern(*tiled->Canvas(), vcl::TRect{0, 0, width + 3, height + 2});
    // Compares the first pixel, the last pixel of the first tile and the last pixel of the area.
    // The modulo maps each point back into the single tile: with a tile of 40 by 30, the last
    // point (42, 31) corresponds to (2, 1).
    for (const QPoint p : {QPoint(0, 0), QPoint(width - 1, height - 1), QPoint(width + 2, height + 1)})
        EXPECT_EQ(PixelOf(*tiled, p.x(), p.y()), PixelOf(*tile, p.x() % width, p.y() % height)) << p.x() << "," << p.y();

    delete Main;
    Main = nullptr;
    // With the window gone there is no pattern to tile, so painting must leave the bitmap black
    // and not reach for the deleted images.
    const auto untouched = Filled(4, 4, vcl::clBlack);
    PaintDialogPattern(*untouched->Canvas(), vcl::TRect{0, 0, 4, 4});
    EXPECT_EQ(PixelOf(*untouched, 0, 0), vcl::clBlack);
}

TEST_F(MainWindow, TheFileMenuListsTheBuiltCommandsAndTheRecentFiles)
{
    TfrmMain& main = CreateMainWindow();
    vcl::TMenuItem* file = main.popupFile->Items();
    // The whole menu is compared at once, separators included, so adding, hiding or moving an
    // entry means changing this list too.
    EXPECT_EQ(VisibleCaptions(file), (QStringList{"ぴこりんナビの起動(&W)...", "新規作成(&N)...", "開く(&O)...",
                                                  "最近使ったファイル(&D)", "保存(&S)", "-", "名前を付けて保存(&A)...", "-",
                                                  "他形式保存(&H)...", "ラベルテンプレートの呼び出し(&T)...", "-", "用紙選択(&L)...",
                                                  "ユーザー用紙情報の取り込み(&I)...", "ユーザー用紙情報の保存(&Y)...", "-",
                                                  "環境設定(&E)...", "-", "プリンタ設定(&R)...", "印刷(&P)...", "-",
                                                  "ラベル試験の終了(&X)"}));
    EXPECT_EQ(main.popupFile->Images(), main.ilCommand);

    // the recent files: disabled while there are none, each entry opening its file
    main.popupFile->OnPopup(main.popupFile);
    EXPECT_FALSE(main.mnuRecentFiles->Enabled());
    const QString first = WriteDocument(QStringLiteral("first.vxf"), 1);
    const QString second = WriteDocument(QStringLiteral("second.vxf"), 2);
    ASSERT_TRUE(main.LoadLabelFile(first, -1, -1));
    ASSERT_TRUE(main.LoadLabelFile(second, -1, -1));
    // The newest file comes first.
    EXPECT_EQ(main.hmOpenFile->GetItems(), (QStringList{second, first}));
    // the folder with its trailing separator
    EXPECT_EQ(main.hmFileFolder->GetItems(), (QStringList{File(QStringLiteral("x")).chopped(1)}));
    main.popupFile->OnPopup(main.popupFile);
    EXPECT_TRUE(main.mnuRecentFiles->Enabled());
    // two entries, a separator and the clear entry
    EXPECT_EQ(VisibleCaptions(main.mnuRecentFiles),
              (QStringList{"&0 " + second, "&1 " + first, "-", "履歴の消去"}));
    // Items() counts hidden entries too: 0 is the hidden one, 1 is second.vxf and 2 is first.vxf,
    // although first.vxf is the second visible entry.
    main.mnuRecentFiles->Items(2)->Click(); // after the hidden place of the entries
    EXPECT_EQ(main.FileName(), first);
    // The first file was written with one sheet and the second with two, so the count shows that
    // the document itself changed and not only its name.
    EXPECT_EQ(main.Document()->GetSheetCount(), 1);
    // Opening a file that is already listed moves it to the front without a second entry.
    EXPECT_EQ(main.hmOpenFile->GetItems(), (QStringList{first, second}));
}

TEST_F(MainWindow, TheHelpMenuShowsTheSpecialEntriesOnlyWithTheirSetting)
{
    TfrmMain& main = CreateMainWindow();
    vcl::TMenuItem* help = main.popupHelp->Items();
    // no home page address: its entry is hidden
    main.popupHelp->OnPopup(main.popupHelp);
    EXPECT_EQ(VisibleCaptions(help), (QStringList{"ラベル試験の使い方(&C)", "-", "用紙情報のアップデート(&U)...", "-",
                                                  "バージョン情報(&A)..."}));
    // The setting is looked at on each opening of the menu, so the change shows at the next popup,
    // without a new window.
    WriteSettingBool(QStringLiteral("EnableSpecialMenu"), true);
    main.popupHelp->OnPopup(main.popupHelp);
    EXPECT_EQ(VisibleCaptions(help),
              (QStringList{"ラベル試験の使い方(&C)", "-", "用紙情報のアップデート(&U)...", "-", "バージョン情報(&A)...",
                           "用紙選択機能の拡張", "用紙更新情報のURL変更..."}));
    EXPECT_FALSE(main.mnuAdvancedPaper->Checked());

    main.actAdvancedPaper->Execute();
    EXPECT_TRUE(AdvancedPaperMode);
    EXPECT_TRUE(main.IsAdvancedPaperMode());
    EXPECT_TRUE(main.mnuAdvancedPaper->Checked());
    // The check mark is refreshed by the popup handler, not by the variable, so the menu has to be
    // opened again before the mark is read.
    AdvancedPaperMode = false; // changed elsewhere: the next opening shows it
    main.popupHelp->OnPopup(main.popupHelp);
    EXPECT_FALSE(main.mnuAdvancedPaper->Checked());
}

TEST_F(MainWindow, HelpWithoutAHelpFileShowsNothing)
{
    TfrmMain& main = CreateMainWindow();
    int opened = 0;
    // The comma expression counts the call and then reports success to the application.
    vcl::Application->HelpOpener = [&](const QString&, uint16_t, int32_t) { return ++opened, true; };
    vcl::Application->SetHelpFile(File(QStringLiteral("missing.chm")));
    main.actHelp->Execute();
    // The command has to notice the missing file before it calls the opener, so the count stays 0.
    EXPECT_EQ(opened, 0);

    // An empty file is enough, as only its presence matters here. It is created through its native
    // path and given to the application in the program's path form.
    QFile helpFile(NativeFile(QStringLiteral("labels.chm")));
    ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
    helpFile.close();
    vcl::Application->SetHelpFile(File(QStringLiteral("labels.chm")));
    main.actHelp->Execute();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindow, TheHelpButtonOfAPreparedFormOpensItsFormsTopic)
{
    CreateMainWindow();
    // Collects command and data of each request in order, so one comparison at the end covers both
    // rounds.
    std::vector<std::pair<uint16_t, int32_t>> opened;
    vcl::Application->HelpOpener = [&](const QString&, uint16_t command, int32_t data) {
        opened.emplace_back(command, data);
        return true;
    };
    QFile helpFile(NativeFile(QStringLiteral("labels.chm")));
    ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
    helpFile.close();
    vcl::Application->SetHelpFile(File(QStringLiteral("labels.chm")));
    // Two rounds: a form with topic 42 and one with 0, which stands for no topic. The dialog ends
    // with each round and takes its child button with it.
    for (const int32_t context : {42, 0}) {
        vcl::TForm dialog(nullptr);
        dialog.SetHelpContext(context);
        auto* button = new vcl::TSpeedButton(&dialog);
        button->SetName(QStringLiteral("btnHelp"));
        button->setParent(&dialog);
        // Nothing in the test connects the button, so whatever the click does was set up here. The
        // name and the parent are therefore given before this call.
        PrepareForm(&dialog);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // the topic of the form, the contents for a form without one
    EXPECT_EQ(opened, (std::vector<std::pair<uint16_t, int32_t>>{{vcl::HELP_CONTEXT, 42}, {11, 0}}));
}

TEST_F(MainWindow, TheWindowPlacementIsStoredOnCloseAndRestoredAtCreation)
{
    TfrmMain& first = CreateMainWindow();
    EXPECT_EQ(first.size(), QSize(800, 600)); // nothing stored yet
    first.setGeometry(40, 30, 700, 500);
    vcl::TCloseAction action = vcl::TCloseAction::caHide;
    // Called directly, so the placement is stored while the window still exists; deleting it is a
    // separate step.
    first.OnClose(&first, action);
    delete Main;
    // The reference first is dead once the old window is deleted, so the checks go through Main.
    // The new window gets no geometry from the test: 40, 30, 700, 500 can only come from the
    // store.
    Main = new TfrmMain(nullptr);
    EXPECT_EQ(Main->geometry(), QRect(40, 30, 700, 500));
}

TEST_F(MainWindow, AboutShowsTheAboutBoxAndWithShiftAndCtrlTheCredits)
{
    TfrmMain& main = CreateMainWindow();
    using enum vcl::TShiftStateFlag;
    // Only Shift and Ctrl together give mode 2; either key alone gives the same box as none.
    const std::pair<vcl::TShiftState, int> cases[] = {
        {{}, 1}, {{ssShift}, 1}, {{ssCtrl}, 1}, {{ssShift, ssCtrl}, 2}};
    for (const auto& [shift, expected] : cases) {
        NoteInputShiftState(shift);
        // No expected mode is -1, so the comparison also fails if the box never opens.
        int mode = -1;
        // The callback runs inside Execute, while mode is still in scope. It has to close the box,
        // or Execute would not return.
        WhenModal([&](QWidget* modal) {
            auto* about = dynamic_cast<TfrmAbout*>(modal);
            ASSERT_NE(about, nullptr);
            mode = about->Mode();
            about->Close();
        });
        main.actAbout->Execute();
        EXPECT_EQ(mode, expected);
    }
    // The last round leaves Shift and Ctrl noted, and this state outlasts the loop; clearing it
    // keeps the keys from reaching later tests.
    NoteInputShiftState({});
}
