// Creation, paste in a chosen format and the property command of the layout editor.

#include "LayoutFixture.h"

#include "editor/properties/FBlendTool.h"
#include "editor/properties/FLineProperty.h"
#include "editor/properties/FTextEdit.h"
#include "editor/properties/FTextProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULOText.h"
#include "controls/UListViewEx.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TrackBar.h"
#include "controls/UShrinkPanel.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/ClientActionLinks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// Creates objects the way a user would, by tool and drag, by dialog, from the clipboard, from
// picture files and by dragged thumbnails, and checks what lands on the site and in the undo
// history. Tools and paste commands are followed by Drain, which lets pending events finish before
// the site is read; dialog answers are queued with WhenModal beforehand. The picture, blend and
// drop tests share this set-up, either by deriving from the fixture or through an alias that only
// gives the test suite its own name.
class LayoutCreate : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        ActionHistory->Clear();
    }
    // The draw objects of the site, bottom first.
    std::vector<TDrawObject*> Objects() const { return Site()->DrawObjects(); }
    // The entries' captions of a menu.
    static QStringList Captions(vcl::TMenuItem* menu)
    {
        // Lists separators as "-" and hidden entries as well, so the indices match those of
        // Items().
        QStringList captions;
        for (int i = 0; i < menu->Count(); ++i)
            captions << menu->Items(i)->Caption();
        return captions;
    }
};

TEST_F(LayoutCreate, EachShapeToolPlacesItsObjectByADragAndUndoTakesItAway)
{
    // Pointers to members, so that the loop can pick each tool's action from the layout window at
    // hand.
    struct {
        vcl::TAction* TfrmLayout::*Action;
        const char* ClassName;
    } const cases[] = {{&TfrmLayout::actLine, "TLOLine"}, {&TfrmLayout::actArc, "TLOCurve"},
                       {&TfrmLayout::actRect, "TLORect"}, {&TfrmLayout::actCircle, "TLOCircle"}};
    for (const auto& c : cases) {
        (Layout()->*c.Action)->Execute();
        // Drag works in the site's device coordinates, so the logical corners are converted first.
        Drag(Site(), DevicePoint({100, 100}), DevicePoint({300, 250}));
        Drain();
        ASSERT_EQ(Objects().size(), 1u) << c.ClassName;
        EXPECT_EQ(Objects().front()->ClassName(), QString::fromLatin1(c.ClassName));
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加")) << c.ClassName;
        // Leaves the site empty again, which the next round's check for exactly one object depends
        // on.
        ActionHistory->Undo();
        EXPECT_TRUE(Objects().empty()) << c.ClassName;
    }
}

TEST_F(LayoutCreate, TheTextToolOpensTheDialogInAddModeAndItsOkAddsTheText)
{
    WhenModal([](QWidget* modal) {
        auto& dialog = *dynamic_cast<TfrmTextProperty*>(modal);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("文字の追加"));
        // Typed into the dialog's memo and accepted with its own button, so the text reaches the
        // site through the dialog and not by a direct call.
        dialog.frmTextEdit->memText->SetText(QStringLiteral("新しい文字"));
        dialog.btnOk->Click();
    });
    Layout()->actText->Execute();
    Drain();
    ASSERT_EQ(Objects().size(), 1u);
    auto* text = dynamic_cast<TLOText*>(Objects().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text()->Strings(0), QStringLiteral("新しい文字"));
    EXPECT_EQ(ActionHistory->Count(), 1);
    ActionHistory->Undo();
    EXPECT_TRUE(Objects().empty());
}

TEST_F(LayoutCreate, ADoubleClickOrThePropertyEntryOpensTheObjectsDialog)
{
    auto* line = new TLOLine(Site());
    line->SetStartX(100);
    line->SetStartY(100);
    line->SetEndX(400);
    line->SetEndY(100);
    line->SetLineWidth(20);
    Site()->AddObject(line);
    WhenModal([](QWidget* modal) {
        auto& dialog = *dynamic_cast<TfrmLineProperty*>(modal);
        // The field is in units of ten logical ones: the 50 entered here becomes an EndX of 500.
        dialog.Points.seEndX->SetText(QStringLiteral("50"));
        dialog.btnOk->Click();
    });
    line->DblClickEdit(line);
    EXPECT_EQ(line->EndX(), 500);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));

    line->SetSelected(true);
    // Captured by reference, so the lambda must run while this variable is alive; the dialog opens
    // during Execute below.
    bool opened = false;
    WhenModal([&opened](QWidget* modal) {
        opened = dynamic_cast<TfrmLineProperty*>(modal) != nullptr;
        // The dialog is closed whatever its type, so a wrong one fails the check on opened and
        // does not leave the test waiting.
        dynamic_cast<vcl::TCustomForm*>(modal)->SetModalResult(vcl::mrCancel);
    });
    Layout()->actProperty->Execute();
    EXPECT_TRUE(opened);
    // The property command is expected to be the last entry of the object's popup menu, so an
    // entry added after it would make this fail.
    EXPECT_EQ(vcl::MenuItemAction(Layout()->popupObject->Items()->Items(Layout()->popupObject->Items()->Count() - 1)),
              Layout()->actProperty);
}

TEST_F(LayoutCreate, PasteInAChosenFormatFollowsTheClipboard)
{
    TfrmLayout& layout = *Layout();
    // With nothing but text on the clipboard, the text format alone may be offered, so the other
    // three actions must be disabled after their update.
    QGuiApplication::clipboard()->setText(QStringLiteral("貼り付ける文字"));
    for (vcl::TAction* action : {layout.actPasteText, layout.actPasteBitmap, layout.actPasteMetafile,
                                 layout.actPasteOLEObject})
        action->Update();
    EXPECT_TRUE(layout.actPasteText->Enabled());
    EXPECT_FALSE(layout.actPasteBitmap->Enabled());
    EXPECT_FALSE(layout.actPasteMetafile->Enabled());
    EXPECT_FALSE(layout.actPasteOLEObject->Enabled());
    EXPECT_EQ(layout.actPasteOLEObject->Caption(), QStringLiteral("OLEオブジェクト(&O)"));
    layout.actPasteText->Execute();
    Drain();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(dynamic_cast<TLOText*>(Objects().front())->Text()->Strings(0), QStringLiteral("貼り付ける文字"));

    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Replaces the text on the clipboard; the bitmap action follows only once it is updated again.
    QGuiApplication::clipboard()->setImage(picture);
    layout.actPasteBitmap->Update();
    EXPECT_TRUE(layout.actPasteBitmap->Enabled());
    layout.actPasteBitmap->Execute();
    Drain();
    ASSERT_EQ(Objects().size(), 2u);
    // The pasted image lies on top of the text pasted before, so it is the last object.
    EXPECT_NE(dynamic_cast<TLOImage*>(Objects().back()), nullptr);
}

TEST_F(LayoutCreate, TheMenusOfferCreationAndPasteSpecial)
{
    TfrmLayout& layout = *Layout();
    EXPECT_EQ(Captions(layout.popupFigure->Items()),
              (QStringList{"直線(&L)", "円弧(&A)", "-", "四角(&R)", "円(&E)", "-", "飾り罫線(&D)..."}));
    // The decorative line entry, index 6, is built into the menu but hidden, which is why the
    // captions above still contain it.
    EXPECT_FALSE(layout.popupFigure->Items()->Items(6)->Visible());
    EXPECT_EQ(Captions(layout.popupText->Items()).mid(0, 4),
              (QStringList{"文字(&T)...", "日付・時間(&D)...", "飾り文字(&I)...", "-"}));
    const QStringList edit = Captions(layout.popupEdit->Items());
    const int special = edit.indexOf(QStringLiteral("形式を指定して貼り付け(&S)"));
    // indexOf gives -1 for a missing caption, and the lookup of the submenu below needs a valid
    // index.
    ASSERT_GT(special, 0);
    EXPECT_EQ(Captions(layout.popupEdit->Items()->Items(special)),
              (QStringList{"文字列(&T)", "ビットマップ(&B)", "メタファイル(&M)", "OLEオブジェクト(&O)"}));
    for (vcl::TAction* action : {layout.actBackground, layout.actLine, layout.actJANCode, layout.actDate, layout.actDecoString,
                                 layout.actDecoLine, layout.actAlphaMask}) {
        action->Update();
        EXPECT_TRUE(action->Enabled()) << action->Name().toStdString();
    }
}

} // namespace

namespace {

class LayoutPictures : public LayoutCreate {
protected:
    QString PictureFile(const QString& name)
    {
        // Twice as wide as high, so that a test can tell whether the proportions survive on the
        // face.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        EXPECT_TRUE(picture.save(NativeFile(name), "PNG"));
        return File(name);
    }
};

TEST_F(LayoutPictures, AnImageOrIllustrationIsAddedAtItsSizeAndAnUnreadableFileAddsNothing)
{
    EXPECT_TRUE(Layout()->AddImageFile(PictureFile(QStringLiteral("image.png"))));
    EXPECT_TRUE(Layout()->AddIllustration(PictureFile(QStringLiteral("illust.png"))));
    ASSERT_EQ(Objects().size(), 2u);
    // Both casts rely on the order of the calls above: the image was added first and lies at the
    // bottom.
    auto* image = dynamic_cast<TLOImage*>(Objects()[0]);
    auto* illustration = dynamic_cast<TLOImage*>(Objects()[1]);
    ASSERT_TRUE(image && illustration);
    EXPECT_EQ(image->ImageSource(), TImageSource::isFile);
    EXPECT_EQ(illustration->ImageSource(), TImageSource::isOnePoint);
    // An illustration gets this light grey as its transparent colour when it is added; the source
    // kind is the other thing that sets it apart from a plain image.
    EXPECT_EQ(illustration->ImageData()->TransparentColor(), vcl::TColor(0xF0F0F0));
    EXPECT_GT(image->LogRect().Right - image->LogRect().Left, image->LogRect().Bottom - image->LogRect().Top);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));

    // Two different failures: a file that exists but holds text, and a path with no file at all.
    // Both must return false and leave the two objects as they are.
    EXPECT_FALSE(Layout()->AddImageFile(WriteTextFile(QStringLiteral("broken.png"))));
    EXPECT_FALSE(Layout()->AddImageFile(File(QStringLiteral("missing.png"))));
    EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(LayoutPictures, ABackgroundPictureChangesTheBottomMostBackgroundOrMakesOne)
{
    const QString picture = PictureFile(QStringLiteral("back.png"));
    EXPECT_TRUE(Layout()->SetBackgroundImage(picture, false));
    ASSERT_EQ(Objects().size(), 1u);
    auto* first = dynamic_cast<TLOBackImage*>(Objects()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_FALSE(first->Selectable());
    // Lies above the first background and keeps its plain fill, so the next call shows which of
    // the two is changed.
    auto* second = new TLOBackImage2004(Site());
    Site()->AddObject(second);
    ActionHistory->Clear();
    // The result tells whether a background was made, not whether the call worked: true above on
    // an empty face, false here, where the existing one is changed and tiled.
    EXPECT_FALSE(Layout()->SetBackgroundImage(picture, true));
    EXPECT_TRUE(first->FillColor()->Tile());
    EXPECT_EQ(second->FillColor()->Kind(), TColorSpecKind::cskSolid);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("背景変更"));
}

} // namespace

namespace {

using LayoutBlend = LayoutCreate;

TEST_F(LayoutBlend, TheBlendPanelFollowsTheSelectionAndSetsItsRatioWithoutUndo)
{
    TfrmLayout& layout = *Layout();
    EXPECT_EQ(layout.ShrinkPanelBlend->Caption(), QStringLiteral(" 透過率"));
    TLORect* rect = AddRect({100, 100, 300, 200});
    rect->SetSelected(true);
    // Without this wait the track bar would still show the state from before the selection.
    RunEventsFor(50); // the panel follows at idle time
    ASSERT_TRUE(layout.frameBlendTool1->TrackBar1->isEnabled());
    layout.frameBlendTool1->TrackBar1->SetPosition(40);
    EXPECT_EQ(rect->BlendRatio(), 40);
    // The ratio is set straight on the selected object and leaves no step to undo.
    EXPECT_EQ(ActionHistory->Count(), 0);
    rect->SetSelected(false);
    RunEventsFor(50);
    EXPECT_FALSE(layout.frameBlendTool1->TrackBar1->isEnabled());
    // the panel's state travels through the settings
    layout.ShrinkPanelBlend->SetShrinked(true);
    CloseMainWindow();
    // The fallback is false, so a true can only come from the value that closing the window has
    // stored.
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("ShrinkPanelBlend"), false));
}

} // namespace

namespace {

using LayoutDrop = LayoutCreate;

TEST_F(LayoutDrop, OnlyThumbnailsOfAKnownKindAreAcceptedOverTheSite)
{
    // Stands in as the drag source; its event hands out the name in dragged, which the loop
    // changes before each call.
    TListViewEx list(nullptr);
    QString dragged;
    list.OnGetDragFileName = [&dragged](QString& fileName) { fileName = dragged; };
    TDrawSiteEx& site = *Layout()->DrawSite1;
    // The last row repeats the accepted name with the site itself as the source, so a good file
    // name is not enough unless it comes from a thumbnail list.
    struct {
        QString File;
        vcl::TObject* Source;
        bool Accepted;
    } const cases[] = {{QStringLiteral("photo.png"), &list, true},
                       {QStringLiteral("notes.txt"), &list, false},
                       {QStringLiteral("photo.png"), Site(), false}};
    for (const auto& c : cases) {
        // Just a path: no file is written in this test, so the decision rests on the name and the
        // source.
        dragged = File(c.File);
        // Starts as the opposite of the expected answer, so the check passes only if the handler
        // really sets it.
        bool accept = !c.Accepted;
        site.OnDragOver(&site, c.Source, 10, 10, vcl::TDragState::dsDragMove, accept);
        EXPECT_EQ(accept, c.Accepted) << c.File.toStdString();
    }
}

} // namespace
