// The background image editor: its tabs by target and mode, the remembered tab, the working
// copy its pages write into, and its preview.

#include "PicturePageFixture.h"

#include "editor/properties/FBackClipEditor.h"
#include "editor/properties/FBackImageEditor.h"
#include "editor/properties/FPreviewBackImage.h"

#include "controls/UImagePanel.h"
#include "controls/UTabPanel.h"
#include "document/objects/ULOBackImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "platform/ui/BitBtn.h"

namespace {

class BackImageEditor : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        BackImageEditorValues() = {};
        TFaceInfo face;
        face.FaceRect = {0, 0, 1200, 600};
        Image.SetFaceInfo(&face);
    }
    void TearDown() override
    {
        Editor.reset();
        BackImageEditorValues() = {};
        PicturePageFixture::TearDown();
    }
    void SetPictureFill(TColorSpec& spec)
    {
        spec.ImageData()->SetPicture(BitmapPicture(80, 40, vcl::clRed).get());
        spec.SetKind(TColorSpecKind::cskBitmap);
    }
    TfrmBackImageEditor& Open(bool editFill = true)
    {
        Editor = std::make_unique<TfrmBackImageEditor>(nullptr);
        Editor->AfterConstruction();
        Editor->EditFill = editFill;
        Editor->SetBackImage(&Image);
        return *Editor;
    }
    std::vector<bool> Tabs() const
    {
        std::vector<bool> tabs;
        for (int i = 0; i < 4; ++i)
            tabs.push_back(Editor->TabbedPanel1->GetTabEnabled(i));
        return tabs;
    }
    void PressOk() { Editor->btnOk->OnClick(Editor->btnOk); }

    TLOBackImage2004 Image{nullptr};
    std::unique_ptr<TfrmBackImageEditor> Editor;
};

TEST_F(BackImageEditor, TheTabsFollowTheTargetsKind)
{
    // a colour fill opens on "フレーム" with the other three disabled
    TfrmBackImageEditor& colour = Open();
    EXPECT_EQ(Tabs(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(colour.PageIndex(), TfrmBackImageEditor::pgFrame);
    Editor.reset();

    // a picture fill: "切り抜き" stays disabled outside the print-area mode; the colour fill
    // made "フレーム" the tab to open on
    SetPictureFill(*Image.FillColor());
    Open();
    EXPECT_EQ(Tabs(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(Editor->PageIndex(), TfrmBackImageEditor::pgFrame);
    Editor.reset();

    // the frame as target: no frame page
    SetPictureFill(*Image.FrameColor());
    Open(false);
    EXPECT_EQ(Tabs(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(BackImageEditor, ItReopensOnTheTabConfirmedWithOkWhenThatTabIsEnabled)
{
    SetPictureFill(*Image.FillColor());
    BackImageEditorValues().Tab = TfrmBackImageEditor::pgEffect;
    Open();
    EXPECT_EQ(Editor->PageIndex(), TfrmBackImageEditor::pgEffect);
    Editor->ChoosePage(TfrmBackImageEditor::pgFrame);
    PressOk();
    EXPECT_EQ(Editor->ModalResult(), vcl::mrOk);
    EXPECT_EQ(BackImageEditorValues().Tab, TfrmBackImageEditor::pgFrame);

    // a remembered tab that is disabled for the next background opens page 0
    BackImageEditorValues().Tab = TfrmBackImageEditor::pgClip;
    Open();
    EXPECT_EQ(Editor->PageIndex(), TfrmBackImageEditor::pgImage);
}

TEST_F(BackImageEditor, ThePrintAreaModeShowsTheClipPageAloneAndKeepsTheRememberedTab)
{
    SetPictureFill(*Image.FillColor());
    BackImageEditorValues().Tab = TfrmBackImageEditor::pgEffect;
    TfrmBackImageEditor& editor = Open();
    editor.SetPrintAreaMode(true);
    EXPECT_EQ(editor.Caption(), QStringLiteral("背景の印刷範囲指定"));
    EXPECT_EQ(editor.HelpContext(), 5561);
    EXPECT_FALSE(editor.TabbedPanel1->isVisibleTo(&editor));
    EXPECT_FALSE(editor.btnReselect->isVisibleTo(&editor));
    EXPECT_TRUE(editor.TabbedPanel1->GetTabEnabled(TfrmBackImageEditor::pgClip));
    EXPECT_EQ(editor.PageIndex(), TfrmBackImageEditor::pgClip);
    PressOk();
    EXPECT_EQ(BackImageEditorValues().Tab, TfrmBackImageEditor::pgEffect);
}

TEST_F(BackImageEditor, PageChangesReachTheWorkingCopyAndTilingPassesThrough)
{
    SetPictureFill(*Image.FillColor());
    Image.FillColor()->SetTile(true);
    Image.FillColor()->SetTileShift(true);
    TfrmBackImageEditor& editor = Open();
    EXPECT_EQ(editor.Preview->PreviewObject()->FillColor()->Kind(), TColorSpecKind::cskBitmap);

    // the clip page's rectangle, as the page stores it, goes into the copy, not the object
    TImageData* working = editor.GetBackImage()->FillColor()->ImageData();
    ASSERT_NE(working, nullptr);
    TClipFilter clip;
    clip.SetClipRect({10, 0, 50, 20});
    Editor->ClipPage->ImageData()->SetClipFilter(&clip);
    TLOBackImage2004* result = editor.GetBackImage();
    EXPECT_EQ(result->FillColor()->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{10, 0, 50, 20}));
    EXPECT_EQ(editor.Preview->PreviewObject()->FillColor()->ImageData()->ClipFilter()->ClipRect(),
              (vcl::TRect{10, 0, 50, 20}));
    EXPECT_NE(Image.FillColor()->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{10, 0, 50, 20}));
    EXPECT_TRUE(result->FillColor()->Tile());
    EXPECT_TRUE(result->FillColor()->TileShift());
}

TEST_F(BackImageEditor, ThePreviewFitsTheFaceAndDrawsTheBackground)
{
    SetPictureFill(*Image.FillColor());
    TfrmBackImageEditor& editor = Open();
    editor.show();
    Drain();
    const vcl::TPicture& shown = *editor.Preview->pnlPreview->Picture();
    ASSERT_NE(shown.Graphic(), nullptr);
    // the face is twice as wide as high, and so is its rendering, within the panel
    EXPECT_NEAR(shown.Width(), 2 * shown.Height(), 2);
    EXPECT_LE(shown.Width(), editor.Preview->pnlPreview->width());
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(shown.Graphic());
    ASSERT_NE(bitmap, nullptr);
    const QImage rendered = bitmap->Image();
    EXPECT_EQ(QColor(rendered.pixel(shown.Width() / 2, shown.Height() / 2)), QColor(Qt::red));
}

} // namespace
