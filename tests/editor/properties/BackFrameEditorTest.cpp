#include "PicturePageFixture.h"

#include "editor/properties/ColorGridPlacement.h"
#include "editor/properties/FBackFrameEditor.h"

#include "materials/FImageBrowser.h"

#include "controls/FColorGrid.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/USupportUtil.h"
#include "imaging/UFileImagePack.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString Catalogue = QStringLiteral("[帯]\nFolder=Data\\BackGrnd\\Band\nFile1=b1l.bmp,b1f.bmp,b1s.bmp\n"
                                         "File2=b2l.bmp,b2f.bmp\n[角]\nFolder=Data\\BackGrnd\\Corner\n"
                                         "File1=c1l.bmp,c1f.bmp,c1s.bmp\nFile2=c2l.bmp,c2f.bmp,c2s.bmp\n");

class BackFrameEditor : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        BackFrameEditorValues() = {};
        Image = std::make_unique<TLOBackImage2004>(nullptr);
    }
    void TearDown() override
    {
        delete Page;
        BackFrameEditorValues() = {};
        PicturePageFixture::TearDown();
    }
    void MakeMaterial()
    {
        MakeTextFile(QStringLiteral("Data\\BackGrnd\\BackFram.dat"), Catalogue);
        for (const char* name : {"b1l", "b1f", "b1s", "b2l", "b2f"})
            MakeBitmapFile(QStringLiteral("Data\\BackGrnd\\Band\\%1.bmp").arg(QLatin1String(name)), 40, 40, vcl::clGray);
        for (const char* name : {"c1l", "c1f", "c1s", "c2l", "c2f", "c2s"})
            MakeBitmapFile(QStringLiteral("Data\\BackGrnd\\Corner\\%1.bmp").arg(QLatin1String(name)), 40, 40, vcl::clGray);
    }
    TfrmBackFrameEditor* MakePage()
    {
        Page = new TfrmBackFrameEditor(nullptr);
        Page->AfterConstruction();
        Page->Browser->SetThreaded(false);
        Page->OnChange = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, Page);
            ++Changes;
        };
        PagePanel->EmbedForm(Page);
        return Page;
    }
    void Pick(int index)
    {
        Page->Browser->SetSelectedIndex(index);
        Page->actFrameClick->Execute();
    }
    QString BlendFile() const { return Image->BlendPicture()->ImageID(); }

    std::unique_ptr<TLOBackImage2004> Image;
    TfrmBackFrameEditor* Page = nullptr;
    int Changes = 0;
};

TEST_F(BackFrameEditor, ABackgroundWithoutFrameOpensBlackAtHalf)
{
    MakeMaterial();
    Image->BlendColor()->SetColor(vcl::clRed);
    Image->SetBlendRatio(80);
    MakePage()->SetBackImage(Image.get());
    EXPECT_EQ(Image->BlendColor()->Color(), vcl::clBlack);
    EXPECT_EQ(Image->BlendRatio(), 50);
    EXPECT_EQ(Page->tbRatio->Position(), 50);
    EXPECT_EQ(Page->seRatio->Value(), 50);
    EXPECT_EQ(Page->Browser->GetSelectedIndex(), -1);
    EXPECT_FALSE(Page->btnClear->isEnabled());
    EXPECT_FALSE(Page->cbSoft->isEnabled());
    EXPECT_TRUE(Page->cmbGenre->isEnabled());
    EXPECT_EQ(Page->cmbGenre->Items()->Count(), 2);
    EXPECT_EQ(Page->ImagePack->FileList()->Count(), 2);
    EXPECT_FALSE(Page->pnlWarning->isVisibleTo(Page));
    EXPECT_EQ(Changes, 0);
}

TEST_F(BackFrameEditor, PicksTheFrameOrItsSoftVariantAndClearsIt)
{
    MakeMaterial();
    MakePage()->SetBackImage(Image.get());
    Pick(0);
    EXPECT_TRUE(BlendFile().endsWith(QLatin1String("\\Band\\b1f.bmp"))) << BlendFile().toStdString();
    EXPECT_TRUE(Page->btnClear->isEnabled());
    EXPECT_TRUE(Page->cbSoft->isEnabled());
    Page->cbSoft->SetChecked(true);
    EXPECT_TRUE(BlendFile().endsWith(QLatin1String("b1s.bmp")));
    Pick(1); // no soft variant: the frame picture
    EXPECT_TRUE(BlendFile().endsWith(QLatin1String("b2f.bmp")));
    Page->cbSoft->SetChecked(false);
    Pick(0);
    EXPECT_TRUE(BlendFile().endsWith(QLatin1String("b1f.bmp")));
    Page->btnClear->OnClick(Page->btnClear);
    EXPECT_TRUE(IsPictureEmpty(Image->BlendPicture()));
    EXPECT_FALSE(Page->btnClear->isEnabled());
    EXPECT_FALSE(Page->cbSoft->isEnabled());
    EXPECT_EQ(Changes, 6);
}

TEST_F(BackFrameEditor, ASoftFrameReopensInItsGenreWithSoftChecked)
{
    MakeMaterial();
    TPictureEx picture;
    ASSERT_TRUE(LoadPictureFromFile(nullptr, &picture, ProgramFile(QStringLiteral("Data\\BackGrnd\\Corner\\c2s.bmp"))));
    Image->SetBlendPicture(&picture);
    Image->SetBlendRatio(30);
    MakePage()->SetBackImage(Image.get());
    EXPECT_EQ(BackFrameEditorValues().Genre, 1);
    EXPECT_EQ(Page->cmbGenre->ItemIndex(), 1);
    EXPECT_TRUE(Page->cbSoft->Checked());
    EXPECT_EQ(Page->Browser->GetSelectedIndex(), 1);
    EXPECT_TRUE(Page->btnClear->isEnabled());
    EXPECT_EQ(Image->BlendRatio(), 30);
    EXPECT_EQ(Changes, 0); // showing it changes nothing
    // unchecking reloads the plain frame
    Page->cbSoft->SetChecked(false);
    EXPECT_TRUE(BlendFile().endsWith(QLatin1String("c2f.bmp")));
}

TEST_F(BackFrameEditor, RatioAndColourWriteTheBlend)
{
    MakeMaterial();
    MakePage()->SetBackImage(Image.get());
    Page->seRatio->SetValue(70);
    EXPECT_EQ(Image->BlendRatio(), 70);
    EXPECT_EQ(Page->tbRatio->Position(), 70);
    Page->tbRatio->SetPosition(20);
    EXPECT_EQ(Image->BlendRatio(), 20);
    EXPECT_EQ(Page->seRatio->Value(), 20);
    EXPECT_EQ(Changes, 2);
    Page->btnColor->OnClick(Page->btnColor);
    ASSERT_NE(Page->ColorGrid, nullptr);
    EXPECT_TRUE(Page->btnColor->Down());
    Page->ColorGrid->SetColor(vcl::clNavy);
    Page->ColorGrid->OnSelect(Page->ColorGrid);
    EXPECT_EQ(Image->BlendColor()->Color(), vcl::clNavy);
    EXPECT_FALSE(Page->btnColor->Down());
    EXPECT_EQ(Changes, 3);
}

TEST_F(BackFrameEditor, MissingMaterialWarnsAndLeavesTheGenresDisabled)
{
    MakePage()->SetBackImage(Image.get());
    EXPECT_EQ(Page->Catalogue(), nullptr);
    EXPECT_TRUE(Page->pnlWarning->isVisibleTo(Page));
    EXPECT_FALSE(Page->cmbGenre->isEnabled());
    EXPECT_FALSE(Page->lblGenre->isEnabled());
    EXPECT_TRUE(Page->lblWarning->Caption().startsWith(QStringLiteral("フレームデータが見つかりません。")));
    delete Page;
    Page = nullptr;
    // a catalogue whose folder is missing warns as well
    MakeTextFile(QStringLiteral("Data\\BackGrnd\\BackFram.dat"), Catalogue);
    MakePage();
    EXPECT_TRUE(Page->cmbGenre->isEnabled());
    EXPECT_TRUE(Page->pnlWarning->isVisibleTo(Page));
}

TEST_F(BackFrameEditor, ColourGridsStayInsideTheScreenAtEveryEdge)
{
    const QRect screen(0, 0, 800, 600);
    const QSize grid(160, 120);
    struct {
        QPoint At, Expected;
    } const cases[] = {
        {{100, 100}, {100, 100}}, {{-30, 100}, {0, 100}},   {{100, -5}, {100, 0}},   {{700, 100}, {640, 100}},
        {{100, 550}, {100, 480}}, {{790, 590}, {640, 480}}, {{-10, 590}, {0, 480}}, {{790, -10}, {640, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptInside(screen, c.At, grid), c.Expected) << c.At.x() << "," << c.At.y();
    // on a screen whose available area does not start at 0
    EXPECT_EQ(KeptInside(QRect(100, 50, 800, 600), {0, 640}, grid), QPoint(100, 530));

    // the page's grid opens below its button, inside the button's screen
    MakeMaterial();
    MakePage()->SetBackImage(Image.get());
    const QRect available = Page->btnColor->screen()->availableGeometry();
    for (const QPoint corner : {available.topLeft(), available.bottomRight() - QPoint(40, 40)}) {
        Host->move(corner - Page->btnColor->mapTo(Host.get(), QPoint(0, 0)));
        Drain();
        Page->btnColor->OnClick(Page->btnColor);
        const QRect placed(Page->ColorGrid->pos(), Page->ColorGrid->size());
        EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y();
        Page->ColorGrid->OnCancel(Page->ColorGrid);
    }
}

} // namespace
