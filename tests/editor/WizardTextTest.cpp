// The label wizard after the design page: the text inputs, the confirmation page and the
// document the editor gets.
#include "LabelWizardFixture.h"

#include "materials/FImageBrowser.h"
#include "materials/FWizardFinish.h"
#include "materials/FWizardPaper.h"
#include "materials/FWizardText.h"
#include "materials/UWizardTextSupport.h"

#include "albums/FAlbumData.h"
#include "albums/UAlbumInfo.h"

#include "document/draw/UDrawSite.h"
#include "document/label/UPaperSite.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOWizardText.h"

#include "imaging/UPictureEx.h"

#include "platform/graphics/Bitmap.h"

#include "controls/UBitmapButton.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScrollBox.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The text of the face's wizard text captioned Caption.
QString TextOf(TLabelData& document, int face, const QString& caption)
{
    TFaceObjects objects(document, face);
    for (TDrawObject* obj : objects.List)
        if (auto* text = dynamic_cast<TLOWizardText*>(obj); text && text->GetwizInputCaption() == caption)
            return text->Text()->Text();
    return {};
}

// The control of an input as the class expected; null when the input has another kind of control,
// so it also serves to check the kind.
template <class TControl>
TControl* InputOf(const TfrmWizardTextInput& page, int index)
{
    const TWizardTextInfo& info = page.Support().Info(index);
    return dynamic_cast<TControl*>(info.EditControl.data());
}

// An album whose track titles carry their number from 1, so a test can see which track landed
// where. With 0 it has a title and an artist but no tracks.
std::unique_ptr<TAlbumInfo> AlbumOf(int tracks)
{
    auto album = std::make_unique<TAlbumInfo>();
    album->SetTitle(QStringLiteral("盤名"));
    album->SetArtist(QStringLiteral("歌手"));
    for (int i = 1; i <= tracks; ++i)
        album->Tracks()->Add()->SetTitle(QStringLiteral("曲%1").arg(i));
    return album;
}

} // namespace

class WizardText : public LabelWizardFixture {
protected:
    // The text page after Simple.vxt was applied to face 0.
    TfrmWizardTextInput* TextPage()
    {
        TfrmWizardDesign* design = DesignPage();
        if (!design)
            return nullptr;
        // The template must be applied before Next is clicked: an undesigned face keeps the way on
        // closed.
        design->ApplyTemplate(1);
        design->btnNext->Click();
        return WaitForPage<TfrmWizardTextInput>(*Wizard);
    }
};

TEST_F(WizardText, EachCaptionIsAnInputAndLeavingAChangedInputWritesIt)
{
    TfrmWizardTextInput* page = TextPage();
    ASSERT_NE(page, nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    // The template gives four objects but three inputs; its box is not a wizard text and gets
    // none.
    ASSERT_EQ(page->Support().Count(), 3);
    EXPECT_EQ(page->Support().Info(0).Caption, QStringLiteral("曲名2")) << "the topmost text first";
    auto* title = InputOf<vcl::TEdit>(*page, 2);
    ASSERT_NE(title, nullptr) << "a one-line text is an edit";
    EXPECT_EQ(title->Text(), QStringLiteral("題名"));
    ASSERT_NE(InputOf<vcl::TMemo>(*page, 0), nullptr) << "a text of two lines is a memo";
    EXPECT_FALSE(page->lblTextNotFound->isVisibleTo(page));
    EXPECT_TRUE(Enabled(page->actAlbumInfo));
    EXPECT_TRUE(Enabled(page->actCDImport));

    // Left unchanged, nothing is written.
    document.SetModified(false);
    // The handlers are called in the order a visit to the control would cause: enter, perhaps
    // change, then leave. Without a change in between, leaving must not touch the document.
    title->OnEnter(title);
    title->OnExit(title);
    EXPECT_FALSE(document.Modified());
    title->OnEnter(title);
    title->SetText(QStringLiteral("新しい題名"));
    title->OnExit(title);
    // The document's text ends each line with CR LF, also for a one-line edit that shows none.
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("タイトル")), QStringLiteral("新しい題名\r\n"));
    // Enter in an edit commits too.
    title->SetText(QStringLiteral("改題"));
    // The handler takes the key by reference and sets it to 0 once it has dealt with it, so
    // nothing else acts on the Return.
    int key = Qt::Key_Return;
    title->OnKeyDown(title, key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("タイトル")), QStringLiteral("改題\r\n"));
}

TEST_F(WizardText, AnotherFaceHasItsOwnInputsAndTheTypedTextStaysOnItsFace)
{
    TfrmWizardTextInput* page = TextPage();
    ASSERT_NE(page, nullptr);
    TLabelData& document = *Wizard->GetLabelData();
    auto* title = InputOf<vcl::TEdit>(*page, 2);
    ASSERT_NE(title, nullptr);
    // The input is entered and changed but never left through OnExit, as when the user clicks the
    // sheet in the middle of typing.
    title->OnEnter(title);
    title->SetText(QStringLiteral("入力中"));
    page->Preview.PaperSite->SelectFace(1);
    page->Preview.PaperSite->OnFaceClick(page->Preview.PaperSite);
    EXPECT_EQ(document.CurrentLabelNo(), 1);
    // The typed text was committed to face 0 before the current face changed; written afterwards,
    // it would have gone to face 1.
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("タイトル")), QStringLiteral("入力中\r\n"));
    EXPECT_FALSE(document.FaceHasData(1));
    // Face 1 has no objects and so no inputs: the notice appears, and both album actions are
    // disabled because they have nothing to fill.
    EXPECT_EQ(page->Support().Count(), 0);
    EXPECT_TRUE(page->lblTextNotFound->isVisibleTo(page));
    EXPECT_FALSE(Enabled(page->actAlbumInfo));
    EXPECT_FALSE(Enabled(page->actCDImport));
}

TEST_F(WizardText, AnAlbumSpreadsItsTracksOverTheTrackInputs)
{
    TfrmWizardTextInput* page = TextPage();
    ASSERT_NE(page, nullptr);
    // 曲名2 is input 0, 曲名1 input 1: the tracks go by list order.
    struct TCase {
        int Tracks;
        int FirstLines;
    };
    // The tracks are divided over the two memos with the odd one going to the first: 10 gives 5
    // and 5, 11 gives 6 and 5.
    for (const TCase& test : {TCase{10, 5}, TCase{11, 6}}) {
        page->Support().FillFromAlbum(*AlbumOf(test.Tracks), *page->sbxBase);
        auto* first = InputOf<vcl::TMemo>(*page, 0);
        auto* second = InputOf<vcl::TMemo>(*page, 1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->Lines()->Count(), test.FirstLines) << test.Tracks;
        EXPECT_EQ(second->Lines()->Count(), test.Tracks - test.FirstLines) << test.Tracks;
        // The second memo goes on counting where the first stopped. arg replaces both markers, so
        // with six lines in the first memo this expects "7.曲7".
        EXPECT_EQ(second->Lines()->Strings(0), QStringLiteral("%1.曲%1").arg(test.FirstLines + 1)) << test.Tracks;
        EXPECT_EQ(InputOf<vcl::TEdit>(*page, 2)->Text(), QStringLiteral("盤名"));
    }
    // An album without tracks changes nothing, not even the title.
    InputOf<vcl::TEdit>(*page, 2)->SetText(QStringLiteral("そのまま"));
    page->Support().FillFromAlbum(*AlbumOf(0), *page->sbxBase);
    EXPECT_EQ(InputOf<vcl::TEdit>(*page, 2)->Text(), QStringLiteral("そのまま"));
}

TEST_F(WizardText, TheAlbumEditorsAlbumFillsAndWritesTheInputs)
{
    // Set before the album editor opens, so that it finds the Albums.dat stored below.
    Frame->Macro()->SetValues(QStringLiteral("UserPreferenceFolder"), File(QStringLiteral("user\\")));
    QDir().mkpath(NativeFile(QStringLiteral("user")));
    {
        // The block ends the store before the editor opens the same file.
        TAlbums store(File(QStringLiteral("user\\Albums.dat")), false);
        store.StoreAlbum(*AlbumOf(3), -1);
    }
    TfrmWizardTextInput* page = TextPage();
    ASSERT_NE(page, nullptr);
    WhenModal([](QWidget* window) {
        auto* editor = qobject_cast<TfrmAlbumData*>(window);
        ASSERT_NE(editor, nullptr);
        // Opened from the wizard, the editor is in its album-only mode; its OK hands over the
        // album without a further dialog being handled here.
        EXPECT_TRUE(editor->AlbumOnly);
        editor->btnOk->click();
    });
    page->btnAlbum->Click();
    TLabelData& document = *Wizard->GetLabelData();
    // The inputs were filled by code and never left, yet the document has the texts: taking an
    // album writes them at once. Three tracks divide into two and one.
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("タイトル")), QStringLiteral("盤名\r\n"));
    // The inputs in list order: 曲名2 (the topmost text) takes the first tracks.
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("曲名2")), QStringLiteral("1.曲1\r\n2.曲2\r\n"));
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("曲名1")), QStringLiteral("3.曲3\r\n"));
}

TEST_F(WizardText, TheConfirmationShowsTheSheetAndLeadsBackForAnotherFace)
{
    TfrmWizardTextInput* text = TextPage();
    ASSERT_NE(text, nullptr);
    text->btnNext->Click();
    auto* finish = WaitForPage<TfrmWizardFinish>(*Wizard);
    ASSERT_NE(finish, nullptr);
    // The sheet is shown as pictures, so the count follows the paper's two faces and not the
    // objects on them; the empty face has one too.
    EXPECT_EQ(finish->DrawSite1->DrawObjects().size(), 2u) << "one picture per face";
    EXPECT_TRUE(Enabled(finish->actGoNext)) << "two faces designed separately";
    // With two separately designed faces the confirmation leads back to the design page, and the
    // page fetched below is a new visit to it.
    finish->btnGoNext->Click();
    TfrmWizardDesign* design = WaitForPage<TfrmWizardDesign>(*Wizard);
    ASSERT_NE(design, nullptr);

    // Rendered, the designed face has its objects and the empty face is white.
    TLabelData& document = *Wizard->GetLabelData();
    const auto designed = RenderWizardFace(document, 0);
    const auto empty = RenderWizardFace(document, 1);
    EXPECT_EQ(designed->Width(), empty->Width());
    // Looks at every third pixel in both directions and answers whether all of them are white,
    // which is enough to find a design and much quicker than reading each pixel.
    const auto whiteShare = [](vcl::TBitmap& bitmap) {
        int white = 0;
        int all = 0;
        for (int y = 0; y < bitmap.Height(); y += 3)
            for (int x = 0; x < bitmap.Width(); x += 3, ++all)
                white += bitmap.Canvas()->Pixels(x, y) == vcl::clWhite;
        return white == all;
    };
    EXPECT_FALSE(whiteShare(*designed));
    EXPECT_TRUE(whiteShare(*empty));

    // A shared design offers no other face.
    document.SetSeparatelyDesign(false);
    design->btnNext->Click();
    text = WaitForPage<TfrmWizardTextInput>(*Wizard);
    ASSERT_NE(text, nullptr);
    text->btnNext->Click();
    finish = WaitForPage<TfrmWizardFinish>(*Wizard);
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(Enabled(finish->actGoNext));
}

TEST_F(WizardText, APreviewFaceFollowsItsFace)
{
    TfrmWizardDesign* design = DesignPage();
    ASSERT_NE(design, nullptr);
    // The object the sheet preview draws for face 0; it keeps the picture of the face and a mark
    // for being out of date.
    auto* face = dynamic_cast<TLOFaceWithPreview*>(GetFaceOnSite(design->Preview.PaperSite, 0));
    ASSERT_NE(face, nullptr);
    design->TemplateBrowser->SetSelectedIndex(1);
    design->actSingleClick->Execute();
    // grab paints the widget into a picture without a window on screen, and it is this painting
    // that brings the face's preview up to date.
    design->Preview.PaperSite->grab();
    ASSERT_NE(face->Preview(), nullptr);
    ASSERT_NE(face->Preview()->Graphic(), nullptr);
    EXPECT_FALSE(face->Preview()->Graphic()->Empty());
    // The face loses its objects: the stale preview gives way to an empty one.
    Wizard->GetLabelData()->ClearFace(0);
    // Clearing the document's face is followed by the mark, and the next painting replaces the
    // picture and takes the mark away again.
    design->Preview.MarkStale(0);
    design->Preview.PaperSite->grab();
    EXPECT_FALSE(face->Stale());
    // A preview without a graphic and one with an empty graphic both count as blank.
    EXPECT_TRUE(!face->Preview()->Graphic() || face->Preview()->Graphic()->Empty());
}

TEST_F(WizardText, FinishingGivesTheEditorTheDesignedDocument)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    // Shows that the handler ran to its last step: a failed ASSERT inside it leaves the lambda
    // alone, and the test would otherwise go on to check an undesigned document.
    bool reached = false;
    // Registered before the menu action, which does not return until the wizard has closed. The
    // whole walk through the pages therefore happens in here.
    WhenModal([&](QWidget* window) {
        auto* wizard = qobject_cast<TfrmWizardBase*>(window);
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(ChoosePaper(*wizard, DiscPaperName, false));
        auto* design = PageOf<TfrmWizardDesign>(*wizard);
        ASSERT_NE(design, nullptr);
        design->ApplyTemplate(1);
        design->btnNext->Click();
        auto* text = WaitForPage<TfrmWizardTextInput>(*wizard);
        ASSERT_NE(text, nullptr);
        // The text is set without entering or leaving the input, so it reaches the document just
        // if finishing commits what the inputs hold.
        InputOf<vcl::TEdit>(*text, 2)->SetText(QStringLiteral("完成"));
        reached = true;
        text->btnDone->Click();
    });
    main.actStartMenu->Execute();
    ASSERT_TRUE(reached);
    // The document is fetched from the main window after the wizard has closed, so the checks see
    // what the editor received.
    TLabelData& document = *main.Document();
    EXPECT_EQ(document.GetPaperInfo()->PaperName(), DiscPaperName);
    EXPECT_EQ(TextOf(document, 0, QStringLiteral("タイトル")), QStringLiteral("完成\r\n"))
        << "the finish action commits the inputs";
    // The box and the three wizard texts of simple.vxt have come across together.
    EXPECT_EQ(TFaceObjects(document, 0).List.Count(), 4);
}
