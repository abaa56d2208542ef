// The background dialog and the background designer: the remembered method and apply-to,
// the frame width, the collection and clipboard pictures, and the turns with the image editor.

#include "BackGroundDialogFixture.h"

#include "materials/BackGroundCatalogue.h"

#include "editor/properties/FBackClipEditor.h"
#include "editor/properties/FBackGround2002.h"
#include "editor/properties/FBackImageBrowser.h"
#include "editor/properties/FBackImageEditor.h"
#include "editor/properties/PropertyDesigner.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser2004.h"

#include "controls/UColorGrid.h"
#include "controls/UImagePanel.h"
#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "controls/USpinEdit.h"
#include "document/draw/UDesigner.h"
#include "document/objects/ULOBackImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "platform/core/NativePath.h"
#include "platform/ui/ActnList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// Drives the background dialog and the background designer through their controls and reads the
// outcome from the background. Tests that call Open hand the dialog a background which it changes
// directly, before OK. Tests that call DesignerList->EditObject go through modal windows, so they
// register their steps with WhenModal beforehand, and there the object must keep its state unless
// the edit is accepted. The last test also saves the edited background in a label document and
// compares it with the one read back.
class BackGroundDialog : public BackGroundDialogFixture {};

TEST_F(BackGroundDialog, ACollectionPictureIsAppliedWithItsKindsTilingAndReopensOnIt)
{
    // The dialog works on a copy here, so Back is untouched until it takes over the result further
    // down. The face info is handed over explicitly because the clip checked below depends on the
    // face's proportions.
    TLOBackImage2004 copy(nullptr);
    copy.Assign(Back);
    copy.SetFaceInfo(Back->GetFaceInfo());
    TfrmBackGround2002& dialog = Open(copy);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmCollection);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("背景柄の設定"));
    // the kind "パターン" is meant to be tiled
    Dialog->BackBrowser->LocateFile(Collection(QStringLiteral("Pat\\p1.png")));
    // The index counts within the kind being shown, so LocateFile has to come first; 0 is then
    // p1.png, as the name check after reopening confirms.
    PickCollection(dialog, 0);
    EXPECT_EQ(copy.FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_TRUE(copy.FillColor()->Tile());
    EXPECT_TRUE(dialog.cbTile->Checked());
    // the clip has the face's proportions (2 : 1) in the 64 x 48 picture
    EXPECT_EQ(copy.FillColor()->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{0, 8, 64, 40}));
    // Update brings the action's state up to date, so that Enabled is not read as it was before
    // the picture was picked.
    dialog.actOK->Update();
    ASSERT_TRUE(dialog.actOK->Enabled());
    dialog.actOK->Execute();
    EXPECT_EQ(dialog.GetResultCode(), TfrmBackGround2002::rcOk);
    Dialog.reset();

    // reopened on a site, the picture's kind is shown with it selected
    BackEntryIndex = 1;
    // The remembered entry was just moved to 1, so finding p1.png again shows that the dialog goes
    // by the background's picture and not by the entry used last.
    Back->Assign(&copy);
    TfrmBackGround2002& again = Open(*Back);
    EXPECT_EQ(again.GetMethod(), TfrmBackGround2002::bmCollection);
    EXPECT_EQ(vcl::ExtractFileName(again.BackBrowser->GetSelectedFileName()), QStringLiteral("p1.png"));
}

TEST_F(BackGroundDialog, AnImageFileIsAppliedAndReopensOnThePicturePage)
{
    MakeBitmapFile(QStringLiteral("mine\\photo.bmp"), 90, 30, vcl::clGreen);
    const QString file = ProgramFile(QStringLiteral("mine\\photo.bmp"));
    BackGroundDialogValues().Method = TfrmBackGround2002::bmImage;
    TfrmBackGround2002& dialog = Open(*Back);
    dialog.show();
    dialog.FileBrowser->ShowFolderOfFile(file);
    Drain();
    // Nothing was clicked in the browser: leading it to the file has to select the file, or the
    // action below would have nothing to apply.
    ASSERT_TRUE(dialog.FileBrowser->HasSelection());
    dialog.actSingleClick->Execute();
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Width(), 90);
    // The picture's ID is the full path of the file it came from.
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->ImageID(), file);
    Dialog.reset();

    // The remembered method deliberately disagrees with the background: the page that suits its
    // picture must win over the one used last.
    BackGroundDialogValues().Method = TfrmBackGround2002::bmCollection;
    EXPECT_EQ(Open(*Back).GetMethod(), TfrmBackGround2002::bmImage) << "a picture from elsewhere opens on 画像";
}

TEST_F(BackGroundDialog, TheWholeButtonDropsTheFrameAndTheFrameButtonRestoresItsWidth)
{
    TfrmBackGround2002& dialog = Open(*Back);
    EXPECT_FALSE(dialog.seFrameWidth->isEnabled());
    Press(dialog.btnApplyFrame);
    EXPECT_EQ(Back->FrameWidth(), 100) << "10 mm when there was none";
    dialog.seFrameWidth->SetValue(35);
    EXPECT_EQ(Back->FrameWidth(), 35);
    Press(dialog.btnApplyAll);
    EXPECT_EQ(Back->FrameWidth(), 0);
    EXPECT_EQ(dialog.seFrameWidth->Value(), 0);
    // Filling also goes with a frame, so this button must bring back the 35 that was set before
    // the whole button dropped it to 0, and not the 100 used when there was no frame.
    Press(dialog.btnApplyFill);
    EXPECT_EQ(Back->FrameWidth(), 35);
    EXPECT_TRUE(dialog.IsFillTarget());
    Press(dialog.btnApplyFrame);
    EXPECT_FALSE(dialog.IsFillTarget());
    Dialog.reset();
    // 2 stands for the frame button, the last one pressed; it is read when the dialog is gone, as
    // the next dialog would find it.
    EXPECT_EQ(BackGroundDialogValues().ApplyTo, 2);
}

TEST_F(BackGroundDialog, TheSolidColourMethodTurnsTheCopySolidAtOnceAndCancelKeepsTheObject)
{
    // a picture whose file is there: the dialog, not the image editor, comes first
    const std::unique_ptr<TPictureEx> picture = BitmapPicture(40, 20, vcl::clBlue);
    picture->SetImageID(Collection(QStringLiteral("Grad\\g1.png")));
    Back->FillColor()->ImageData()->SetPicture(picture.get());
    Back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    BackGroundDialogValues().Method = TfrmBackGround2002::bmSolid;
    // EditObject does not return before its window is closed, so the steps are registered first.
    // The cast to a reference throws if the window that comes up is not the dialog.
    WhenModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmBackGround2002&>(*modal);
        EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmSolid);
        dialog.btnCancel->click();
    });
    // Although the dialog opened on the solid method, cancelling must give false and leave Back
    // with its bitmap.
    EXPECT_FALSE(DesignerList->EditObject(Back));
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);

    // OK writes the colour
    BackGroundDialogValues().Method = TfrmBackGround2002::bmSolid;
    WhenModal([](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmBackGround2002&>(*modal);
        // Calling the handler stands for the user's choice in the grid. The test never sets red on
        // Back itself, so the colour can get there only through the dialog.
        dialog.ColorGrid->OnChangeColor(dialog.ColorGrid, vcl::clRed, false);
        dialog.actOK->Execute();
    });
    EXPECT_TRUE(DesignerList->EditObject(Back));
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskSolid);
    EXPECT_EQ(Back->FillColor()->Color(), vcl::clRed);
}

TEST_F(BackGroundDialog, TheImageEditorAndTheDialogTakeTurnsOnOneWorkingCopy)
{
    BackGroundDialogValues().Method = TfrmBackGround2002::bmCollection;
    // Three windows follow one another: the dialog, the image editor and the dialog again. Each
    // handler registers the next one after clicking the button that leads on, so the next window
    // must not open inside that click but after the handler has returned.
    WhenModal([this](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmBackGround2002&>(*modal);
        PickCollection(dialog, 0);
        dialog.btnImageEditor->click();
        WhenModal([](QWidget* modal) {
            auto& editor = dynamic_cast<TfrmBackImageEditor&>(*modal);
            // This clip of 32 x 16 is set in the editor alone. Finding it in Back after the second
            // dialog's OK shows that the change was carried from one window to the other.
            TClipFilter clip;
            clip.SetClipRect({0, 0, 32, 16});
            editor.ClipPage->ImageData()->SetClipFilter(&clip);
            editor.btnReselect->click();
            WhenModal([](QWidget* modal) {
                auto& again = dynamic_cast<TfrmBackGround2002&>(*modal);
                again.actOK->Execute();
            });
        });
    });
    EXPECT_TRUE(DesignerList->EditObject(Back));
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(Back->FillColor()->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{0, 0, 32, 16}));
}

TEST_F(BackGroundDialog, ABackgroundWhosePictureFileIsGoneOpensInTheImageEditor)
{
    // The background holds the 40 x 20 picture itself; what is missing is the file that the
    // picture's ID names.
    const std::unique_ptr<TPictureEx> picture = BitmapPicture(40, 20, vcl::clBlue);
    picture->SetImageID(Collection(QStringLiteral("Gone\\x.png")));
    Back->FillColor()->ImageData()->SetPicture(picture.get());
    Back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    bool editorFirst = false;
    WhenModal([&editorFirst](QWidget* modal) {
        // The pointer cast gives null for another kind of window instead of throwing, so the
        // handler can note what came first and still close it.
        editorFirst = dynamic_cast<TfrmBackImageEditor*>(modal) != nullptr;
        modal->close();
    });
    EXPECT_FALSE(DesignerList->EditObject(Back));
    EXPECT_TRUE(editorFirst);
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
}

TEST_F(BackGroundDialog, AClipboardPictureIsTakenWhenTheClipboardChanges)
{
    BackGroundDialogValues().Method = TfrmBackGround2002::bmClipboard;
    // Emptied before the dialog opens, so that a picture left over on the clipboard cannot enable
    // OK too early.
    QGuiApplication::clipboard()->clear();
    TfrmBackGround2002& dialog = Open(*Back);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmClipboard);
    EXPECT_TRUE(dialog.pnlClipboard->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.pnlTwain->isVisibleTo(&dialog));
    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled()) << "no picture yet";
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The dialog is already open when the picture arrives, so it has to react to the change of the
    // clipboard; Drain comes before the checks for that reason.
    QGuiApplication::clipboard()->setImage(image);
    Drain();
    dialog.actOK->Update();
    EXPECT_TRUE(dialog.actOK->Enabled());
    EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Width(), 60);
}

TEST_F(BackGroundDialog, ClearLeavesABlankBackground)
{
    Back->FillColor()->ImageData()->SetPicture(BitmapPicture(40, 20, vcl::clBlue).get());
    Back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    Back->FillColor()->SetTile(true);
    // Picture, tiling and frame are all set beforehand, so that clearing has something of each
    // kind to remove.
    Back->SetFrameWidth(50);
    TfrmBackGround2002& dialog = Open(*Back);
    dialog.btnClear->click();
    EXPECT_EQ(dialog.GetResultCode(), TfrmBackGround2002::rcOk);
    EXPECT_TRUE(Back->IsBlank());
    EXPECT_FALSE(Back->FillColor()->Tile());
}

// Returns the component's streamed form. QByteArray copies the bytes, so the result outlives the
// local stream. Comparing two such arrays covers whatever the component writes, without naming
// each property.
QByteArray StreamOf(vcl::TComponent& component)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, component);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

TEST_F(BackGroundDialog, ABackgroundSetThroughTheDialogIsSavedAndReopenedEqual)
{
    // Reading a document creates its objects from the class names in the stream, so the classes
    // have to be registered before the file is loaded.
    RegisterPaperClasses();
    RegisterLabelDataClasses();
    RegisterLayoutObjectClasses();
    WhenModal([this](QWidget* modal) {
        auto& dialog = dynamic_cast<TfrmBackGround2002&>(*modal);
        dialog.BackBrowser->LocateFile(Collection(QStringLiteral("Pat\\p1.png")));
        PickCollection(dialog, 0);
        // From here on the frame is the target, so the mirroring and the rotation go to the
        // frame's picture; that is why they are read from FrameBackImage below.
        Press(dialog.btnApplyFrame);
        dialog.cbReverseHorz->SetChecked(true);
        dialog.cbReverseHorz->OnClick(dialog.cbReverseHorz);
        // Item 2 of the list is the turn by 180 degrees. The handler is called explicitly after
        // the index is set, as for the check box above.
        dialog.cmbRotate->SetItemIndex(2);
        dialog.cmbRotate->OnChange(dialog.cmbRotate);
        dialog.actOK->Execute();
    });
    ASSERT_TRUE(DesignerList->EditObject(Back));
    EXPECT_EQ(Back->FrameWidth(), 100);
    EXPECT_TRUE(Back->FrameBackImage()->ReverseHorz());
    EXPECT_EQ(Back->FrameBackImage()->RotateImage(), TRotateStyle::rs180);

    TLabelData document(nullptr);
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    // A sheet of 200 x 200 mm with a single face of 120 x 60 mm, the same face size the fixture
    // gives Back.
    paper->SetWidth(2000);
    paper->SetHeight(2000);
    paper->SetFaceWidth(1200);
    paper->SetFaceHeight(600);
    paper->SetFaceCountX(1);
    paper->SetFaceCountY(1);
    document.SetPaperInfo(paper.get());
    TDOList face;
    face.Add(Back);
    document.WriteFace(0, face);
    // Back is still on the fixture's site, so the list that lent it to WriteFace is just emptied.
    // The objects that ReadFace made are freed with FreeObjects at the end.
    face.Clear();
    const QString fileName = ProgramFile(QStringLiteral("background.lbl"));
    document.SaveToFile(fileName);
    TLabelData reopened(nullptr);
    reopened.LoadFromFile(fileName);
    TDOList read;
    reopened.ReadFace(0, read);
    ASSERT_EQ(read.Count(), 1);
    auto* again = dynamic_cast<TLOBackImage2004*>(read.Items(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(StreamOf(*again), StreamOf(*Back));
    EXPECT_EQ(again->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_TRUE(again->FillColor()->Tile());
    read.FreeObjects();
}

} // namespace
