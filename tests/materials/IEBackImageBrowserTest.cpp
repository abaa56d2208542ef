/*
 * Checks the background-picture pane on a small catalogue written into a scratch folder. The
 * fixture owns the host's list boxes, button and edit field, and Pane() attaches a new pane to
 * them, which fills both the controls and the pane. A test then acts as the user by setting a row
 * and calling its handler, and reads the outcome from the pane's file list, its captions and the
 * globals BackEntryIndex and BackSubGenreIndex. Those two globals carry the choice from one pane
 * to the next, so a test that wants another starting choice sets them before it calls Pane().
 */
#include "materials/BackGroundCatalogue.h"
#include "materials/MaterialFolderFixture.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"

#include "imaging/UFileImagePack.h"

#include "controls/ULabelEx.h"

#include "support/ScriptedMessageBoxes.h"

#include "platform/core/Cp932.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

namespace {

class IEBackImageBrowserTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"),
                                  QStringLiteral(".bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png"));
        Frame->OnMessageBox = ScriptedMessageBoxes(Shown, Script);
        // Both indexes are globals that outlive a test. Without this reset, a choice left by one
        // test would be the starting choice of the next.
        BackEntryIndex = 0;
        BackSubGenreIndex = 0;
    }
    // A pane on the host's two list boxes, and optionally the ID search controls.
    std::unique_ptr<TfrmIEBackImageBrowser> Pane(bool withSearch = false)
    {
        // AfterConstruction is a second step after the constructor and is called by hand. The
        // search controls are handed over before the genre controls, because the pane is filled by
        // the time SetGenreControls returns and the search box has to match the pictures shown by
        // then.
        auto pane = std::make_unique<TfrmIEBackImageBrowser>(nullptr);
        pane->AfterConstruction();
        if (withSearch)
            pane->SetIDSearchControls(&Button, &Edit);
        pane->SetGenreControls(&Entries, &SubGenres);
        return pane;
    }
    // Names without their folder, in the order of the pane's file list, so that a comparison
    // checks the sorting as well.
    static QStringList Files(TfrmIEBackImageBrowser& pane)
    {
        QStringList names;
        const vcl::TStrings* files = pane.FolderImagePack1->FileList();
        for (int i = 0; i < files->Count(); ++i)
            names << vcl::ExtractFileName(files->Strings(i));
        return names;
    }
    static QStringList Captions(TfrmIEBackImageBrowser& pane)
    {
        QStringList captions;
        for (int i = 0; i < pane.Browser->ListView1->Items()->Count(); ++i)
            captions << pane.Browser->ListView1->Items()->Item(i)->Caption();
        return captions;
    }
    static QStringList Lines(vcl::TListBox& list)
    {
        QStringList lines;
        for (int i = 0; i < list.Items()->Count(); ++i)
            lines << list.Items()->Strings(i);
        return lines;
    }
    void ClickEntry(int index)
    {
        // The row is set first because the handler works from the current row. The handler comes
        // from SetGenreControls, so a pane has to be attached before this is called.
        Entries.SetItemIndex(index);
        Entries.OnClick(&Entries);
    }
    void ClickSubGenre(int index)
    {
        SubGenres.SetItemIndex(index);
        SubGenres.OnClick(&SubGenres);
    }

    QStringList Shown;
    // Tests add their answers after SetUp has installed the message handler, so the handler has to
    // work on this very object and not on a copy of it.
    TMessageScript Script;
    vcl::TPanel SearchBox{nullptr};
    // The controls are fixture members while the panes are locals of the tests, so a pane is
    // destroyed before the controls it is attached to.
    vcl::TListBox Entries{nullptr};
    vcl::TListBox SubGenres{nullptr};
    vcl::TBitBtn Button{nullptr};
    vcl::TEdit Edit{nullptr};
};

TEST_F(IEBackImageBrowserTest, EntriesAndSubGenresShowTheirFoldersWithTheirArrangement)
{
    WriteBackGroundCatalogue(Folder.path());
    const auto pane = Pane();
    EXPECT_EQ(Lines(Entries), (QStringList{"ディスク", "ジャケット", "その他"}));
    EXPECT_EQ(Lines(SubGenres), (QStringList{"グラデーション", "パターン"}));
    EXPECT_TRUE(SubGenres.isEnabled());
    EXPECT_EQ(Entries.ItemIndex(), 0);
    EXPECT_EQ(SubGenres.ItemIndex(), 0);
    // pictures only: the text file is left out
    EXPECT_EQ(Files(*pane), (QStringList{"g1.png", "g2.png"}));
    EXPECT_EQ(pane->GetArrangement(), 0);
    // The pane is never shown here, so isVisible() would be false in either case. isVisibleTo()
    // asks whether the warning would appear if the pane did.
    EXPECT_FALSE(pane->pnlWarning->isVisibleTo(pane.get()));

    ClickSubGenre(1);
    EXPECT_EQ(BackSubGenreIndex, 1);
    EXPECT_EQ(Files(*pane), QStringList{"p1.png"});
    EXPECT_EQ(pane->GetArrangement(), 1);

    // an entry without sub-genres: its own folder, the sub-genre list disabled, arrangement 0
    ClickEntry(1);
    EXPECT_EQ(BackEntryIndex, 1);
    // The sub-genre was 1 before the click. Choosing another entry puts it back to 0, since a
    // sub-genre index means something only within its own entry.
    EXPECT_EQ(BackSubGenreIndex, 0);
    EXPECT_FALSE(SubGenres.isEnabled());
    EXPECT_EQ(SubGenres.Items()->Count(), 0);
    EXPECT_EQ(Files(*pane), QStringList{"a.png"});
    EXPECT_EQ(pane->GetArrangement(), 0);

    // a sub-genre folder that is not there: no pictures, the warning
    ClickEntry(2);
    EXPECT_TRUE(Files(*pane).isEmpty());
    EXPECT_TRUE(pane->pnlWarning->isVisibleTo(pane.get()));
}

TEST_F(IEBackImageBrowserTest, TheChoiceIsSharedByEveryPaneAndSurvivesTheRefill)
{
    WriteBackGroundCatalogue(Folder.path());
    {
        // This pane is gone at the end of the block, so the sub-genre chosen in it can reach the
        // next host only through the globals.
        const auto explorer = Pane();
        ClickSubGenre(1);
    }
    // another host (the wizard's combo boxes) shows the same entry and sub-genre
    vcl::TComboBox entries(nullptr);
    vcl::TComboBox subGenres(nullptr);
    // Declared after its combo boxes, and so destroyed before them.
    TfrmIEBackImageBrowser wizard(nullptr);
    wizard.AfterConstruction();
    wizard.SetGenreControls(&entries, &subGenres);
    EXPECT_EQ(subGenres.ItemIndex(), 1);
    EXPECT_EQ(Files(wizard), QStringList{"p1.png"});
    entries.SetItemIndex(1);
    // A combo box reports the choice through OnChange, where the list boxes of the fixture use
    // OnClick.
    entries.OnChange(&entries);
    EXPECT_EQ(BackEntryIndex, 1);
    // The second host is opened while the wizard still exists. It starts on entry 1, the choice
    // just made in the wizard.
    const auto explorer = Pane();
    EXPECT_EQ(Entries.ItemIndex(), 1);
    EXPECT_EQ(Files(*explorer), QStringList{"a.png"});
}

TEST_F(IEBackImageBrowserTest, IndexesBeyondTheCatalogueStartAgainAtTheFirst)
{
    WriteBackGroundCatalogue(Folder.path());
    // The catalogue has entries 0 to 2, and entry 0 has sub-genres 0 and 1. So 7 is beyond the
    // entries, 5 is beyond the sub-genres of a valid entry, and the last pair is negative in both.
    // Each pair must end as 0,0, written back to the globals and not just shown.
    for (const auto& [entry, subGenre] : {std::pair{7, 0}, std::pair{0, 5}, std::pair{-3, -1}}) {
        BackEntryIndex = entry;
        BackSubGenreIndex = subGenre;
        const auto pane = Pane();
        EXPECT_EQ(BackEntryIndex, 0) << entry << "," << subGenre;
        EXPECT_EQ(BackSubGenreIndex, 0) << entry << "," << subGenre;
        EXPECT_EQ(Files(*pane), (QStringList{"g1.png", "g2.png"}));
    }
}

TEST_F(IEBackImageBrowserTest, PurposeAndFileSelectTheirEntryAndAnUnservedPurposeKeepsTheChoice)
{
    WriteBackGroundCatalogue(Folder.path());
    const auto pane = Pane();
    pane->SelectPurpose(QStringLiteral("CDCaseTray"));
    EXPECT_EQ(BackEntryIndex, 1);
    // no section names it: the "*" entry
    pane->SelectPurpose(QStringLiteral("DVD"));
    EXPECT_EQ(BackEntryIndex, 2);

    // The file lies in the folder of entry 0's second sub-genre. SelectFile therefore has to
    // change both indexes, from 2,0 to 0,1, refill the pane and then select the picture, which is
    // row 0 as the only one there.
    pane->SelectFile(ProgramFile(QStringLiteral("Data\\BackGrnd\\Pat\\p1.png")));
    EXPECT_EQ(BackEntryIndex, 0);
    EXPECT_EQ(BackSubGenreIndex, 1);
    EXPECT_EQ(pane->GetSelectedIndex(), 0);
    QString selected;
    pane->GetSelectedFileName(selected);
    EXPECT_EQ(vcl::ExtractFileName(selected), QStringLiteral("p1.png"));
    EXPECT_TRUE(pane->HasSelection());

    // a catalogue without a "*" entry serves no other purpose: the choice stays
    MakeFile(QStringLiteral("Data\\BackGrnd\\BackGrnd.dat"),
             vcl::ToCp932(QStringLiteral("[CD]\r\nCaption=ディスク\r\nGenre=Data\\BackGrnd\\Plain\r\n[CDCover]\r\n"
                                         "Caption=ジャケット\r\nGenre=Data\\BackGrnd\\Plain\r\n")));
    // Entry 1 is chosen beforehand because a fall back to the first entry would give 0 and so be
    // told apart from a choice that stays.
    BackEntryIndex = 1;
    const auto narrow = Pane();
    narrow->SelectPurpose(QStringLiteral("DVD"));
    EXPECT_EQ(BackEntryIndex, 1);
    EXPECT_EQ(Entries.ItemIndex(), 1);
}

TEST_F(IEBackImageBrowserTest, IDSearchSelectsTheFileOrSaysItIsUnknown)
{
    WriteBackGroundCatalogue(Folder.path());
    SearchBox.show();
    // The pane is given only the button and the edit field, and the edit field has no parent. The
    // button's parent is thus its way to the box it shows or hides.
    Button.setParent(&SearchBox);
    const auto pane = Pane(true);
    // These pictures have IDs, and the captions are the IDs instead of the file names.
    EXPECT_EQ(Captions(*pane), (QStringList{"B001", "B002"}));
    EXPECT_TRUE(SearchBox.isVisible());

    // The button follows the text as it changes: three characters leave it disabled, the four of
    // "B003" enable it.
    Edit.SetText(QStringLiteral("B00"));
    EXPECT_FALSE(Button.isEnabled());
    Edit.SetText(QStringLiteral("B003"));
    EXPECT_TRUE(Button.isEnabled());
    Button.click();
    // B003 belongs to the second sub-genre while the first is shown, so the search has to switch
    // the folder (0 to 1) before it can select row 0.
    EXPECT_EQ(BackSubGenreIndex, 1);
    EXPECT_EQ(pane->GetSelectedIndex(), 0);

    // a known ID whose picture is missing does nothing
    ClickSubGenre(0);
    Edit.SetText(QStringLiteral("B009"));
    Button.click();
    EXPECT_EQ(BackSubGenreIndex, 0);
    EXPECT_TRUE(Shown.isEmpty());

    // The answer is queued before the click because the message box comes up during it. Shown was
    // empty until here, so a size of 1 means exactly one message.
    Script.push_back({QStringLiteral("「Z999」は見つかりませんでした"), vcl::mrOk});
    Edit.SetText(QStringLiteral("Z999"));
    Button.click();
    EXPECT_EQ(Shown.size(), 1);

    // a folder none of whose pictures has an ID: numbered, without the search box
    ClickEntry(1);
    EXPECT_EQ(Captions(*pane), QStringList{"No.1"});
    EXPECT_FALSE(SearchBox.isVisible());
}

TEST_F(IEBackImageBrowserTest, WithoutACatalogueTheWarningShowsAndTheSelectorsStayEmpty)
{
    const auto pane = Pane(true);
    EXPECT_EQ(pane->BackGroundList(), nullptr);
    EXPECT_EQ(Entries.Items()->Count(), 0);
    EXPECT_TRUE(pane->pnlWarning->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("背景集が見つかりません。"));
    // Both calls run with a null BackGroundList and must come back without having selected
    // anything.
    pane->SelectPurpose(QStringLiteral("CD"));
    pane->SelectFile(ProgramFile(QStringLiteral("x.png")));
    EXPECT_FALSE(pane->HasSelection());
}

} // namespace
