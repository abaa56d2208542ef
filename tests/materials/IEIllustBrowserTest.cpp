// The explorer's illustration pane over a fixture catalogue: the genre list the host's list box
// gets, all illustrations genre by genre, one genre, a genre whose folder is missing.
#include "materials/MaterialFolderFixture.h"

#include "materials/FIEIllustBrowser.h"
#include "materials/FImageBrowser.h"

#include "imaging/UFileImagePack.h"

#include "controls/ULabelEx.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <QFile>
#include <QImage>

namespace {

class IEIllustBrowserTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.png;.jpg"));
        // The chosen genre is a global that outlives a pane and a test. Row 0 stands for all
        // illustrations.
        IllustGenreIndex = 0;
        // A fixed size, which the drawing test copies to its own list box so that the two images
        // can be compared.
        Genres.resize(180, 120);
    }
    // Genres 動物 (Animal: b.png, c.png and a text file), 植物 (Plant: a.bmp) and 欠品 (its
    // folder missing); the second genre's picture sorts before the first genre's.
    void MakeCatalogue() const
    {
        // The catalogue is written in code page 932, as its genre names are Japanese. Each Dir is
        // relative to the program folder.
        MakeFile(QStringLiteral("Data\\Illust\\Illust.dat"),
                 vcl::ToCp932(QStringLiteral("[1]\r\nName=動物\r\nDir=Data\\Illust\\Animal\r\n"
                                             "[2]\r\nName=植物\r\nDir=Data\\Illust\\Plant\r\n"
                                             "[3]\r\nName=欠品\r\nDir=Data\\Illust\\Gone\r\n")));
        for (const char* picture : {"Animal\\b.png", "Animal\\c.png", "Plant\\a.bmp"}) {
            // QImage::save creates no folders, so the file is made first and then overwritten with
            // a real picture.
            MakeFile(QStringLiteral("Data\\Illust\\") + QLatin1String(picture));
            QImage image(24, 16, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(vcl::ToNativePath(ProgramFile(QStringLiteral("Data\\Illust\\") + QLatin1String(picture)))));
        }
        MakeFile(QStringLiteral("Data\\Illust\\Animal\\readme.txt"), "not a picture");
    }
    std::unique_ptr<TfrmIEIllustBrowser> Pane()
    {
        auto pane = std::make_unique<TfrmIEIllustBrowser>(nullptr);
        pane->AfterConstruction();
        // Attaching the list fills it and shows the genre kept in IllustGenreIndex, so a test sets
        // that index before it calls Pane().
        pane->SetGenreList(&Genres);
        return pane;
    }
    void ClickGenre(int index)
    {
        // The handler reads the current row, so the row has to be set before the call.
        Genres.SetItemIndex(index);
        Genres.OnClick(&Genres);
    }
    static QStringList Files(const TfrmIEIllustBrowser& pane)
    {
        QStringList names;
        const vcl::TStrings* files = pane.FolderImagePack1->FileList();
        for (int i = 0; i < files->Count(); ++i)
            names << vcl::ExtractFileName(files->Strings(i));
        return names;
    }
    // Asks for the explicit hidden state because the pane itself is never shown, and isVisible()
    // would then be false either way.
    static bool WarningShown(const TfrmIEIllustBrowser& pane) { return !pane.pnlWarning->isHidden(); }

    vcl::TListBox Genres{nullptr};
};

TEST_F(IEIllustBrowserTest, TheFirstOpeningShowsAllIllustrationsGenreByGenrePicturesOnly)
{
    MakeCatalogue();
    const auto pane = Pane();
    // The three genres follow one extra row for all illustrations. An item holds the name and the
    // folder with a comma between them, so the extra row, which has no folder, ends in its comma.
    ASSERT_EQ(Genres.Items()->Count(), 4);
    EXPECT_EQ(Genres.Items()->Strings(0), QStringLiteral("すべてのイラスト,"));
    EXPECT_EQ(Genres.Items()->Strings(1), QStringLiteral("動物,Data\\Illust\\Animal"));
    EXPECT_EQ(Genres.ItemIndex(), 0);
    // genre after genre, not in name order; the text file is left out
    EXPECT_EQ(Files(*pane), (QStringList{"b.png", "c.png", "a.bmp"}));
    EXPECT_EQ(pane->Browser->ListView1->Items()->Count(), 3);
    EXPECT_FALSE(WarningShown(*pane));
    // Row 2 is the first picture of the second genre. Its path must lie in Plant, which shows that
    // rows are matched to files across the genre folders.
    pane->Browser->SetSelectedIndex(2);
    QString selected;
    pane->GetSelectedFileName(selected);
    EXPECT_EQ(selected, ProgramFile(QStringLiteral("Data\\Illust\\Plant\\a.bmp")));
}

TEST_F(IEIllustBrowserTest, AGenreShowsItsOwnPicturesAndAMissingFolderTheWarningWithoutTheOldOnes)
{
    MakeCatalogue();
    const auto pane = Pane();
    ClickGenre(2);
    // The index counts the row for all illustrations too, so 2 is the second genre, 植物.
    EXPECT_EQ(IllustGenreIndex, 2);
    EXPECT_EQ(Files(*pane), QStringList{"a.bmp"});
    ClickGenre(3);
    EXPECT_EQ(IllustGenreIndex, 3);
    EXPECT_TRUE(Files(*pane).isEmpty());
    EXPECT_EQ(pane->Browser->ListView1->Items()->Count(), 0);
    EXPECT_TRUE(WarningShown(*pane));
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("イラスト集が見つかりません。"));
    // from all illustrations straight to the missing genre: nothing of the list shown before
    ClickGenre(0);
    EXPECT_EQ(Files(*pane).size(), 3);
    ClickGenre(3);
    EXPECT_TRUE(Files(*pane).isEmpty());
    EXPECT_TRUE(WarningShown(*pane));
    ClickGenre(1);
    EXPECT_EQ(Files(*pane), (QStringList{"b.png", "c.png"}));
    EXPECT_FALSE(WarningShown(*pane));
}

TEST_F(IEIllustBrowserTest, TheGenreIsKeptForTheNextPaneAndOneBeyondTheListFallsBackToAll)
{
    MakeCatalogue();
    struct TCase {
        // Kept is the index left by an earlier pane, Shown the index expected in both the global
        // and the list box once the new pane is attached.
        int Kept;
        int Shown;
        QStringList Files;
    };
    // The list has rows 0 to 3. Index 2 is kept; 4 is one past the end and falls back to 0; -1
    // stays -1 with no row selected, yet the pane lists all illustrations just as for 0.
    const TCase cases[] = {{2, 2, {"a.bmp"}}, {4, 0, {"b.png", "c.png", "a.bmp"}}, {-1, -1, {"b.png", "c.png", "a.bmp"}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kept);
        IllustGenreIndex = c.Kept;
        const auto pane = Pane();
        EXPECT_EQ(IllustGenreIndex, c.Shown);
        EXPECT_EQ(Genres.ItemIndex(), c.Shown);
        EXPECT_EQ(Files(*pane), c.Files);
    }
}

TEST_F(IEIllustBrowserTest, WithoutACatalogueTheListIsEmptyAndTheWarningNamesTheCollection)
{
    MakeCatalogue();
    // This pane lives only for the statement. It leaves the list box filled with four items, which
    // the next pane has to clear.
    Pane()->Close();
    QFile::remove(vcl::ToNativePath(ProgramFile(QStringLiteral("Data\\Illust\\Illust.dat"))));
    const auto pane = Pane();
    // the items of the pane before are not kept
    EXPECT_EQ(Genres.Items()->Count(), 0);
    EXPECT_TRUE(WarningShown(*pane));
    // Fatal, so that the lines below are not read from a shorter text.
    ASSERT_EQ(pane->lblWarning->Lines()->Count(), 4);
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("イラスト集が見つかりません。"));
    EXPECT_TRUE(pane->lblWarning->Lines()->Strings(1).isEmpty());
    EXPECT_FALSE(pane->HasSelection());
}

TEST_F(IEIllustBrowserTest, TheListShowsTheGenreNamesOnlyAndTheClosedPaneLetsGoOfIt)
{
    MakeCatalogue();
    const auto pane = Pane();
    EXPECT_EQ(Genres.Style(), vcl::TListBoxStyle::lbOwnerDrawFixed);
    // as a list box of the names alone drawn at the same places, not of the whole items
    const auto drawn = [this](const QStringList& texts) {
        // Draws the given texts in a list box that matches the pane's in size, style and selected
        // row, so that the texts are the only thing left to differ. grab() renders the widget
        // without a window on the screen.
        vcl::TListBox list(nullptr);
        list.resize(Genres.size());
        list.SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
        for (const QString& text : texts)
            list.Items()->Add(text);
        list.SetItemIndex(0);
        list.OnDrawItem = [&list](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
            list.Canvas()->TextOut(rect.Left, rect.Top, list.Items()->Strings(index));
        };
        return list.grab().toImage();
    };
    const QImage shown = Genres.grab().toImage();
    EXPECT_EQ(shown, drawn({"すべてのイラスト", "動物", "植物", "欠品"}));
    // The counterpart to the comparison above: the whole items must give another image. Otherwise
    // two lists drawn without text would also count as equal.
    EXPECT_NE(shown, drawn({"すべてのイラスト,", "動物,Data\\Illust\\Animal", "植物,Data\\Illust\\Plant",
                            "欠品,Data\\Illust\\Gone"}));

    pane->Close();
    // The list box belongs to the host and outlives the pane, so handlers left on it would call
    // into a destroyed pane. The style is not put back.
    EXPECT_FALSE(Genres.OnDrawItem);
    EXPECT_FALSE(Genres.OnClick);
    EXPECT_EQ(Genres.Style(), vcl::TListBoxStyle::lbOwnerDrawFixed);
}

} // namespace
