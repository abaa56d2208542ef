// The background dialog's several pictures ("複数画像を配置", "作成") and its Enter key.

#include "BackGroundDialogFixture.h"

#include "materials/FImageFileBrowser2004.h"
#include "materials/FolderPathBar.h"

#include "foundation/USupportUtil.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <set>

namespace {

// Runs the background dialog on three bitmaps of 60 x 40 pixels, each in its own colour, written
// to the folder mine for every test. OpenArranged stores the arranged method among the remembered
// dialog values, opens and shows the dialog, leads its file browser to that folder and selects the
// first pictures. The tests then use the dialog's own buttons and read the outcome from Back,
// which the dialog changes directly. Enter sends the key to the focused control, so a test has to
// place the focus first.
class BackGroundArranged : public BackGroundDialogFixture {
protected:
    void SetUp() override
    {
        BackGroundDialogFixture::SetUp();
        const vcl::TColor colors[] = {vcl::clRed, vcl::clGreen, vcl::clBlue};
        for (int i = 0; i < 3; ++i)
            MakeBitmapFile(QStringLiteral("mine\\p%1.bmp").arg(i), 60, 40, colors[i]);
    }
    // The dialog on "複数画像を配置" in the folder of the pictures, Count of them selected.
    TfrmBackGround2002& OpenArranged(int count)
    {
        // Stored before Open so that the new dialog starts on this method; the base SetUp resets
        // these values for each test.
        BackGroundDialogValues().Method = TfrmBackGround2002::bmArranged;
        TfrmBackGround2002& dialog = Open(*Back);
        dialog.show();
        dialog.FileBrowser->ShowFolderOfFile(ProgramFile(QStringLiteral("mine\\p0.bmp")));
        Drain();
        // Every item gets its state, so a selection the browser made by itself is undone too: with
        // count 1, item 0 is selected and items 1 and 2 are not.
        for (int i = 0; i < dialog.FileBrowser->GetItemCount(); ++i)
            dialog.FileBrowser->GetItem(i)->SetSelected(i < count);
        return dialog;
    }
    static void Check(vcl::TRadioButton* button)
    {
        button->SetChecked(true);
    }
    // Enter as the user types it in the window's focused control.
    static void Enter(QWidget& window)
    {
        QWidget* focus = QApplication::focusWidget();
        // A focused control in another window does not count; the key then goes to the window
        // itself.
        QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key_Return);
        Drain();
    }
};

TEST_F(BackGroundArranged, TheArrangedChoiceOffersMakeAndMultipleSelectionAndItsOwnOptions)
{
    TfrmBackGround2002& dialog = OpenArranged(0);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmArranged);
    EXPECT_TRUE(dialog.btnMake->isEnabled());
    EXPECT_TRUE(dialog.FileBrowser->pnlMultiSelect->isVisibleTo(dialog.FileBrowser));
    EXPECT_TRUE(dialog.pnlArrangedOptions->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.pnlSingleOptions->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.rbArrangeTile->Checked());

    // Leaving the arranged choice must reverse the states checked above, so the panels have to
    // follow the choice and not just the way the dialog was opened.
    Check(dialog.rbWhole);
    EXPECT_EQ(dialog.GetMethod(), TfrmBackGround2002::bmImage);
    EXPECT_FALSE(dialog.btnMake->isEnabled());
    EXPECT_FALSE(dialog.FileBrowser->pnlMultiSelect->isVisibleTo(dialog.FileBrowser));
    EXPECT_FALSE(dialog.pnlArrangedOptions->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.pnlSingleOptions->isVisibleTo(&dialog));
}

TEST_F(BackGroundArranged, MakeWithFewerThanTwoFilesOnlyTellsTheUser)
{
    // The held picture is 40 wide and the files are 60 wide, so the width shows afterwards whether
    // Make replaced it.
    const std::unique_ptr<TPictureEx> held = BitmapPicture(40, 20, vcl::clBlue);
    Back->FillColor()->ImageData()->SetPicture(held.get());
    TfrmBackGround2002& dialog = OpenArranged(1);
    ExpectMessage(QStringLiteral("複数の画像を選択してから<作成ボタン>を押してください"));
    dialog.btnMake->Click();
    EXPECT_EQ(Back->FillColor()->ImageData()->Picture()->Width(), 40);
}

TEST_F(BackGroundArranged, MakeLaysTheSelectedFilesIntoOnePictureOfTheFacesProportions)
{
    // the face is 120 x 60 mm: 850 x 425 pixels at 180 pixels per inch
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "ランダム" : "並べる");
        TfrmBackGround2002& dialog = OpenArranged(3);
        Check(random ? dialog.rbArrangeRandom : dialog.rbArrangeTile);
        dialog.btnMake->Click();
        const TImageData& data = *Back->FillColor()->ImageData();
        ASSERT_FALSE(IsPictureEmpty(data.Picture()));
        const vcl::TGraphic* graphic = data.Picture()->Graphic();
        // 120 mm / 25.4 x 180 is about 850 and 60 mm gives about 425; the result may fill the face
        // but not exceed it.
        EXPECT_LE(graphic->Width(), 850);
        EXPECT_LE(graphic->Height(), 425);
        EXPECT_GT(graphic->Width(), 425) << "most of the width is used";
        EXPECT_EQ(Back->FillColor()->Kind(), TColorSpecKind::cskBitmap);
        const vcl::TRect clip = data.ClipFilter()->ClipRect();
        // The tolerance of 2 leaves room for whole pixels: a clip of 849 x 424 compares 849 with
        // 848 and passes.
        EXPECT_NEAR(clip.Right - clip.Left, 2 * (clip.Bottom - clip.Top), 2) << "the clip has the face's aspect";
        // Every picture is in it, in rows and at random.
        auto* bitmap = dynamic_cast<vcl::TBitmap*>(data.Picture()->Graphic());
        ASSERT_NE(bitmap, nullptr);
        std::set<vcl::TColor> shown;
        // Reading every second pixel both ways looks at a quarter of them, which is enough to meet
        // areas as large as these pictures. The set keeps a colour once, so count is 1 if it was
        // seen and 0 if not.
        for (int x = 0; x < bitmap->Width(); x += 2)
            for (int y = 0; y < bitmap->Height(); y += 2)
                shown.insert(bitmap->Canvas()->Pixels(x, y));
        for (const vcl::TColor colour : {vcl::clRed, vcl::clGreen, vcl::clBlue})
            EXPECT_EQ(shown.count(colour), 1u) << std::hex << colour;
        dialog.actOK->Execute();
        EXPECT_EQ(dialog.GetResultCode(), TfrmBackGround2002::rcOk);
        Dialog.reset();
        EXPECT_EQ(BackGroundDialogValues().Method, TfrmBackGround2002::bmArranged);
    }
}

TEST_F(BackGroundArranged, EnterRunsOKUnlessAnEditTakesItOrOKIsDisabled)
{
    TfrmBackGround2002& dialog = OpenArranged(0);
    // Enter asks the application for its focus widget, and setFocus gives one only in the active
    // window.
    QApplication::setActiveWindow(&dialog);
    // the path edit has the key first: its Enter asks for a folder
    QLineEdit* path = dialog.FileBrowser->PathBar->edtPath->findChild<QLineEdit*>();
    ASSERT_NE(path, nullptr);
    path->setFocus();
    bool chooser = false;
    // Registered before the key is sent, because a modal window holds up the code that opened it
    // until it is closed.
    WhenModal([&chooser, &dialog](QWidget* modal) {
        chooser = modal != &dialog;
        modal->close();
    });
    Enter(dialog);
    EXPECT_TRUE(chooser);
    EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);

    // elsewhere Enter is OK, while OK is enabled
    QGuiApplication::clipboard()->clear();
    Press(dialog.btnSourceCapture);
    Check(dialog.rbClipboard);
    // The focus leaves the path edit, which would otherwise take the key as it did above.
    dialog.rbClipboard->setFocus();
    Enter(dialog);
    EXPECT_EQ(dialog.ModalResult(), vcl::mrNone) << "no clipboard picture: OK is disabled";
    Press(dialog.btnSourceImage);
    Check(dialog.rbWhole);
    dialog.rbWhole->setFocus();
    Enter(dialog);
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    EXPECT_EQ(dialog.GetResultCode(), TfrmBackGround2002::rcOk);
}

} // namespace
