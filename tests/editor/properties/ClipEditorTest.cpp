#include "PicturePageFixture.h"

#include "editor/properties/FBackClipEditor.h"
#include "editor/properties/FClipEditor.h"
#include "editor/properties/FSelectFrame.h"
#include "editor/properties/UClipEditor.h"

#include "materials/FFrameBrowser.h"
#include "materials/FImageBrowser.h"

#include "controls/UPaintPanel.h"
#include "controls/USpinEdit.h"
#include "document/draw/UGhost.h"
#include "document/draw/UMoveGhost.h"
#include "document/draw/UPivot.h"
#include "document/draw/URectGhost.h"
#include "document/faces/UFaceInfo.h"
#include "foundation/UGeometry.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"

#include <QMouseEvent>

namespace {

using TClipMove = TClipPage::TClipMove;

class ClipPages : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        RegisterRectGhostDesigner();
        MoveSettings = TMoveSettings();
        FrameBrowserChoice() = {};
        Data.SetPicture(BitmapPicture(400, 200, vcl::clTeal).get());
    }
    void TearDown() override
    {
        delete Page;
        FrameBrowserChoice() = {};
        PicturePageFixture::TearDown();
    }
    template <class T>
    T* MakePage()
    {
        auto* page = new T(nullptr);
        page->AfterConstruction();
        PagePanel->EmbedForm(page);
        page->SetImageData(&Data);
        Page = page;
        return page;
    }
    static std::unique_ptr<TFaceInfo> Face(int width, int height)
    {
        auto face = std::make_unique<TFaceInfo>();
        face->FaceRect = {0, 0, width, height};
        face->FaceShape = TFaceShape::fsEllipse;
        face->CutCenterWidth = 0;
        face->CutCenterHeight = 0;
        return face;
    }
    TClipEditor& Editor() const { return *Page->ClipEditor; }
    vcl::TRect Clip() const { return Data.ClipFilter()->ClipRect(); }

    // The site point of handle Index (the body's centre for -1).
    QPoint HandlePoint(int index) const
    {
        if (index < 0) {
            const vcl::TRect r = Editor().LogRectToDev(Editor().ClipObject()->LogRect());
            return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        }
        for (int i = 0; i < Editor().ControlCount(); ++i)
            if (auto* pivot = dynamic_cast<TPivot*>(Editor().Controls(i)); pivot && pivot->PivotIndex() == index)
                return QPoint(pivot->Left() + pivot->Width() / 2, pivot->Top() + pivot->Height() / 2);
        ADD_FAILURE() << "no handle " << index;
        return {};
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), Editor().mapToGlobal(QPointF(p)), button, buttons, modifiers);
        QApplication::sendEvent(&Editor(), &event);
    }
    // A drag of handle Index (-1: the body) by Offset site pixels with the modifiers held.
    void Drag(int index, QPoint offset, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Editor().UpdatePivots();
        const QPoint from = HandlePoint(index);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        Send(QEvent::MouseMove, from + offset / 2, Qt::LeftButton, modifiers);
        Send(QEvent::MouseMove, from + offset, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, from + offset, Qt::NoButton, modifiers);
    }

    TImageData Data;
    TClipPage* Page = nullptr;
};

TEST_F(ClipPages, TheEditorsUnitsArePicturePixelsWithinTheMargins)
{
    auto* page = MakePage<TfrmClipEditor>();
    EXPECT_EQ(Editor().MarginX(), 40);
    EXPECT_EQ(Editor().MarginY(), 20);
    EXPECT_EQ(Editor().LogWidth(), 480);
    EXPECT_EQ(Editor().LogHeight(), 240);
    // fitted and centred in the panel
    const vcl::TRect inner = page->pnlEditor->GetInnerRect();
    EXPECT_LE(Editor().width(), inner.Right - inner.Left);
    EXPECT_LE(Editor().height(), inner.Bottom - inner.Top);
    EXPECT_NEAR(Editor().x() + Editor().width() / 2, (inner.Left + inner.Right) / 2, 1);
    // the whole picture at first; the editor's rectangle follows the filter
    vcl::TRect r;
    Editor().GetClipRect(r);
    EXPECT_EQ(r, (vcl::TRect{0, 0, 400, 200}));
    Data.ClipFilter()->SetClipRect({10, 20, 110, 70});
    Editor().GetClipRect(r);
    EXPECT_EQ(r, (vcl::TRect{10, 20, 110, 70}));
    EXPECT_EQ(Editor().ClipObject()->LogRect(), (vcl::TRect{50, 40, 150, 90}));
}

TEST_F(ClipPages, DragsMoveAndResizeTheClipWithTheAspectRules)
{
    struct {
        const char* Page;
        bool Frame;
        Qt::KeyboardModifiers Keys;
        bool AspectKept;
    } const cases[] = {
        {"background", false, Qt::NoModifier, true},   {"background", false, Qt::ShiftModifier, true},
        {"image", true, Qt::NoModifier, true},         {"image", true, Qt::ShiftModifier, false},
        {"image", false, Qt::NoModifier, false},       {"image", false, Qt::ShiftModifier, true},
    };
    const auto face = Face(200, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Page) + (c.Frame ? " frame" : "") + (c.Keys ? " shift" : ""));
        delete Page;
        Page = nullptr;
        if (QLatin1String(c.Page) == QLatin1String("background")) {
            MakePage<TfrmBackClipEditor>()->SetFaceInfo(face.get());
        } else {
            auto* page = MakePage<TfrmClipEditor>();
            page->SetFramePicture(c.Frame ? BitmapPicture(200, 100, vcl::clWhite).get() : nullptr);
        }
        Data.ClipFilter()->SetClipRect({100, 50, 300, 150});
        const int steps = ActionHistory->Count();
        // the body moves the rectangle, size kept, and records no undo step
        Drag(-1, QPoint(20, 10));
        vcl::TRect r = Clip();
        EXPECT_GT(r.Left, 100);
        EXPECT_GT(r.Top, 50);
        EXPECT_EQ(RectWidth(r), 200);
        EXPECT_EQ(RectHeight(r), 100);
        // the right handle pulled wider
        Drag(6, QPoint(40, 0), c.Keys);
        r = Clip();
        EXPECT_GT(RectWidth(r), 200);
        if (c.AspectKept)
            EXPECT_NEAR(RectWidth(r), 2 * RectHeight(r), 2);
        else
            EXPECT_EQ(RectHeight(r), 100);
        EXPECT_EQ(ActionHistory->Count(), steps);
    }
}

TEST_F(ClipPages, ClosingThePageCancelsARunningDrag)
{
    auto* page = MakePage<TfrmClipEditor>();
    Data.ClipFilter()->SetClipRect({100, 50, 300, 150});
    const QPoint from = HandlePoint(-1);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    Send(QEvent::MouseMove, from + QPoint(30, 0), Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(GhostList->Active());
    page->close();
    EXPECT_FALSE(GhostList->Active());
    EXPECT_EQ(Clip(), (vcl::TRect{100, 50, 300, 150}));
}

TEST_F(ClipPages, TheButtonsMoveByTheStepAndToTheEdges)
{
    MakePage<TfrmClipEditor>();
    Data.ClipFilter()->SetClipRect({100, 50, 200, 100});
    Page->MoveClipRect(TClipMove::Right);
    EXPECT_EQ(Clip(), (vcl::TRect{110, 50, 210, 100})); // 1 mm: 10 pixels
    Page->seStep->SetValue(25);
    Page->MoveClipRect(TClipMove::Up);
    EXPECT_EQ(Clip(), (vcl::TRect{110, 25, 210, 75}));
    Page->seStep->SetText(QString());
    Page->MoveClipRect(TClipMove::Left);
    EXPECT_EQ(Clip(), (vcl::TRect{110, 25, 210, 75})); // an empty step moves nothing
    Page->MoveClipRect(TClipMove::ToRight);
    EXPECT_EQ(Clip(), (vcl::TRect{300, 25, 400, 75}));
    Page->MoveClipRect(TClipMove::ToBottom);
    EXPECT_EQ(Clip(), (vcl::TRect{300, 150, 400, 200}));
    Page->MoveClipRect(TClipMove::ToLeft);
    Page->MoveClipRect(TClipMove::ToTop);
    EXPECT_EQ(Clip(), (vcl::TRect{0, 0, 100, 50}));
    // wider than the picture: its centre is kept 10 units inside the editor's area
    Data.ClipFilter()->SetClipRect({0, 0, 1000, 100});
    Page->MoveClipRect(TClipMove::ToRight);
    // its right edge on the picture's (-600 .. 400) would put the centre at -100: it comes to
    // the left margin of 40 less 10
    EXPECT_EQ(Clip(), (vcl::TRect{-530, 0, 470, 100}));
}

TEST_F(ClipPages, APictureOfAnotherSizeResetsTheClip)
{
    auto* page = MakePage<TfrmClipEditor>();
    page->SetFramePicture(BitmapPicture(100, 100, vcl::clWhite).get());
    Data.ClipFilter()->SetClipRect({10, 10, 60, 60});
    Data.SetPicture(BitmapPicture(300, 100, vcl::clRed).get());
    EXPECT_EQ(Clip(), (vcl::TRect{100, 0, 200, 100})); // the frame's square, centred
    EXPECT_EQ(Editor().LogWidth(), 300 + 2 * 30);
    // without a frame: the whole picture
    page->SetFramePicture(nullptr);
    page->btnReset->OnClick(page->btnReset);
    EXPECT_EQ(Clip(), (vcl::TRect{0, 0, 300, 100}));
}

TEST_F(ClipPages, TheBackgroundPageShowsThePlaceAndResetsToTheFace)
{
    auto* page = MakePage<TfrmBackClipEditor>();
    const auto face = Face(100, 100);
    page->SetFaceInfo(face.get());
    page->btnReset->OnClick(page->btnReset);
    EXPECT_EQ(Clip(), (vcl::TRect{100, 0, 300, 200}));
    EXPECT_EQ(page->lblPosition->Caption(), QStringLiteral("左:10.0 上:0.0 / 幅:20.0 高:20.0(mm)"));
    EXPECT_EQ(page->btnReset->Hint(), QStringLiteral("標準の位置にリセットします"));
    // outside the round face the rectangle is white, the frame dotted in XOR over the picture
    Editor().repaint();
    const QImage shot = Editor().grab().toImage();
    const vcl::TRect r = Editor().LogRectToDev(Editor().ClipObject()->LogRect());
    const QColor corner = shot.pixelColor(r.Left + 3, r.Top + 3);
    EXPECT_EQ(corner, QColor(Qt::white));
    const QColor middle = shot.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(middle, QColor(0, 128, 128)); // the picture shows inside the face
    const QColor frame = shot.pixelColor((r.Left + r.Right) / 2, r.Top);
    EXPECT_NE(frame, QColor(0, 128, 128)); // dotted XOR: the first pixel of the top edge inverted
}

TEST_F(ClipPages, TheImagePageChoosesAFrameOrNone)
{
    MakeTextFile(QStringLiteral("Data\\Illust\\IlstFram.dat"),
                 QStringLiteral("[シンプル]\nFolder=Data\\Illust\\Frame\\Simple\nFile1=s1l.bmp,s1f.bmp,s1s.bmp\n"
                                "File2=s2l.bmp,s2f.bmp\n"));
    for (const char* name : {"s1l", "s1f", "s2l", "s2f"})
        MakeBitmapFile(QStringLiteral("Data\\Illust\\Frame\\Simple\\%1.bmp").arg(QLatin1String(name)), 120, 60,
                       vcl::TColor(0xF0F0F0));
    MakeBitmapFile(QStringLiteral("Data\\Illust\\Frame\\Simple\\s1s.bmp"), 120, 60, vcl::clWhite);
    auto* page = MakePage<TfrmClipEditor>();
    int changes = 0;
    page->OnChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, page);
        ++changes;
    };
    page->SetFramePicture(nullptr);
    EXPECT_TRUE(page->btnFrame->isVisibleTo(page));
    struct {
        int Entry;
        bool Soft;
        const char* File;
    } const picks[] = {{1, false, "s2f.bmp"}, {0, true, "s1s.bmp"}, {0, false, "s1f.bmp"}};
    for (const auto& pick : picks) {
        WhenModal([&pick](QWidget* modal) {
            auto* picker = dynamic_cast<TfrmSelectFrame*>(modal);
            ASSERT_NE(picker, nullptr);
            picker->FrameBrowser->cbShade->SetChecked(pick.Soft);
            picker->FrameBrowser->Browser->SetSelectedIndex(pick.Entry);
            picker->actOK->Update();
            picker->btnOk->click();
        });
        page->btnFrame->OnClick(page->btnFrame);
        EXPECT_TRUE(page->GetFramePicture()->ImageID().endsWith(QLatin1String(pick.File))) << pick.File;
        EXPECT_EQ(page->AlphaFrame, pick.Soft) << pick.File;
        EXPECT_TRUE(Editor().ClipObject()->KeepAspect());
        EXPECT_EQ(Clip(), (vcl::TRect{0, 0, 400, 200})); // 2:1 frames on a 2:1 picture
    }
    EXPECT_EQ(changes, 3);
    // "フレームなし": no frame, free resizing
    WhenModal([](QWidget* modal) { dynamic_cast<TfrmSelectFrame*>(modal)->btnNoFrame->click(); });
    page->btnFrame->OnClick(page->btnFrame);
    EXPECT_TRUE(page->GetFramePicture()->Graphic() == nullptr || page->GetFramePicture()->Graphic()->Empty());
    EXPECT_FALSE(Editor().ClipObject()->KeepAspect());
    EXPECT_EQ(changes, 4);
    // hidden for good once disabled
    page->DisableFrameSelection();
    page->SetFramePicture(nullptr);
    EXPECT_FALSE(page->btnFrame->isVisibleTo(page));
}

} // namespace
