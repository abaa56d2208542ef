#include "MaterialPropertyFixture.h"

#include "editor/properties/FSelectArrangedImage.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser2004.h"

#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Notebook.h"

namespace {

class SelectArrangedImage : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\ArrangedImageTest\\UserImageHistory"));
        for (int i = 0; i < 10; ++i)
            MakePicture(QStringLiteral("pics\\p%1.bmp").arg(i), 40 + i, 30, Qt::blue);
        Dialog = std::make_unique<TfrmSelectArrangedImage>(nullptr);
        Dialog->AfterConstruction();
        Prompts.clear();
        // a face of 60 x 60 mm
        Source.SetBaseWidth(600);
        Source.SetBaseHeight(600);
        Dialog->SetSourceObject(&Source);
        Dialog->FileBrowser->ShowFolderOfFile(ProgramFile(QStringLiteral("pics\\p0.bmp")));
        Dialog->show();
        Drain();
    }
    void TearDown() override
    {
        Dialog.reset();
        MaterialPropertyFixture::TearDown();
    }
    void SelectFiles(int count) const
    {
        for (int i = 0; i < Dialog->FileBrowser->GetItemCount(); ++i)
            Dialog->FileBrowser->GetItem(i)->SetSelected(i < count);
    }
    void ChooseStyle(int index) const
    {
        Dialog->lbStyle->SetItemIndex(index);
        Dialog->lbStyle->OnClick(Dialog->lbStyle);
    }
    static bool Enabled(vcl::TAction* action)
    {
        action->Update();
        return action->Enabled();
    }
    bool Built() const
    {
        const TPictureEx* picture = Dialog->WorkingCopy()->ImageData()->Picture();
        return picture->Graphic() && !picture->Graphic()->Empty();
    }
    static std::unique_ptr<TPictureEx> Picture(int width, int height)
    {
        auto picture = std::make_unique<TPictureEx>();
        picture->Bitmap()->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        picture->Bitmap()->SetSize(width, height);
        return picture;
    }

    TLOArrangedImage Source{nullptr};
    std::unique_ptr<TfrmSelectArrangedImage> Dialog;
};

} // namespace

TEST_F(SelectArrangedImage, TheStylesAndTheirOptionPages)
{
    ASSERT_EQ(Dialog->lbStyle->Count(), TfrmSelectArrangedImage::BuiltInCount);
    EXPECT_EQ(Dialog->lbStyle->Items()->Strings(2), QStringLiteral("ドーナッツ"));
    struct TCase {
        int Index;
        TArrangeStyle Style;
        int Min;
        int Max;
    };
    for (const TCase& c : {TCase{0, TArrangeStyle::asCirCircum, 3, 16}, TCase{2, TArrangeStyle::asCirDoughnut, 8, 15},
                           TCase{3, TArrangeStyle::asCirCircle, 3, 6}, TCase{5, TArrangeStyle::asRectRandom, 3, 32}}) {
        const TArrangeStyleInfo info = Dialog->StyleOf(c.Index);
        EXPECT_EQ(info.Style, c.Style) << c.Index;
        EXPECT_EQ(info.Min, c.Min) << c.Index;
        EXPECT_EQ(info.Max, c.Max) << c.Index;
        ChooseStyle(c.Index);
        EXPECT_EQ(Dialog->nbOption->PageIndex(), c.Index);
    }
}

TEST_F(SelectArrangedImage, MakeIsEnabledFromThreeFilesAndOKOnceSomethingIsBuilt)
{
    SelectFiles(2);
    EXPECT_FALSE(Enabled(Dialog->actMake));
    EXPECT_FALSE(Enabled(Dialog->actOK));
    SelectFiles(4);
    ASSERT_TRUE(Enabled(Dialog->actMake));
    ChooseStyle(4);
    Dialog->actMake->Execute();
    ASSERT_TRUE(Built());
    EXPECT_EQ(Dialog->WorkingCopy()->ArrangeStyle(), TArrangeStyle::asRectTile);
    ASSERT_TRUE(Enabled(Dialog->actOK));
    EXPECT_EQ(Source.ArrangeStyle(), TArrangeStyle::asNone);

    // OK hands the result to the source object
    Dialog->actOK->Execute();
    EXPECT_EQ(Dialog->ModalResult(), vcl::mrOk);
    EXPECT_EQ(Source.ArrangeStyle(), TArrangeStyle::asRectTile);
    EXPECT_FALSE(Source.ImageData()->Picture()->Graphic()->Empty());
}

TEST_F(SelectArrangedImage, CountsOutsideTheStylesLimitsAreReported)
{
    ChooseStyle(2);
    SelectFiles(5);
    ExpectMessage(QStringLiteral("8～15枚の画像を選択してください"));
    Dialog->Make();
    EXPECT_FALSE(Built());

    ChooseStyle(3);
    SelectFiles(10);
    const QString tooMany = QStringLiteral("このレイアウトで指定できる画像の最大枚数は3～6枚です。\r\n"
                                           "最大枚数を越えた画像は含まれません。よろしいですか？");
    ExpectMessage(tooMany, vcl::mrCancel);
    Dialog->Make();
    EXPECT_FALSE(Built());
    ExpectMessage(tooMany, vcl::mrOk);
    Dialog->Make();
    EXPECT_TRUE(Built());
    EXPECT_EQ(Dialog->WorkingCopy()->ArrangeStyle(), TArrangeStyle::asCirCircle);
    EXPECT_TRUE(Dialog->WorkingCopy()->Transform());
}

TEST_F(SelectArrangedImage, NormalisingTurnsTheInverseAspectAndCropsTheRest)
{
    struct TCase {
        int W, H;
        std::vector<std::pair<int, int>> Sizes;
        int Width, Height;  // every picture afterwards
    };
    // 400:300 - a 300 x 400 picture is turned, a 600 x 300 one cropped to 400 x 300; all then
    // take the narrowest size. A square target turns square pictures.
    for (const TCase& c : {TCase{400, 300, {{400, 300}, {300, 400}, {600, 300}}, 400, 300},
                           TCase{400, 300, {{300, 600}, {200, 500}}, 200, 150},
                           TCase{1, 1, {{50, 50}, {80, 40}}, 40, 40}}) {
        std::vector<std::unique_ptr<TPictureEx>> owned;
        TArrangePictures pictures;
        for (const auto& [width, height] : c.Sizes) {
            owned.push_back(Picture(width, height));
            pictures.push_back(owned.back().get());
        }
        NormalizeArrangedPictures(pictures, c.W, c.H, 1000, 1000);
        for (const vcl::TPicture* picture : pictures) {
            EXPECT_EQ(picture->Width(), c.Width) << c.W << ":" << c.H;
            EXPECT_EQ(picture->Height(), c.Height) << c.W << ":" << c.H;
        }
    }
    // the square of the arranged image bounds the size
    std::vector<std::unique_ptr<TPictureEx>> owned;
    owned.push_back(Picture(400, 300));
    TArrangePictures pictures{owned.back().get()};
    NormalizeArrangedPictures(pictures, 4, 3, 200, 200);
    EXPECT_EQ(pictures.front()->Width(), 200);
    EXPECT_EQ(pictures.front()->Height(), 150);
}
