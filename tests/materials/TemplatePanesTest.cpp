// The explorer's template pane and the template dialog's catalogue page over a fixture
// catalogue: genres by purpose, captions by material ID, the ID search, the file views and the
// thumbnails.
#include "materials/MaterialFolderFixture.h"
#include "materials/TemplateCatalogue.h"

#include "materials/FIETemplateBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FTemplateBrowser.h"
#include "materials/TemplateThumbnail.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/UFramedSpeedButton.h"
#include "controls/ULabelEx.h"
#include "controls/UPanelEx.h"

#include "support/ScriptedMessageBoxes.h"

#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <QDir>

namespace {

// Plays the host of the explorer's pane, which has no genre list or search controls of its own and
// is handed them from outside. The dialog's page carries its own, so tests that cover both build
// it separately.
class TemplatePanesTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        // Message boxes are answered from Script in order and noted in Shown, so no test waits for
        // a user. A Script that is empty at the end means that each expected box came up.
        Frame->OnMessageBox = ScriptedMessageBoxes(Shown, Script);
        // Both indices are globals that outlive the panes: the pane keeps its genre in
        // TemplateGenreIndex, the page in LastGroupIndex. A value left by another test would
        // change which genre is shown first.
        TemplateGenreIndex = 0;
        LastGroupIndex = 0;
        Host.resize(200, 100);
        // The button and the edit share Host as their parent, so that its visibility tells whether
        // the pane offers the ID search.
        SearchButton.setParent(&Host);
        SearchEdit.setParent(&Host);
    }
    // A pane over the host's genre list and search controls, fitting a face.
    std::unique_ptr<TfrmIETemplateBrowser> Pane(const TFaceInfo& face)
    {
        // The face is set last: it decides which genres are listed and whether the search is
        // offered, so the controls that show this have to be connected already.
        auto pane = std::make_unique<TfrmIETemplateBrowser>(nullptr);
        pane->AfterConstruction();
        pane->SetIDSearchControls(&SearchButton, &SearchEdit);
        pane->SetGenreList(&Genres);
        pane->SetFaceInfo(face);
        return pane;
    }
    // The default size is square and fits the faces in Disc and the first face of c.vxt. Tests of
    // the landscape cover pass 1300 x 1000.
    static std::unique_ptr<TFaceInfo> Face(const QString& purpose, int width = 1200, int height = 1200)
    {
        auto face = std::make_unique<TFaceInfo>();
        face->FacePurpose = purpose;
        face->FaceRect = {100, 100, 100 + width, 100 + height};
        return face;
    }
    static QStringList Captions(TfrmImageBrowser& browser)
    {
        QStringList captions;
        for (int i = 0; i < browser.ListView1->Items()->Count(); ++i)
            captions << browser.ListView1->Items()->Item(i)->Caption();
        return captions;
    }
    static QStringList Lines(const vcl::TStrings& lines)
    {
        QStringList text;
        for (int i = 0; i < lines.Count(); ++i)
            text << lines.Strings(i);
        return text;
    }
    // Calls the handlers directly, OnChange first because it enables the button once the text is a
    // complete ID. A failed ASSERT leaves only this helper: the click is skipped, but the calling
    // test goes on.
    void Search(const QString& id)
    {
        SearchEdit.SetText(id);
        SearchEdit.OnChange(&SearchEdit);
        ASSERT_TRUE(SearchButton.isEnabled());
        SearchButton.OnClick(&SearchButton);
    }

    // Members are destroyed in reverse order, so the button and the edit go before Host, and Host
    // before Window. Each child has then left its parent before the parent would delete it, which
    // matters because none of them was made with new.
    QWidget Window;
    QWidget Host{&Window};
    vcl::TListBox Genres{nullptr};
    vcl::TBitBtn SearchButton{nullptr};
    vcl::TEdit SearchEdit{nullptr};
    QStringList Shown;
    TMessageScript Script;
};

TEST_F(TemplatePanesTest, WithoutACatalogueBothShowTheDiscWarningAndIgnoreTheFace)
{
    // No catalogue is written in this test, so the face has nothing to choose from and the genre
    // list stays empty.
    const auto pane = Pane(*Face(QStringLiteral("CD")));
    EXPECT_FALSE(pane->pnlWarning->isHidden());
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("テンプレート集が見つかりません。"));
    // the empty line before the application's name stays
    ASSERT_EQ(pane->lblWarning->Lines()->Count(), 4);
    EXPECT_TRUE(pane->lblWarning->Lines()->Strings(1).isEmpty());
    EXPECT_EQ(Genres.Items()->Count(), 0);

    TfrmTemplateBrowser page(nullptr);
    page.AfterConstruction();
    page.SetFaceInfo(*Face(QStringLiteral("CD")));
    EXPECT_FALSE(page.pnlWarning->isHidden());
    EXPECT_EQ(page.lblWarning->Lines()->Strings(0), QStringLiteral("テンプレート集が見つかりません。"));
    EXPECT_FALSE(page.cmbGenre->isEnabled());
}

TEST_F(TemplatePanesTest, APurposeWithoutGenresDisablesTheListAndSaysSo)
{
    WriteTemplateCatalogue(Folder.path());
    // The catalogue is there but has no FD section, so the warning differs from the one for a
    // missing catalogue. The section [*] does not stand in for a purpose that has none.
    const QStringList nothing{QStringLiteral("現在のラベルに適合する"), QStringLiteral("テンプレートはありません")};
    const auto pane = Pane(*Face(QStringLiteral("FD")));
    EXPECT_FALSE(Genres.isEnabled());
    EXPECT_EQ(pane->Templates().GetCount(), 0);
    EXPECT_FALSE(pane->pnlWarning->isHidden());
    EXPECT_EQ(Lines(*pane->lblWarning->Lines()), nothing);

    TfrmTemplateBrowser page(nullptr);
    page.AfterConstruction();
    page.SetFaceInfo(*Face(QStringLiteral("FD")));
    EXPECT_FALSE(page.cmbGenre->isEnabled());
    EXPECT_FALSE(page.pnlWarning->isHidden());
    EXPECT_EQ(Lines(*page.lblWarning->Lines()), nothing);
}

TEST_F(TemplatePanesTest, TheGenreShownIsKeptAndOneBeyondTheNewPurposesFallsBackToTheFirst)
{
    WriteTemplateCatalogue(Folder.path());
    {
        const auto pane = Pane(*Face(QStringLiteral("CD")));
        EXPECT_EQ(Lines(*Genres.Items()), (QStringList{"ディスク", "シンプル", "空"}));
        EXPECT_EQ(TemplateEntries(pane->Templates()), (QStringList{"a.vxt 0,0", "a.vxt 0,1", "b.vxt 0,0"}));
        // Setting the index does not replace the click here, so the handler is called by hand. It
        // takes the chosen row, stores it in TemplateGenreIndex and lists that genre again.
        Genres.SetItemIndex(2);
        Genres.OnClick(&Genres);
        // a genre whose folder is missing: the warning over the empty browser
        EXPECT_EQ(TemplateGenreIndex, 2);
        EXPECT_EQ(pane->Templates().GetCount(), 0);
        EXPECT_FALSE(pane->pnlWarning->isHidden());
    }
    // a purpose of one genre
    const auto cover = Pane(*Face(QStringLiteral("CDCover"), 1300, 1000));
    // The first pane is gone but left the index at 2. CDCover has a single genre, so 2 is out of
    // range, and both the global and the list's own index return to 0.
    EXPECT_EQ(TemplateGenreIndex, 0);
    EXPECT_EQ(Genres.ItemIndex(), 0);
    EXPECT_EQ(TemplateEntries(cover->Templates()), (QStringList{"d.vxt 0,0"}));
    EXPECT_TRUE(cover->pnlWarning->isHidden());

    TfrmTemplateBrowser page(nullptr);
    page.AfterConstruction();
    // The page reads this global when it gets its face, so it is set beforehand. Genre 1 is
    // Simple, where c.vxt's square face 0 fits and its 1300 x 1000 face 1 does not.
    LastGroupIndex = 1;
    page.SetFaceInfo(*Face(QStringLiteral("CD")));
    EXPECT_EQ(page.cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(TemplateEntries(page.Templates()), (QStringList{"c.vxt 0,0"}));
    // The same page now gets a purpose with one genre. Index 1 is out of range for it, and the
    // fallback to 0 is written back to LastGroupIndex.
    page.SetFaceInfo(*Face(QStringLiteral("CDCover"), 1300, 1000));
    EXPECT_EQ(page.cmbGenre->ItemIndex(), 0);
    EXPECT_EQ(LastGroupIndex, 0);
    EXPECT_EQ(TemplateEntries(page.Templates()), (QStringList{"d.vxt 0,0"}));
}

TEST_F(TemplatePanesTest, CaptionsAreTheMaterialIDsWhenAnyIsKnownElseNumbers)
{
    struct TCase {
        const char* Name;
        bool WithIDs;
        int Genre;
        QStringList Captions;
        bool SearchShown;
    };
    // In genre 0 the two faces of a.vxt have IDs and b.vxt has none. One known ID is enough to
    // switch all captions to IDs, which leaves b.vxt's empty. In genre 1 the ID T005 belongs to
    // c.vxt's landscape face, which is not listed, so the listed face gets a number and the search
    // is hidden.
    const TCase cases[] = {
        {"an ID and none", true, 0, {"T001", "T002", ""}, true},
        {"IDs of other faces only", true, 1, {"No.1"}, false},
        {"no ID list", false, 0, {"No.1", "No.2", "No.3"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The data of the previous case is removed first. Otherwise its Template.ids would still
        // be there for the case that is written without an ID list.
        QDir(Folder.filePath(QStringLiteral("Data"))).removeRecursively();
        WriteTemplateCatalogue(Folder.path(), c.WithIDs);
        TemplateGenreIndex = c.Genre;
        const auto pane = Pane(*Face(QStringLiteral("CD")));
        EXPECT_EQ(Captions(*pane->Browser), c.Captions);
        // the host's box holding the search edit
        EXPECT_EQ(!Host.isHidden(), c.SearchShown);

        LastGroupIndex = c.Genre;
        TfrmTemplateBrowser page(nullptr);
        page.AfterConstruction();
        page.SetFaceInfo(*Face(QStringLiteral("CD")));
        EXPECT_EQ(Captions(*page.Browser), c.Captions);
        EXPECT_EQ(!page.pnlImageID->isHidden(), c.SearchShown);
    }
}

TEST_F(TemplatePanesTest, TheIDSearchSelectsReportsOrIgnores)
{
    WriteTemplateCatalogue(Folder.path());
    // Starts in genre 1 so that finding T002, which lies in genre 0, shows that the search also
    // changes the genre.
    TemplateGenreIndex = 1;
    const auto pane = Pane(*Face(QStringLiteral("CD")));
    // One character short of the catalogue's IDs, this text leaves the button disabled.
    SearchEdit.SetText(QStringLiteral("T00"));
    SearchEdit.OnChange(&SearchEdit);
    EXPECT_FALSE(SearchButton.isEnabled());

    // found: its genre is shown with the face selected
    Search(QStringLiteral("T002"));
    EXPECT_EQ(Genres.ItemIndex(), 0);
    EXPECT_EQ(TemplateGenreIndex, 0);
    ASSERT_NE(pane->GetSelectedTemplateInfo(), nullptr);
    EXPECT_EQ(vcl::ExtractFileName(pane->GetSelectedTemplateInfo()->FileName), QStringLiteral("a.vxt"));
    EXPECT_EQ(pane->GetSelectedTemplateInfo()->FaceNo, 1);
    QString fileName;
    pane->GetSelectedFileName(fileName);
    EXPECT_TRUE(fileName.endsWith(QStringLiteral("\\Disc\\a.vxt"))) << fileName.toStdString();

    // T404 is in no list, while T005 is known but belongs to c.vxt's landscape face, which does
    // not fit the square one. The searches below have to run in the order of these answers.
    Script = {{QStringLiteral("「T404」は見つかりませんでした"), vcl::mrOk},
              {QStringLiteral("「T005」のテンプレートは現在のラベルに適合しません"), vcl::mrOk}};
    Search(QStringLiteral("T404"));
    Search(QStringLiteral("T005"));
    // a template whose file is gone: nothing
    Search(QStringLiteral("T009"));
    // T009 has an ID entry but no file, and its search adds no third message.
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Script.empty());

    // the page does the same through its own controls
    TfrmTemplateBrowser page(nullptr);
    page.AfterConstruction();
    page.SetFaceInfo(*Face(QStringLiteral("CD")));
    Script = {{QStringLiteral("「T005」のテンプレートは現在のラベルに適合しません"), vcl::mrOk}};
    page.edtImageID->SetText(QStringLiteral("T005"));
    page.edtImageID->OnChange(page.edtImageID);
    ASSERT_TRUE(page.btnImageID->isEnabled());
    page.btnImageID->OnClick(page.btnImageID);
    EXPECT_TRUE(Script.empty());
    // OnChange is not called this time: the button is still enabled from T005, and the click reads
    // the edit's current text.
    page.edtImageID->SetText(QStringLiteral("T001"));
    page.btnImageID->OnClick(page.btnImageID);
    ASSERT_TRUE(page.HasSelection());
    EXPECT_EQ(page.GetSelected()->FaceNo, 0);
}

TEST_F(TemplatePanesTest, TheFileViewsListEachFileOnceTheThumbnailViewsEachFace)
{
    WriteTemplateCatalogue(Folder.path());
    const auto pane = Pane(*Face(QStringLiteral("CD")));
    // Styles 0 and 1 show thumbnails and list the fitting faces. Styles 2 to 5 list files without
    // looking for a fitting face, so a.vxt appears once and empty.vxt, which has no face to offer,
    // appears as well.
    for (uint8_t style = 0; style < 6; ++style) {
        pane->SetViewStyle(style);
        EXPECT_EQ(pane->GetViewStyle(), style);
        const QStringList expected = style < 2 ? QStringList{"a.vxt 0,0", "a.vxt 0,1", "b.vxt 0,0"}
                                               : QStringList{"a.vxt 0,0", "b.vxt 0,0", "empty.vxt 0,0"};
        EXPECT_EQ(TemplateEntries(pane->Templates()), expected) << int(style);
    }
}

TEST_F(TemplatePanesTest, AWholeFileIsAWhiteSquareAFaceItsPreviewOrThePlaceholder)
{
    WriteTemplateCatalogue(Folder.path());
    // The purpose "*" selects the catalogue's [*] section, whose only group is the Disc folder. No
    // face of empty.vxt can be listed, so under this purpose the file becomes a whole-file entry,
    // at index 3.
    const auto pane = Pane(*Face(QStringLiteral("*")));
    ASSERT_EQ(TemplateEntries(pane->Templates()), (QStringList{"a.vxt 0,0", "a.vxt 0,1", "b.vxt 0,0", "empty.vxt 0,0 whole"}));
    TPictureEx white;
    // The image pack's handler is called directly for item 3, the whole-file entry. It has no
    // single face to preview and gets a plain 100 x 100 picture, sampled at its centre.
    pane->CustomImagePack1->OnGetImage(pane->CustomImagePack1, &white, 3);
    ASSERT_NE(white.Bitmap(), nullptr);
    EXPECT_EQ(white.Width(), 100);
    EXPECT_EQ(white.Height(), 100);
    EXPECT_EQ(white.Bitmap()->Image().pixelColor(50, 50), QColor(Qt::white));

    // a face: its stored preview; without one (no such sheet stored) the placeholder
    TPictureEx face;
    pane->CustomImagePack1->OnGetImage(pane->CustomImagePack1, &face, 0);
    ASSERT_NE(face.Graphic(), nullptr);
    EXPECT_FALSE(face.Graphic()->Empty());
    const QImage mark = PlaceholderMark(*pane->MatrixImagePack1);
    ASSERT_FALSE(mark.isNull());
    // The width is what tells a real preview from the placeholder, which would also be a picture
    // that is not empty.
    EXPECT_NE(face.Width(), mark.width());
    TPictureEx none;
    // a.vxt has sheet 0 only, so asking for sheet 5 finds no preview and the passed mark is used
    // instead.
    GetTemplateThumbnail({pane->Templates().GetItem(0)->FileName, 5, 0}, mark, none);
    ASSERT_NE(none.Bitmap(), nullptr);
    // Both pictures are brought to one pixel format, so that only what they show is compared and
    // not how each is stored.
    EXPECT_EQ(none.Bitmap()->Image().convertToFormat(QImage::Format_RGB32), mark.convertToFormat(QImage::Format_RGB32));
}

TEST_F(TemplatePanesTest, ThePageSelectsItsInitialEntryAtTheFirstShow)
{
    WriteTemplateCatalogue(Folder.path());
    // The entry lies in genre 1 while the page would open on genre 0, so selecting it has to
    // change the genre as well.
    const TTemplateInfo wanted{vcl::FromNativePath(Folder.filePath(QStringLiteral("Data/Template/Simple/c.vxt"))), 0, 0};
    TfrmTemplateBrowser page(nullptr);
    page.AfterConstruction();
    page.SetFaceInfo(*Face(QStringLiteral("CD")));
    page.SetInitialSelection(&wanted);
    // Naming the initial entry selects nothing yet. The genre and the selection change only when
    // the page is shown.
    EXPECT_FALSE(page.HasSelection());
    page.show();
    EXPECT_EQ(page.cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(LastGroupIndex, 1);
    ASSERT_TRUE(page.HasSelection());
    EXPECT_EQ(vcl::ExtractFileName(page.GetSelected()->FileName), QStringLiteral("c.vxt"));
    // a face that does not fit is not found
    EXPECT_FALSE(page.SelectTemplate({wanted.FileName, 0, 1}));
}

} // namespace
