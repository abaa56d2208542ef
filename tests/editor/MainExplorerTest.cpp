// The material explorer beside the main window: its run-wide state, its tool buttons, the
// purpose it shows and a background sent to the layout editor.
#include "EditorFixture.h"

#include "materials/BackGroundCatalogue.h"

#include "editor/FLayout.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FIEIllustBrowser.h"
#include "materials/FImageExplorer.h"

#include "controls/UBitmapButton.h"
#include "controls/UFormPanel.h"

#include "document/draw/UDrawSiteEx.h"
#include "document/faces/UFaceInfo.h"
#include "document/faces/UPurpose.h"
#include "document/objects/ULOBackImage.h"
#include "document/papers/UPapers.h"

#include "imaging/UColorFill.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

#include <gtest/gtest.h>

namespace {

// Exercises the explorer both through the main window that owns it and as a form standing alone.
// What a reopened explorer starts from lives in run-wide variables and in stored settings, so
// SetUp resets the variables before each test and a test that needs another tab sets
// ExplorerTabKind before opening. Handlers that a user would trigger by clicking a tab or opening
// a menu are called directly. A selection made in the hosted pane reaches the layout editor
// through the explorer's send action.
class MainExplorer : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The macro holds the folder in the program's own path form and ends in a backslash, so
        // that file names can be appended to it directly.
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(Folder.path()) + u'\\');
        Frame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"),
                                  QStringLiteral(".bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png"));
        Frame->SetCDPath(QString());
        // With no volumes reported, the drives of the machine running the test cannot influence
        // what the explorer finds.
        MountedVolumes() = [] { return QStringList(); };
        WriteBackGroundCatalogue(Folder.path());
        // These variables survive the explorer that changed them. The reopening test, for
        // instance, ends with the background tab, view style 4 and a thumbnail size of 200, which
        // the next test must not inherit.
        ExplorerTabKind = etIllust;
        ExplorerViewStyle = 0;
        ExplorerThumbnailSize = 80;
        BackEntryIndex = 0;
        BackSubGenreIndex = 0;
    }
    void TearDown() override
    {
        MountedVolumes() = LocalVolumeRoots;
        EditorFixture::TearDown();
    }
    TfrmImageExplorer& OpenExplorer(TfrmMain& main)
    {
        main.ShowImageExplorer(true);
        // ASSERT_NE returns without a value, so it cannot be used in a function that returns a
        // reference.
        EXPECT_NE(main.Explorer(), nullptr);
        return *main.Explorer();
    }
    static void ShowTab(TfrmImageExplorer& explorer, vcl::TTabSheet* sheet)
    {
        explorer.PageControl1->SetActivePage(sheet);
        // The change handler is called explicitly so that the pane belonging to the new page is
        // hosted before the test goes on.
        explorer.PageControl1->OnChange(explorer.PageControl1);
    }
    static TfrmIEBackImageBrowser* BackPane(TfrmImageExplorer& explorer)
    {
        // The result is null while another kind of pane is hosted. Ask again after each tab change
        // instead of keeping the pointer.
        return dynamic_cast<TfrmIEBackImageBrowser*>(explorer.fpnlListView->HostedForm());
    }
};

TEST_F(MainExplorer, FirstOpeningAndTheStateAReopenedExplorerStartsFrom)
{
    TfrmMain& main = CreateMainWindow();
    // without the setting nothing is shown
    main.ShowImageExplorer(false);
    EXPECT_EQ(main.Explorer(), nullptr);
    TfrmImageExplorer& first = OpenExplorer(main);
    EXPECT_TRUE(first.isVisible());
    // The default given here is the opposite of the expected value, so the check passes only if
    // opening really stored the setting. The check after closing does the same with a default of
    // true.
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("ImageExplorerEnable"), false));
    EXPECT_EQ(first.PageControl1->ActivePage(), first.tsIllust);
    EXPECT_TRUE(first.btnViewSmall->Down());
    EXPECT_FALSE(first.btnViewMiddle->Down());
    // the illustration pane without a catalogue: its warning, nothing to send
    auto* illustrations = dynamic_cast<TfrmIEIllustBrowser*>(first.fpnlListView->HostedForm());
    ASSERT_NE(illustrations, nullptr);
    EXPECT_FALSE(illustrations->pnlWarning->isHidden());
    EXPECT_FALSE(first.Pane()->HasSelection());

    ShowTab(first, first.tsBackImage);
    ASSERT_NE(BackPane(first), nullptr);
    EXPECT_EQ(ExplorerTabKind, etBackImage);
    // Two independent choices are changed before closing: the report view is style 4, and the
    // large button sets the thumbnail size to 200. Both must come back in the reopened explorer.
    first.actReportView->Execute();
    EXPECT_EQ(first.Pane()->GetViewStyle(), 4);
    first.btnViewLarge->Click();
    first.Close();
    // Pending events have to run before the main window is asked whether it has let go of the
    // explorer. The reference first is not used beyond this point.
    Drain();
    EXPECT_EQ(main.Explorer(), nullptr);
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("ImageExplorerEnable"), true));

    TfrmImageExplorer& again = OpenExplorer(main);
    EXPECT_EQ(again.PageControl1->ActivePage(), again.tsBackImage);
    ASSERT_NE(again.Pane(), nullptr);
    EXPECT_EQ(again.Pane()->GetViewStyle(), 4);
    EXPECT_EQ(ExplorerThumbnailSize, 200);
    EXPECT_TRUE(again.btnViewLarge->Down());
}

TEST_F(MainExplorer, TheLayoutOpensItAndTheSheetViewHidesItUntilTheLayoutReturns)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    auto* layout = dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm());
    ASSERT_NE(layout, nullptr);
    // No explorer is open yet, so the button offers to open one.
    EXPECT_EQ(layout->btnBrowser->Caption(), QStringLiteral("ブラウザを開く"));
    layout->actOpenBrowser->Execute();
    ASSERT_NE(main.Explorer(), nullptr);
    EXPECT_TRUE(main.Explorer()->isVisible());

    main.actSheet->Execute();
    ASSERT_NE(main.Explorer(), nullptr);
    EXPECT_FALSE(main.Explorer()->isVisible());
    // Hiding differs from closing: the explorer object stays and the setting remains true, while
    // Close turns the setting off. That is what allows the return to the layout to show it again.
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("ImageExplorerEnable"), false));
    main.actLayout->Execute();
    EXPECT_TRUE(main.Explorer()->isVisible());
}

TEST_F(MainExplorer, SortAndSizeButtonsFollowTheViewStyle)
{
    ExplorerTabKind = etBackImage;
    TfrmImageExplorer& explorer = OpenExplorer(CreateMainWindow());
    for (uint8_t style = 0; style < 6; ++style) {
        explorer.SetViewStyle(style);
        // Sorting and thumbnail size exclude each other. Styles 0 and 1 enable the three size
        // buttons, styles 2 to 5 enable the sort button; style 1 is the last with sizes and style
        // 2 the first with sorting.
        EXPECT_EQ(explorer.btnViewSort->Enabled(), style >= 2) << int(style);
        for (vcl::TToolButton* size : {explorer.btnViewSmall, explorer.btnViewMiddle, explorer.btnViewLarge})
            EXPECT_EQ(size->Enabled(), style < 2) << int(style);
        // The check marks are brought up to date when the menu pops up, so its handler has to run
        // after each style change before they are read.
        explorer.pmViewStyle->OnPopup(explorer.pmViewStyle);
        EXPECT_EQ(explorer.actReportView->Checked(), style == 4) << int(style);
    }
}

TEST_F(MainExplorer, SendAsMenuServesTheFolderTabOnly)
{
    TfrmImageExplorer& explorer = OpenExplorer(CreateMainWindow());
    for (vcl::TTabSheet* sheet : {explorer.tsIllust, explorer.tsBackImage, explorer.tsFolder, explorer.tsTemplate,
                                  explorer.tsLabelData}) {
        ShowTab(explorer, sheet);
        // The items are enabled or disabled as the menu pops up, which is why the handler runs
        // again for every tab.
        explorer.pmSendType->OnPopup(explorer.pmSendType);
        EXPECT_EQ(explorer.miSendIllust->Enabled(), sheet == explorer.tsFolder) << sheet->Caption().toStdString();
        EXPECT_EQ(explorer.miSendBackImage->Enabled(), sheet == explorer.tsFolder);
    }
    // The send type follows ExplorerTabKind. The loop ended on the label-document tab, which gives
    // 1, and a value that matches no tab, such as 9, gives 0.
    EXPECT_EQ(GetExplorerSendType(), 1);
    ExplorerTabKind = 9;
    EXPECT_EQ(GetExplorerSendType(), 0);
}

TEST_F(MainExplorer, ASelectedBackgroundIsSentWithItsArrangement)
{
    TfrmMain& main = CreateMainWindow();
    // The background needs a face to go to, so a document is opened first and the layout editor is
    // hosted in the main window.
    ASSERT_TRUE(main.NewLabelData(true));
    ExplorerTabKind = etBackImage;
    TfrmImageExplorer& explorer = OpenExplorer(main);
    TfrmIEBackImageBrowser* pane = BackPane(explorer);
    ASSERT_NE(pane, nullptr);
    // nothing selected: nothing to send
    explorer.actSendImage->Update();
    EXPECT_FALSE(explorer.actSendImage->Enabled());
    // Executing without a selection must leave the face untouched; the background lookup below
    // confirms it.
    explorer.actSendImage->Execute();
    auto* layout = dynamic_cast<TfrmLayout*>(main.FormPanel1->HostedForm());
    ASSERT_NE(layout, nullptr);
    // Searches the draw site's objects afresh on each call, so the same lambda serves before and
    // after sending. It yields the first background image, or null if the face has none.
    const auto background = [layout]() -> TLOBackImage* {
        for (TDrawObject* object : layout->DrawSite1->DrawObjects())
            if (auto* back = dynamic_cast<TLOBackImage*>(object))
                return back;
        return nullptr;
    };
    EXPECT_EQ(background(), nullptr);

    // the tiled pattern
    pane->SelectFile(vcl::FromNativePath(Folder.filePath(QStringLiteral("Data/BackGrnd/Pat/p1.png"))));
    explorer.actSendImage->Update();
    ASSERT_TRUE(explorer.actSendImage->Enabled());
    explorer.actSendImage->Execute();
    ASSERT_NE(background(), nullptr);
    // The tiling was never set here: it has to arrive with the picture that was sent.
    EXPECT_TRUE(background()->FillColor()->Tile());
}

TEST_F(MainExplorer, ThePurposeLabelsShowTheFacesPurposeOrItsID)
{
    // Add returns the general item type, hence the cast. The purpose must be in the list before
    // SetFaceInfo looks up its display name.
    auto* purpose = static_cast<TPurposeInfo*>(Papers->PurposeList()->Add());
    purpose->SetID(QStringLiteral("CD"));
    purpose->SetDisplayName(QStringLiteral("CD・DVDレーベル"));
    TfrmImageExplorer& explorer = OpenExplorer(CreateMainWindow());
    TFaceInfo face;
    face.FacePurpose = QStringLiteral("CD");
    explorer.SetFaceInfo(face);
    EXPECT_EQ(explorer.lblBackPurpose->Caption(), QStringLiteral("CD・DVDレーベル"));
    EXPECT_EQ(explorer.lblTemplatePurpose->Caption(), QStringLiteral("CD・DVDレーベル"));
    // An ID that the list does not contain is shown as it stands, so the label is not left blank.
    face.FacePurpose = QStringLiteral("NOSUCH");
    explorer.SetFaceInfo(face);
    EXPECT_EQ(explorer.lblBackPurpose->Caption(), QStringLiteral("NOSUCH"));
}

TEST_F(MainExplorer, TheStatusLineDescribesTheFileAndAPhotoCDAs768By512)
{
    // Gives the PCD extension a picture class, so that the bitmap saved under such a name further
    // down can be loaded.
    vcl::TPicture::RegisterFileFormat(QStringLiteral("PCD"), QStringLiteral("Photo CD"),
                                      &TSafetyBitmap::StaticClassInfo());
    TfrmImageExplorer& explorer = OpenExplorer(CreateMainWindow());
    const QString png = vcl::FromNativePath(Folder.filePath(QStringLiteral("Data/BackGrnd/Grad/g1.png")));
    explorer.ShowFileInfo(png);
    const QString line = explorer.StatusBar1->Panels()->Items(0)->Text();
    // Only the kind and the 64 by 48 pixel size are fixed. The file size and modification time
    // vary from run to run, so for those the next check looks just for their labels.
    EXPECT_TRUE(line.startsWith(QStringLiteral(" PNGイメージ  大きさ64*48ピクセル  サイズ"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("KB  更新日時"))) << line.toStdString();

    // a Photo CD file (here a bitmap under its name) is described at its base resolution
    TSafetyBitmap bitmap;
    // The real size is 10 by 10, yet 768*512 is expected, which shows that the figure comes from
    // the file's kind and not from its pixels.
    bitmap.SetSize(10, 10);
    const QString photoCD = File(QStringLiteral("img0001.pcd"));
    bitmap.SaveToFile(photoCD);
    explorer.ShowFileInfo(photoCD);
    EXPECT_TRUE(explorer.StatusBar1->Panels()->Items(0)->Text().startsWith(
        QStringLiteral(" PhotoCDイメージ  大きさ768*512ピクセル")));
    // An empty file name clears the line, so the description of the previous file does not linger.
    explorer.ShowFileInfo(QString());
    EXPECT_TRUE(explorer.StatusBar1->Panels()->Items(0)->Text().isEmpty());
}

TEST_F(MainExplorer, TheSplitterPositionCountsOnlyAbove0)
{
    // Stored values of 0 and -5 both fall back to a width of 212, while 300 is used as it is.
    for (const auto& [stored, width] : {std::pair{0, 212}, std::pair{-5, 212}, std::pair{300, 300}}) {
        WriteSettingInteger(QStringLiteral("SplitterPos"), stored);
        // A new explorer is built in each round because the stored position is applied while the
        // form is being set up. It has no main window here, so AfterConstruction is called by
        // hand.
        TfrmImageExplorer explorer(nullptr);
        explorer.AfterConstruction();
        EXPECT_EQ(explorer.pnlLeftBase->width(), width) << stored;
    }
}

TEST_F(MainExplorer, EnterSearchesOnlyAFullID)
{
    ExplorerTabKind = etBackImage;
    TfrmImageExplorer& explorer = OpenExplorer(CreateMainWindow());
    vcl::TEdit& edit = *explorer.edtImageIDBackImage;
    edit.SetText(QStringLiteral("B00"));
    QChar key = u'\r';
    edit.OnKeyPress(&edit, key);
    // The handler receives the key by reference and reports through it. "B00" is one character
    // short of a full ID, so Enter comes back unchanged and no search is made.
    EXPECT_EQ(key, QChar(u'\r'));
    edit.SetText(QStringLiteral("B002"));
    key = u'\r';
    edit.OnKeyPress(&edit, key);
    // A null key means that Enter was consumed. The four characters of "B002" are a full ID, and
    // the search selects entry 1, the second in the pane.
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(BackPane(explorer)->GetSelectedIndex(), 1);
}

} // namespace
