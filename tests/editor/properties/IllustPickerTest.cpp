#include "MaterialPropertyFixture.h"

#include "editor/properties/FIllust2.h"
#include "editor/properties/FOnePointBrowser.h"
#include "editor/properties/PropertyDialogServices.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser2004.h"
#include "materials/FSaveImage.h"
#include "materials/FSelectUserImage.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"

#include "platform/core/Cp932.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/UpDown.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// The swap colour of the genre イラスト: red.
constexpr vcl::TColor SwapRed = 0x0000FF;
constexpr vcl::TColor Green = 0x00FF00;

class IllustPicker : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        OnePointBrowserChoice() = {};
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.png;.jpg"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\IllustPickerTest\\UserImageHistory"));
    }
    void TearDown() override
    {
        OnePointBrowserChoice() = {};
        MaterialPropertyFixture::TearDown();
    }
    // Genres イラスト (red swap colour, a.bmp and b.bmp), マーク (no swap colour, m.bmp) and
    // 欠品 (its folder missing).
    void MakeCollection() const
    {
        MakeFile(QStringLiteral("Data\\Illust\\Illust.dat"),
                 vcl::ToCp932(QStringLiteral("[1]\r\nName=イラスト\r\nDir=Data\\Illust\\OnePoint\r\nSwapColor=$0000FF\r\n"
                                             "[2]\r\nName=マーク\r\nDir=Data\\Illust\\Mark\r\n"
                                             "[3]\r\nName=欠品\r\nDir=Data\\Illust\\Gone\r\n")));
        MakePicture(QStringLiteral("Data\\Illust\\OnePoint\\a.bmp"), 40, 40, Qt::red);
        MakePicture(QStringLiteral("Data\\Illust\\OnePoint\\b.bmp"), 40, 40, Qt::blue);
        MakePicture(QStringLiteral("Data\\Illust\\Mark\\m.bmp"), 30, 30, Qt::red);
        MakeFile(QStringLiteral("Data\\Illust\\OnePoint\\readme.txt"), "not a picture");
    }
    std::unique_ptr<TfrmOnePointBrowser> MakeBrowser() const
    {
        auto browser = std::make_unique<TfrmOnePointBrowser>(nullptr);
        browser->AfterConstruction();
        browser->Browser->SetThreaded(false);
        return browser;
    }
    static void ChooseGenre(TfrmOnePointBrowser& browser, int genre)
    {
        browser.cmbGenre->SetItemIndex(genre);
        browser.cmbGenre->OnChange(browser.cmbGenre);
    }
    static QStringList ListedNames(const TfrmOnePointBrowser& browser)
    {
        QStringList names;
        for (int i = 0; i < browser.FolderPack()->FileList()->Count(); ++i)
            names << vcl::ExtractFileName(browser.FolderPack()->FileList()->Strings(i));
        return names;
    }
    static bool OkEnabled(TfrmIllust2& picker)
    {
        picker.actOK->Update();
        return picker.actOK->Enabled();
    }
    static vcl::TColor PixelOf(TPictureEx& picture, int x, int y)
    {
        return picture.Bitmap()->Canvas()->Pixels(x, y);
    }
};

TEST_F(IllustPicker, TheCatalogueGivesTheGenresTheirFoldersAndSwapColours)
{
    MakeCollection();
    const auto browser = MakeBrowser();
    EXPECT_EQ(browser->Genres(), (QStringList{QStringLiteral("イラスト,Data\\Illust\\OnePoint"),
                                              QStringLiteral("マーク,Data\\Illust\\Mark"),
                                              QStringLiteral("欠品,Data\\Illust\\Gone")}));
    // the box shows the names only
    EXPECT_EQ(browser->cmbGenre->Text(), QStringLiteral("イラスト"));
    EXPECT_EQ(ListedNames(*browser), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.bmp")}));
    EXPECT_EQ(browser->SwapColor(), SwapRed);
    EXPECT_TRUE(browser->btnColor->Visible());
    EXPECT_FALSE(browser->pnlWarning->Visible());

    ChooseGenre(*browser, 1);
    EXPECT_EQ(ListedNames(*browser), QStringList{QStringLiteral("m.bmp")});
    EXPECT_EQ(browser->SwapColor(), vcl::clNone);
    EXPECT_FALSE(browser->btnColor->Visible());

    ChooseGenre(*browser, 2);
    EXPECT_TRUE(browser->pnlWarning->Visible());
    EXPECT_FALSE(browser->btnColor->Visible());
    EXPECT_FALSE(browser->HasSelection());
    EXPECT_TRUE(browser->lblWarning->Caption().contains(QStringLiteral("ラベルの")));
}

TEST_F(IllustPicker, TheConversionFrameShowsInTheAdvancedModeAndConvertsTheGenresFiles)
{
    MakeCollection();
    EXPECT_FALSE(MakeBrowser()->frameSaveImage->Visible());
    PropertyDialogServices().AdvancedMode = [] { return true; };
    const auto browser = MakeBrowser();
    PropertyDialogServices().AdvancedMode = nullptr;
    ASSERT_TRUE(browser->frameSaveImage->Visible());
    browser->frameSaveImage->UpDown1->SetPosition(20);
    browser->frameSaveImage->btnConvert->OnClick(browser->frameSaveImage->btnConvert);
    for (const char* name : {"a.jpg", "b.jpg", "00.html"})
        EXPECT_TRUE(QFileInfo::exists(ProgramPath(QStringLiteral("Data\\Illust\\OnePoint\\") + QLatin1String(name))))
            << name;
    vcl::TPicture converted;
    converted.LoadFromFile(ProgramFile(QStringLiteral("Data\\Illust\\OnePoint\\a.jpg")));
    EXPECT_EQ(converted.Width(), 20);
}

TEST_F(IllustPicker, WithoutCatalogueTheTwoBuiltInGenresStay)
{
    MakePicture(QStringLiteral("Data\\Illust\\Panel\\p.bmp"), 20, 20, Qt::red);
    const auto browser = MakeBrowser();
    ASSERT_EQ(browser->cmbGenre->Items()->Count(), 2);
    EXPECT_EQ(browser->cmbGenre->Items()->Strings(1), QStringLiteral("パネル"));
    // no OnePoint folder: the warning, and nothing to recolour
    EXPECT_TRUE(browser->pnlWarning->Visible());
    EXPECT_FALSE(browser->btnColor->Visible());
    ChooseGenre(*browser, 1);
    EXPECT_EQ(ListedNames(*browser), QStringList{QStringLiteral("p.bmp")});
    EXPECT_EQ(browser->SwapColor(), vcl::clNone);
}

TEST_F(IllustPicker, SwapColourReplacementKeepsEverythingElse)
{
    MakeCollection();
    const auto browser = MakeBrowser();
    TPictureEx source;
    source.Bitmap()->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    source.Bitmap()->SetSize(4, 2);
    source.Bitmap()->Canvas()->Brush()->SetColor(vcl::TColor(0xF0F0F0));
    source.Bitmap()->Canvas()->FillRect({0, 0, 4, 2});
    source.Bitmap()->Canvas()->SetPixels(1, 1, SwapRed);
    source.Bitmap()->Canvas()->SetPixels(2, 1, 0x0000FE); // near, not equal

    // the replacement starts as the genre's own colour: nothing changes
    EXPECT_EQ(OnePointBrowserChoice().ReplaceColor, SwapRed);
    TPictureEx same;
    browser->ApplySwapColor(&source, &same);
    EXPECT_EQ(PixelOf(same, 1, 1), SwapRed);

    OnePointBrowserChoice().ReplaceColor = Green;
    TPictureEx changed;
    browser->ApplySwapColor(&source, &changed);
    EXPECT_EQ(changed.Bitmap()->PixelFormat(), vcl::TPixelFormat::pf24bit);
    EXPECT_EQ(PixelOf(changed, 1, 1), Green);
    EXPECT_EQ(PixelOf(changed, 2, 1), vcl::TColor(0x0000FE));
    EXPECT_EQ(PixelOf(changed, 0, 0), vcl::TColor(0xF0F0F0));

    // a picture without the swap colour comes back as it was, as a 24-bit bitmap
    TPictureEx plain;
    plain.Bitmap()->SetPixelFormat(vcl::TPixelFormat::pf32bit);
    plain.Bitmap()->SetSize(3, 3);
    plain.Bitmap()->Canvas()->Brush()->SetColor(vcl::TColor(0x123456));
    plain.Bitmap()->Canvas()->FillRect({0, 0, 3, 3});
    TPictureEx unchanged;
    browser->ApplySwapColor(&plain, &unchanged);
    EXPECT_EQ(unchanged.Bitmap()->PixelFormat(), vcl::TPixelFormat::pf24bit);
    EXPECT_EQ(PixelOf(unchanged, 2, 2), vcl::TColor(0x123456));

    // a genre without swap colour never recolours
    ChooseGenre(*browser, 1);
    TPictureEx mark;
    browser->ApplySwapColor(&source, &mark);
    EXPECT_EQ(PixelOf(mark, 1, 1), SwapRed);
}

TEST_F(IllustPicker, AnIllustrationFromTheCollectionIsRecolouredAndKeepsItsFileAsID)
{
    MakeCollection();
    OnePointBrowserChoice().ReplaceColor = Green;
    TImageData data;
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isOnePoint};
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Notebook1->PageIndex(), TfrmIllust2::ipOnePoint);
        EXPECT_FALSE(OkEnabled(*picker));
        picker->OnePointBrowser->Browser->SetSelectedIndex(0);
        ASSERT_TRUE(OkEnabled(*picker));
        picker->actOK->Execute();
    });
    ASSERT_TRUE(SelectImageIntoData(&data, source));
    EXPECT_EQ(source.Source, TImageSource::isOnePoint);
    EXPECT_EQ(data.TransparentColor(), vcl::TColor(0xF0F0F0));
    EXPECT_EQ(data.Picture()->ImageID(), ProgramFile(QStringLiteral("Data\\Illust\\OnePoint\\a.bmp")));
    EXPECT_EQ(data.Picture()->Width(), 40);
    EXPECT_EQ(PixelOf(*data.Picture(), 20, 20), Green);
    EXPECT_EQ(PixelOf(*data.Picture(), 1, 1), vcl::TColor(0xF0F0F0));
}

TEST_F(IllustPicker, ReselectingOpensAtThePicturesGenreAndFileAndCancelKeepsIt)
{
    MakeCollection();
    TImageData data;
    TPictureEx held;
    ASSERT_TRUE(LoadPictureFromFile(nullptr, &held, ProgramFile(QStringLiteral("Data\\Illust\\Mark\\m.bmp"))));
    data.SetPicture(&held);
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isOnePoint};
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->OnePointBrowser->cmbGenre->ItemIndex(), 1);
        QString selected;
        ASSERT_TRUE(picker->OnePointBrowser->GetSelectedFileName(selected));
        EXPECT_EQ(vcl::ExtractFileName(selected), QStringLiteral("m.bmp"));
        picker->btnCancel->click();
    });
    EXPECT_FALSE(SelectImageIntoData(&data, source));
    EXPECT_EQ(data.Picture()->Width(), 30);
    EXPECT_EQ(data.TransparentColor(), vcl::clNone);

    // the next page starts on the genre last shown, with the colour last chosen
    OnePointBrowserChoice().ReplaceColor = Green;
    const auto next = MakeBrowser();
    EXPECT_EQ(next->cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(OnePointBrowserChoice().ReplaceColor, Green);
}

TEST_F(IllustPicker, EachSourceReselectsOnItsOwnTab)
{
    TfrmIllust2 picker(nullptr);
    picker.AfterConstruction();
    TPictureEx picture;
    const std::pair<TImageSource, TfrmIllust2::TPage> cases[] = {{TImageSource::isTwain, TfrmIllust2::ipTwain},
                                                                 {TImageSource::isPlugin, TfrmIllust2::ipPlugin},
                                                                 {TImageSource::isFile, TfrmIllust2::ipFile},
                                                                 {TImageSource::isOnePoint, TfrmIllust2::ipOnePoint}};
    for (const auto& [source, page] : cases) {
        EXPECT_TRUE(picker.TabbedPanel1->GetTabEnabled(page));
        picker.SetPicture(source, &picture);
        EXPECT_EQ(picker.Notebook1->PageIndex(), page);
        EXPECT_EQ(picker.TabbedPanel1->TabIndex(), page);
    }
}

TEST_F(IllustPicker, TheClipboardTabFollowsTheClipboard)
{
    TImageData data;
    data.SetTransparentColor(vcl::TColor(0x112233));
    TImageSelectSource source{TImageSelectSource::IllustMode, TImageSource::isOnePoint};
    QGuiApplication::clipboard()->clear();
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->ShowPage(TfrmIllust2::ipClipboard);
        EXPECT_FALSE(OkEnabled(*picker));
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QGuiApplication::clipboard()->setImage(image);
        Drain();
        ASSERT_TRUE(OkEnabled(*picker));
        picker->actOK->Execute();
    });
    ASSERT_TRUE(SelectImageIntoData(&data, source));
    EXPECT_EQ(source.Source, TImageSource::isFile);
    EXPECT_EQ(data.Picture()->Width(), 16);
    EXPECT_EQ(data.Picture()->Height(), 12);
    // only collection pictures set the transparent colour
    EXPECT_EQ(data.TransparentColor(), vcl::TColor(0x112233));
    QGuiApplication::clipboard()->clear();
}

TEST_F(IllustPicker, OtherModesAskTheUserImageSelector)
{
    TImageData data;
    TImageSelectSource source{0, TImageSource::isOnePoint};
    bool selector = false;
    WhenModal([&selector](QWidget* modal) {
        selector = dynamic_cast<TfrmSelectUserImage*>(modal) != nullptr;
        modal->close();
    });
    EXPECT_FALSE(SelectImageIntoData(&data, source));
    EXPECT_TRUE(selector);
    EXPECT_EQ(source.Source, TImageSource::isOnePoint);
}

} // namespace
