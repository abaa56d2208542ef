// The transparent-colour page: which pictures may have a transparent colour, the box and
// the swatch, and picking a colour with the eyedropper.

#include "PicturePageFixture.h"

#include "editor/properties/FTransparentEditor.h"

#include "support/MetafileRecords.h"

#include "controls/UImagePanel.h"
#include "imaging/UImageData.h"
#include "platform/core/MemoryStream.h"
#include "platform/metafile/Metafile.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Shape.h"

#include <QMouseEvent>

namespace {

class TransparentPage : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        Page = new TfrmTransparentEditor(nullptr);
        Page->AfterConstruction();
        PagePanel->EmbedForm(Page);
        Page->SetImageData(&Data);
    }
    void TearDown() override
    {
        PagePanel->EmbedForm(nullptr);
        delete Page;
        PicturePageFixture::TearDown();
    }
    // A picture of Width x Height whose left half is red and right half blue, with a
    // green bottom-right pixel.
    static std::unique_ptr<TPictureEx> Halves(int width, int height)
    {
        const auto bitmap = Filled(width, height, vcl::clRed);
        PaintPixels(*bitmap, width, height, [width, height](int x, int y) {
            if (x == width - 1 && y == height - 1)
                return vcl::clLime;
            return x < width / 2 ? vcl::clRed : vcl::clBlue;
        });
        auto picture = std::make_unique<TPictureEx>();
        picture->SetGraphic(bitmap.get());
        return picture;
    }
    static std::unique_ptr<TPictureEx> Metafile()
    {
        metafiletest::TEmfWriter writer;
        const QByteArray bytes = writer.Finish(vcl::TRect{0, 0, 2000, 1000});
        vcl::TMemoryStream stream;
        stream.Write(bytes.constData(), bytes.size());
        stream.SetPosition(0);
        vcl::TMetafile metafile;
        metafile.LoadFromStream(stream);
        auto picture = std::make_unique<TPictureEx>();
        picture->SetGraphic(&metafile);
        return picture;
    }
    void Press(QPoint at, QEvent::Type type = QEvent::MouseButtonPress, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(at), Page->ipImage->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Page->ipImage, &event);
    }

    TImageData Data;
    TfrmTransparentEditor* Page = nullptr;
};

TEST_F(TransparentPage, OnlyRasterPicturesOfImagesThatAreNotArrangedTakeATransparentColour)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TPictureEx>()> picture;
        bool disabled;
        bool raster;
    };
    const Case cases[] = {
        {"bitmap", [] { return BitmapPicture(40, 20, vcl::clTeal); }, false, true},
        {"JPEG", [] { return JPEGPicture(40, 20); }, false, true},
        {"metafile", [] { return Metafile(); }, false, false},
        {"arranged bitmap", [] { return BitmapPicture(40, 20, vcl::clTeal); }, true, false},
    };
    for (const Case& c : cases) {
        Data.SetTransparentColor(vcl::clTeal);
        Data.SetPicture(c.picture().get());
        if (c.disabled)
            Page->DisableTransparency();
        EXPECT_EQ(Page->cbTransparent->isEnabled(), c.raster) << c.name;
        EXPECT_EQ(Page->cbTransparent->Checked(), c.raster) << c.name;
        EXPECT_EQ(Page->ipImage->isEnabled(), c.raster) << c.name;
        EXPECT_EQ(Page->shpColor->BrushColor(), c.raster ? vcl::clTeal : vcl::TColor(0xFFFFFF)) << c.name;
        // A checked box that the page switches off takes the transparent colour away.
        EXPECT_EQ(Data.TransparentColor(), c.raster ? vcl::clTeal : vcl::clNone) << c.name;
    }
}

TEST_F(TransparentPage, TheBoxSetsTheSwatchColourOrNone)
{
    Data.SetPicture(BitmapPicture(40, 20, vcl::clTeal).get());
    EXPECT_FALSE(Page->cbTransparent->Checked());
    EXPECT_FALSE(Page->ipImage->isEnabled());
    // Without a click on the picture the white swatch is the colour.
    Page->cbTransparent->SetChecked(true);
    EXPECT_EQ(Data.TransparentColor(), vcl::TColor(0xFFFFFF));
    EXPECT_TRUE(Page->ipImage->isEnabled());
    Page->cbTransparent->SetChecked(false);
    EXPECT_EQ(Data.TransparentColor(), vcl::clNone);
    EXPECT_FALSE(Page->ipImage->isEnabled());
}

TEST_F(TransparentPage, PicksTheColourOfThePixelUnderTheDropperAndNothingBesideThePicture)
{
    Data.SetPicture(Halves(1000, 100).get());
    Page->cbTransparent->SetChecked(true);
    const vcl::TRect r = Page->ipImage->ImageRect();
    ASSERT_LT(r.Right - r.Left, 1000); // shown reduced
    const int middle = (r.Top + r.Bottom) / 2;
    Press({r.Left + 2, middle});
    EXPECT_EQ(Data.TransparentColor(), vcl::clRed);
    EXPECT_EQ(Page->shpColor->BrushColor(), vcl::clRed);
    // Dragging with the button held goes on picking.
    Press({r.Right - 3, middle}, QEvent::MouseMove, Qt::LeftButton);
    EXPECT_EQ(Data.TransparentColor(), vcl::clBlue);
    // Moving without a button picks nothing; nor does a press on the background.
    Press({r.Left + 2, middle}, QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(Data.TransparentColor(), vcl::clBlue);
    Press({r.Left + 2, r.Top - 1});
    Press({r.Right, middle});
    EXPECT_EQ(Data.TransparentColor(), vcl::clBlue);
}

TEST_F(TransparentPage, TheLastPanelPixelOfAnEnlargedPictureIsThePicturesLastPixel)
{
    // 7 x 3 pixels shown far more than twice enlarged.
    Data.SetPicture(Halves(7, 3).get());
    Page->cbTransparent->SetChecked(true);
    const vcl::TRect r = Page->ipImage->ImageRect();
    ASSERT_GT(r.Right - r.Left, 14);
    Press({r.Right - 1, r.Bottom - 1});
    EXPECT_EQ(Data.TransparentColor(), vcl::clLime);
}

TEST_F(TransparentPage, AJPEGIsPickedFromItsDecodedPixels)
{
    Data.SetPicture(JPEGPicture(800, 200).get());
    Page->cbTransparent->SetChecked(true);
    const vcl::TRect r = Page->ipImage->ImageRect();
    const int middle = (r.Top + r.Bottom) / 2;
    Press({r.Right - 4, middle});
    // The right half is blue.
    EXPECT_GT(vcl::GetBValue(Data.TransparentColor()), 200);
    EXPECT_LT(vcl::GetRValue(Data.TransparentColor()), 60);
}

TEST_F(TransparentPage, TheReselectButtonShowsUnlessTheModeForbidsItAndThePanelHasTheDropper)
{
    EXPECT_FALSE(Page->btnReselect->isVisibleTo(Page));
    Page->SetSelectMode(TfrmTransparentEditor::ModeMultiSource);
    EXPECT_TRUE(Page->btnReselect->isVisibleTo(Page));
    Page->SetSelectMode(TfrmTransparentEditor::ModeNoReselect);
    EXPECT_FALSE(Page->btnReselect->isVisibleTo(Page));
    ASSERT_GT(SpuitCursor(), 0);
    const QCursor dropper = vcl::Screen->Cursors(SpuitCursor());
    EXPECT_EQ(dropper.shape(), Qt::BitmapCursor);
    EXPECT_EQ(dropper.hotSpot(), QPoint(0, 31));
    EXPECT_EQ(dropper.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(Page->ipImage->cursor().shape(), Qt::BitmapCursor);
}

} // namespace
