// The "背景集" page of the background dialog over the test catalogue of materials/.

#include "PicturePageFixture.h"

#include "materials/BackGroundCatalogue.h"

#include "editor/properties/FBackImageBrowser.h"
#include "editor/properties/PropertyDialogServices.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FSaveImage.h"

#include "controls/ULabelEx.h"
#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/UpDown.h"

namespace {

// Tests the catalogue page by itself, embedded in a panel in place of the dialog. Each test writes
// a catalogue into the program folder first and then calls MakePage, since the page shows what it
// finds there. Choices are made through the page's lists, buttons and methods, and the results are
// read from the same page. The chosen entry and kind are kept in the globals BackEntryIndex and
// BackSubGenreIndex, which outlive a page, so they are reset before and after each test.
class BackImageBrowser : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg;.png"));
        BackEntryIndex = 0;
        BackSubGenreIndex = 0;
    }
    void TearDown() override
    {
        delete Page;
        BackEntryIndex = 0;
        BackSubGenreIndex = 0;
        PicturePageFixture::TearDown();
    }
    TfrmBackImageBrowser& MakePage()
    {
        // The former page is not freed here: a test that makes a second page deletes the first one
        // itself, and TearDown deletes the last.
        Page = new TfrmBackImageBrowser(nullptr);
        Page->AfterConstruction();
        // The browser works without its thread, so that the checks do not depend on timing.
        Page->Pane->Browser->SetThreaded(false);
        PagePanel->EmbedForm(Page);
        return *Page;
    }
    QString Program() const { return vcl::ToNativePath(ProgramFile(QString())); }
    static QStringList Items(vcl::TComboBox& list)
    {
        QStringList items;
        for (int i = 0; i < list.Items()->Count(); ++i)
            items << list.Items()->Strings(i);
        return items;
    }
    QString SelectedName() const { return vcl::ExtractFileName(Page->GetSelectedFileName()); }
    // isVisibleTo asks whether the panel would show once the pane does, so the answer does not
    // depend on the pane being on the screen.
    bool WarningShown() const { return Page->Pane->pnlWarning->isVisibleTo(Page->Pane); }

    TfrmBackImageBrowser* Page = nullptr;
};

TEST_F(BackImageBrowser, PurposeAndKindListsShowTheirFoldersAndTileFlags)
{
    WriteBackGroundCatalogue(Program());
    TfrmBackImageBrowser& page = MakePage();
    EXPECT_EQ(Items(*page.cmbPurpose), (QStringList{"ディスク", "ジャケット", "その他"}));
    EXPECT_EQ(Items(*page.cmbKind), (QStringList{"グラデーション", "パターン"}));
    EXPECT_FALSE(page.GetTileFlag());
    EXPECT_TRUE(page.pnlIDSearch->isVisibleTo(&page));

    // The index is set by code, so the change handler is called by hand to do what a user's choice
    // would set off.
    page.cmbKind->SetItemIndex(1);
    page.cmbKind->OnChange(page.cmbKind);
    EXPECT_TRUE(page.GetTileFlag());

    // another entry starts at its first kind; one without kinds disables the list
    page.cmbPurpose->SetItemIndex(1);
    page.cmbPurpose->OnChange(page.cmbPurpose);
    EXPECT_FALSE(page.cmbKind->isEnabled());
    EXPECT_FALSE(page.GetTileFlag());
    EXPECT_FALSE(page.pnlIDSearch->isVisibleTo(&page)) << "no picture of the folder has an ID";
    EXPECT_FALSE(page.HasSelection());

    // The first entry was left with its second kind chosen; coming back to it must start at kind 0
    // again.
    page.SelectPurpose(QStringLiteral("CD"));
    EXPECT_EQ(page.cmbPurpose->ItemIndex(), 0);
    EXPECT_EQ(page.cmbKind->ItemIndex(), 0);
    // the page's choice lives for the run: the next page opens on it
    page.SelectPurpose(QStringLiteral("CDCaseTray"));
    // The page goes but the globals stay. The new page therefore opens on entry 1, where a fresh
    // start would give 0.
    delete Page;
    EXPECT_EQ(MakePage().cmbPurpose->ItemIndex(), 1);
}

TEST_F(BackImageBrowser, ALocatedFileShowsItsKindSelectedAndTheIDSearchFindsPictures)
{
    WriteBackGroundCatalogue(Program());
    TfrmBackImageBrowser& page = MakePage();
    page.LocateFile(ProgramFile(QStringLiteral("Data\\BackGrnd\\Pat\\p1.png")));
    EXPECT_EQ(page.cmbPurpose->ItemIndex(), 0);
    EXPECT_EQ(page.cmbKind->ItemIndex(), 1);
    EXPECT_TRUE(page.GetTileFlag());
    EXPECT_EQ(SelectedName(), QStringLiteral("p1.png"));

    // An incomplete ID keeps the button disabled, while four characters enable it whether the ID
    // is known, like B002, or not, like Z999 below. A click on a disabled button does nothing,
    // hence the ASSERT before it.
    page.edtID->SetText(QStringLiteral("B00"));
    EXPECT_FALSE(page.btnSearch->isEnabled());
    page.edtID->SetText(QStringLiteral("B002"));
    ASSERT_TRUE(page.btnSearch->isEnabled());
    page.btnSearch->click();
    // The search reaches across kinds: the page showed kind 1 with p1.png and has to change to
    // kind 0, where g2.png is.
    EXPECT_EQ(page.cmbKind->ItemIndex(), 0);
    EXPECT_EQ(SelectedName(), QStringLiteral("g2.png"));

    ExpectMessage(QStringLiteral("「Z999」は見つかりませんでした"));
    page.edtID->SetText(QStringLiteral("Z999"));
    page.btnSearch->click();
    // a known ID whose picture is gone changes nothing
    page.edtID->SetText(QStringLiteral("B009"));
    page.btnSearch->click();
    EXPECT_EQ(SelectedName(), QStringLiteral("g2.png"));

    page.btnLarge->OnClick(page.btnLarge);
    EXPECT_EQ(page.Pane->GetThumbnailSize(), 200);
    page.btnSmall->OnClick(page.btnSmall);
    EXPECT_EQ(page.Pane->GetThumbnailSize(), 50);
}

// A catalogue without entries counts as no catalogue, and a purpose no entry serves (with no
// entry of every purpose) keeps the entry shown.
TEST_F(BackImageBrowser, AnEmptyCatalogueShowsTheWarningAndAnUnservedPurposeKeepsTheEntry)
{
    // The file is there but holds only a comment line, so this is the case of no entries and not
    // that of a missing file.
    MakeTextFile(QStringLiteral("Data\\BackGrnd\\BackGrnd.dat"), QStringLiteral("; no entries\n"));
    {
        TfrmBackImageBrowser& page = MakePage();
        EXPECT_TRUE(WarningShown());
        EXPECT_TRUE(Items(*page.cmbPurpose).isEmpty());
        EXPECT_TRUE(Items(*page.cmbKind).isEmpty());
        // Both calls have to cope with empty lists, where there is no entry or kind to select.
        page.SelectPurpose(QStringLiteral("CD"));
        page.LocateFile(ProgramFile(QStringLiteral("Data\\BackGrnd\\x.png")));
        EXPECT_FALSE(page.HasSelection());
        EXPECT_TRUE(page.GetSelectedFileName().isEmpty());
        delete Page;
        // TearDown deletes Page as well, so the pointer must not keep the address of the deleted
        // page.
        Page = nullptr;
    }
    MakeTextFile(QStringLiteral("Data\\BackGrnd\\BackGrnd.dat"),
                 QStringLiteral("[CD]\nCaption=ディスク\nGenre=Data\\BackGrnd\\A\n[DVD]\nCaption=DVD\nGenre=Data\\BackGrnd\\B\n"));
    TfrmBackImageBrowser& page = MakePage();
    page.cmbPurpose->SetItemIndex(1);
    page.cmbPurpose->OnChange(page.cmbPurpose);
    // The two entries serve CD and DVD, so CDCover fits neither; index 1 must stay and not fall
    // back to 0.
    page.SelectPurpose(QStringLiteral("CDCover"));
    EXPECT_EQ(page.cmbPurpose->ItemIndex(), 1);
    EXPECT_EQ(BackEntryIndex, 1);
    EXPECT_TRUE(WarningShown()) << "the entry's folder is missing";
}

TEST_F(BackImageBrowser, TheConversionFrameShowsInTheAdvancedModeAndNamesTheKindsFilesByTheirIDs)
{
    WriteBackGroundCatalogue(Program());
    EXPECT_FALSE(MakePage().frameSaveImage->Visible());
    delete Page;
    // The hook has to be in place while the page is made. It is cleared straight afterwards, and
    // the frame must stay visible without it.
    PropertyDialogServices().AdvancedMode = [] { return true; };
    TfrmBackImageBrowser& page = MakePage();
    PropertyDialogServices().AdvancedMode = nullptr;
    ASSERT_TRUE(page.frameSaveImage->Visible());
    Drain();
    // The position sets the size of the converted pictures: with 16, B001.jpg is 16 pixels wide.
    page.frameSaveImage->UpDown1->SetPosition(16);
    page.frameSaveImage->btnConvert->OnClick(page.frameSaveImage->btnConvert);
    const QDir grad(Program() + QStringLiteral("Data/BackGrnd/Grad"));
    for (const char* name : {"B001.jpg", "B002.jpg", "00.html"})
        EXPECT_TRUE(grad.exists(QLatin1String(name))) << name;
    EXPECT_EQ(QImage(grad.filePath(QStringLiteral("B001.jpg"))).width(), 16);
}

} // namespace
