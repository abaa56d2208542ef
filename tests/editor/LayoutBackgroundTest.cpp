// The layout editor's background position command: "背景位置" and its menu.

#include "LayoutFixture.h"

#include "editor/properties/FBackClipEditor.h"
#include "editor/properties/FBackGround2002.h"
#include "editor/properties/FBackImageEditor.h"

#include "document/objects/ULOBackImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "controls/UFillImage.h"
#include "controls/UColorGrid.h"
#include "document/draw/UDesigner.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

#include <QImage>

namespace {

// Drives the layout editor's background commands through its window and checks the outcome on the
// draw site's objects. A test writes a picture of chosen pixel size, passes its path to
// SetBackgroundImage, then reads the clip rectangle and tile flag back from the background's fill,
// together with the count and caption of the undo history. The history is shared with the set-up
// steps, so it is cleared just before the steps to be counted. Where a command opens a dialog, the
// answer is queued with WhenModal first and the command is run afterwards.
class LayoutBackground : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // Steps recorded by the base set-up would otherwise be included when a test compares
        // Count() with a fixed number.
        ActionHistory->Clear();
    }
    QString PictureFile(const QString& name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // Qt saves under the NativeFile form of the name, while the caller gets the File form that
        // SetBackgroundImage takes. The check has to be an EXPECT, because googletest's ASSERT
        // macros only work in functions returning void.
        EXPECT_TRUE(picture.save(NativeFile(name), "PNG"));
        return File(name);
    }
    // Collected anew from the draw order at each call, so index 0 is the bottom-most background
    // and back() the topmost. The pointers are borrowed from the site.
    std::vector<TLOBackImage*> Backgrounds() const
    {
        std::vector<TLOBackImage*> backs;
        for (TDrawObject* obj : Site()->DrawObjects())
            if (auto* back = dynamic_cast<TLOBackImage*>(obj))
                backs.push_back(back);
        return backs;
    }
    static vcl::TRect ClipOf(const TLOBackImage& back) { return back.FillColor()->ImageData()->ClipFilter()->ClipRect(); }
    bool ActionEnabled() const
    {
        // Refreshed first, so that Enabled tells of the present background and not of the state at
        // an earlier update.
        Layout()->actBackPosAdjust->Update();
        return Layout()->actBackPosAdjust->Enabled();
    }
};

// One picture shape with the menu it should give. FirstImage belongs to the centre entry and the
// start and end entries take the next two, so a landscape picture uses 0, 1, 2 and a portrait one
// 3, 4, 5.
struct TPositionCase {
    const char* Name;
    int Width;
    int Height;
    QString StartText;
    QString EndText;
    int FirstImage;
};

TEST_F(LayoutBackground, EachPositionOfALandscapeOrPortraitPictureIsOneUndoStep)
{
    const TPositionCase cases[] = {
        {"landscape", 500, 60, QStringLiteral("左端"), QStringLiteral("右端"), 0},
        {"portrait", 100, 400, QStringLiteral("上端"), QStringLiteral("下端"), 3},
    };
    TfrmLayout& layout = *Layout();
    EXPECT_EQ(layout.btnBackPosAdjust->parentWidget(), layout.fimgUnderToolBar);
    EXPECT_EQ(layout.btnBackPosAdjust->Caption(), QStringLiteral("背景位置"));
    EXPECT_FALSE(ActionEnabled()) << "no background yet";
    for (const TPositionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        layout.SetBackgroundImage(PictureFile(QString::fromLatin1(c.Name) + ".png", c.Width, c.Height), false);
        // Holds in the second round too: the portrait picture replaces the fill of the background
        // made for the landscape one instead of adding another.
        ASSERT_EQ(Backgrounds().size(), 1u);
        TLOBackImage& back = *Backgrounds()[0];
        EXPECT_TRUE(ActionEnabled());
        layout.PrepareBackPositionMenu();
        EXPECT_EQ(layout.miCutLeft->Caption(), QStringLiteral("イメージの") + c.StartText);
        EXPECT_EQ(layout.miCutRight->Caption(), QStringLiteral("イメージの") + c.EndText);
        EXPECT_EQ(layout.miCutCenter->ImageIndex(), c.FirstImage);
        EXPECT_EQ(layout.miCutLeft->ImageIndex(), c.FirstImage + 1);
        EXPECT_EQ(layout.miCutRight->ImageIndex(), c.FirstImage + 2);
        EXPECT_TRUE(layout.miTiling->Enabled());
        EXPECT_TRUE(layout.miBackProperty->Enabled());

        // The centred clip of the face's proportions, and the same clip at either end.
        const vcl::TRect centre = ClipOf(back);
        const int width = centre.Right - centre.Left;
        const int height = centre.Bottom - centre.Top;
        // At least one side must be cut, or the start, centre and end clips would coincide and the
        // clicks below would prove nothing.
        EXPECT_TRUE(width < c.Width || height < c.Height);
        // The tolerance covers the rounding of an odd remainder: with 61 pixels left over, the
        // half is 30.5 and both 30 and 31 pass.
        EXPECT_NEAR(centre.Left, (c.Width - width) / 2, 1);
        EXPECT_NEAR(centre.Top, (c.Height - height) / 2, 1);
        const vcl::TRect start{0, 0, width, height};
        // Only the cut direction shifts. If the clip keeps the full height of 60, Top is 0 here as
        // in start and the two differ in Left and Right alone.
        const vcl::TRect end{c.Width - width, c.Height - height, c.Width, c.Height};

        ActionHistory->Clear();
        vcl::TMenuItem* const items[] = {layout.miCutLeft, layout.miCutRight, layout.miCutCenter, layout.miTiling};
        // In the order of items. Tiling comes right after the centre entry and is expected to show
        // the centred clip as well, so only the tile flag tells the last two apart.
        const vcl::TRect expected[] = {start, end, centre, centre};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            items[i]->Click();
            // Each click is one step of its own, even the tiling, which leaves the clip as it was.
            EXPECT_EQ(ActionHistory->Count(), i + 1);
            EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("背景変更"));
            EXPECT_EQ(ClipOf(back), expected[i]);
            EXPECT_EQ(back.FillColor()->Tile(), items[i] == layout.miTiling);
        }
        // Undo brings the previous position back.
        ActionHistory->Undo();
        // The last click was the tiling, so a single undo leads back to the untiled centre
        // position. The background is looked up again, so the check does not rely on the earlier
        // reference outliving the undo.
        EXPECT_FALSE(Backgrounds()[0]->FillColor()->Tile());
    }
}

TEST_F(LayoutBackground, APictureOfTheFacesProportionsKeepsItsWholeAreaAtEitherEnd)
{
    vcl::TRect margin;
    Layout()->FaceInfo().GetMarginRect(margin);
    // A picture with exactly the margin rectangle's size has the face's proportions, so nothing is
    // cut and both ends give the whole picture.
    const int width = margin.Right - margin.Left;
    const int height = margin.Bottom - margin.Top;
    // Tiled at first, so the loop also shows that choosing a position switches tiling off.
    Layout()->SetBackgroundImage(PictureFile(QStringLiteral("even.png"), width, height), true);
    TLOBackImage& back = *Backgrounds()[0];
    for (int kind : {1, 2}) {
        Layout()->SetBackgroundPosition(kind);
        EXPECT_EQ(ClipOf(back), (vcl::TRect{0, 0, width, height})) << kind;
        EXPECT_FALSE(back.FillColor()->Tile());
    }
}

TEST_F(LayoutBackground, WithoutAPictureBackgroundTheEntriesAreDisabledAndChangeNothing)
{
    TfrmLayout& layout = *Layout();
    // A background is present, but its fill is a plain colour, so there is no picture to position.
    auto* solid = new TLOBackImage2004(Site());
    Site()->AddObject(solid);
    ActionHistory->Clear();
    EXPECT_FALSE(ActionEnabled());
    layout.PrepareBackPositionMenu();
    for (vcl::TMenuItem* item :
         {layout.miCutCenter, layout.miCutLeft, layout.miCutRight, layout.miTiling, layout.miBackProperty})
        EXPECT_FALSE(item->Enabled()) << item->Name().toStdString();
    // Without a picture to measure, the captions fall back to the landscape wording.
    EXPECT_EQ(layout.miCutLeft->Caption(), QStringLiteral("イメージの左端"));
    // Called directly, past the disabled menu entries: the method itself has to leave the history
    // and the fill alone.
    layout.SetBackgroundPosition(3);
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_FALSE(solid->FillColor()->Tile());
}

TEST_F(LayoutBackground, PositionsActOnTheTopmostBackgroundWhileTheActionFollowsTheBottomMost)
{
    TfrmLayout& layout = *Layout();
    layout.SetBackgroundImage(PictureFile(QStringLiteral("bottom.png"), 500, 60), false);
    TLOBackImage* bottom = Backgrounds()[0];
    const vcl::TRect bottomClip = ClipOf(*bottom);
    // Put together by hand, since another SetBackgroundImage would change the existing bottom-most
    // background and not add a second one.
    auto* top = new TLOBackImage2004(Site());
    TColorSpec fill;
    std::unique_ptr<TPictureEx> tall = std::make_unique<TPictureEx>();
    PictureFile(QStringLiteral("top.png"), 100, 400);
    tall->LoadFromFile(NativeFile(QStringLiteral("top.png")));
    fill.ImageData()->SetPicture(tall.get());
    fill.SetKind(TColorSpecKind::cskBitmap);
    top->SetFillColor(&fill);
    Site()->AddObject(top);
    ASSERT_EQ(Backgrounds().back(), top);

    layout.PrepareBackPositionMenu();
    EXPECT_EQ(layout.miCutLeft->Caption(), QStringLiteral("イメージの上端")) << "the topmost picture is tall";
    layout.SetBackgroundPosition(2);
    // A Bottom equal to the picture's height of 400 with a Top above 0 means that the clip sits at
    // the lower end and the cut-off part lies above it.
    EXPECT_EQ(ClipOf(*top).Bottom, 400);
    EXPECT_GT(ClipOf(*top).Top, 0);
    EXPECT_EQ(ClipOf(*bottom), bottomClip);

    // A solid bottom-most background disables the action though the topmost has a picture.
    TColorSpec solid;
    bottom->SetFillColor(&solid);
    EXPECT_FALSE(ActionEnabled());
}

TEST_F(LayoutBackground, TheDetailsEditThePrintAreaAsOneUndoStepOnOk)
{
    Layout()->SetBackgroundImage(PictureFile(QStringLiteral("wide.png"), 500, 60), false);
    TLOBackImage& back = *Backgrounds()[0];
    ActionHistory->Clear();
    // Queues the answer to the next dialog: a clip of 100 x 60, then OK or the given result. The
    // inner lambda copies result because it runs after editClip has returned.
    const auto editClip = [](vcl::TModalResult result) {
        WhenModal([result](QWidget* modal) {
            auto& editor = dynamic_cast<TfrmBackImageEditor&>(*modal);
            EXPECT_TRUE(editor.PrintAreaMode());
            EXPECT_EQ(editor.HelpContext(), 6005);
            TClipFilter clip;
            clip.SetClipRect({0, 0, 100, 60});
            editor.ClipPage->ImageData()->SetClipFilter(&clip);
            // OK goes through the button's own handler so that its work on acceptance is done; for
            // a cancel, closing with the modal result is enough.
            if (result == vcl::mrOk)
                editor.btnOk->OnClick(editor.btnOk);
            else
                editor.SetModalResult(result);
        });
    };
    const vcl::TRect before = ClipOf(back);
    // The cancelled round comes first, so that before still describes the untouched clip and the
    // later count of 1 belongs to OK alone.
    editClip(vcl::mrCancel);
    Layout()->miBackProperty->Click();
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(ClipOf(back), before);

    editClip(vcl::mrOk);
    Layout()->miBackProperty->Click();
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("背景変更"));
    EXPECT_EQ(ClipOf(back), (vcl::TRect{0, 0, 100, 60}));
}

TEST_F(LayoutBackground, TheBackgroundCommandAddsABackgroundOrChangesItInOneStep)
{
    RegisterBackgroundEditor();
    Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"), QStringLiteral("$(SysRegistryKey)\\UserImageHistory"));
    // The dialog's values are shared between calls, so the test sets the solid mode it needs here
    // and puts the defaults back at its end.
    BackGroundDialogValues() = {TfrmBackGround2002::bmSolid, 0};
    const auto chooseColour = [](vcl::TColor colour) {
        WhenModal([colour](QWidget* modal) {
            auto& dialog = dynamic_cast<TfrmBackGround2002&>(*modal);
            // Raises the grid's change event as a colour choice would, then accepts through the OK
            // action.
            dialog.ColorGrid->OnChangeColor(dialog.ColorGrid, colour, false);
            dialog.actOK->Execute();
        });
    };
    chooseColour(vcl::clRed);
    Layout()->actBackground->Execute();
    ASSERT_EQ(Backgrounds().size(), 1u);
    TLOBackImage& back = *Backgrounds()[0];
    EXPECT_EQ(back.FillColor()->Kind(), TColorSpecKind::cskSolid);
    EXPECT_EQ(back.FillColor()->Color(), vcl::clRed);
    EXPECT_FALSE(back.Selectable());

    ActionHistory->Clear();
    chooseColour(vcl::clBlue);
    Layout()->actBackground->Execute();
    EXPECT_EQ(Backgrounds().size(), 1u);
    // Read through the reference taken before the second command: the existing object is
    // recoloured in place, not replaced.
    EXPECT_EQ(back.FillColor()->Color(), vcl::clBlue);
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("背景変更"));
    BackGroundDialogValues() = {};
}

} // namespace
