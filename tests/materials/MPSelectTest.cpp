#include "materials/FMPSelect.h"

#include "materials/FImageBrowser.h"

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestMovies.h"

#include "controls/UImageEx.h"
#include "controls/USpinEdit.h"
#include "foundation/UAppFrame.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TPositions = std::vector<int>;

TEST(MPSelectPositions, SpreadEvenlyBetweenTwoFramesEitherWayRound)
{
    const struct {
        int Count, A, B;
        TPositions Expected;
    } cases[] = {
        {4, 0, 99, {0, 33, 67, 99}}, {1, 0, 99, {0}},         {2, 5, 9, {5, 9}},
        {5, 99, 0, {99, 75, 50, 25, 0}}, {3, 0, 4, {0, 2, 4}}, // 2.5 rounds to even
        {3, 0, 6, {0, 4, 6}},                                // 3.5 rounds to even
        {16, 3, 3, TPositions(16, 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpreadFramePositions(c.Count, c.A, c.B), c.Expected) << c.Count << " " << c.A << " " << c.B;
}

TEST(MPSelectPositions, ANewCountKeepsThePositionsBeforeTheOldLastOne)
{
    const struct {
        TPositions Old;
        int Count;
        TPositions Expected;
    } cases[] = {
        {{0, 33, 67, 99}, 5, {0, 33, 67, 67, 67}},
        {{0, 33, 67, 99}, 2, {0, 33}},
        {{5, 9}, 1, {5}},
        // Raised from one picture: the first keeps its position.
        {{12}, 3, {12, 12, 12}},
        {{12}, 1, {12}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResizedFramePositions(c.Old, c.Count), c.Expected) << c.Count;
}

class MPSelectTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
        Movie = Dir.filePath("scene.avi");
        WriteTestMovie(Movie, {TTestMovieKind::Mpeg4Avi, 100, 32, 24, 10, false});
        Picker = std::make_unique<TfrmMPSelect>(nullptr);
    }
    void TearDown() override
    {
        Picker.reset();
        Drain();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        Frame.reset();
        ApplicationFixture::TearDown();
    }

    QStringList Captions() const
    {
        QStringList captions;
        vcl::TListItems* items = Picker->frmImageBrowser->ListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            captions << items->Item(i)->Caption();
        return captions;
    }
    // The full-size picture of Index.
    vcl::HBITMAP FramePicture(int index) const
    {
        TPictureEx picture;
        Picker->ipThumbnail->GetImage(picture, index);
        return picture.Bitmap()->Handle();
    }
    // Moves the scroll bar with picture Index selected and lets the picker idle.
    void MovePicture(int index, int frame)
    {
        Picker->frmImageBrowser->SetSelectedIndex(index);
        Picker->sbFrame->SetPosition(frame);
        Picker->ApplicationIdle();
    }
    QString WriteNoMovie() const
    {
        QFile file(Dir.filePath("notes.avi"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a movie");
        return file.fileName();
    }

    QTemporaryDir Dir;
    QString Movie;
    std::unique_ptr<TAppFrame> Frame;
    QStringList Messages;
    TMessageScript Answers;
    std::unique_ptr<TfrmMPSelect> Picker;
};

// Calls Action with the file dialog as soon as it is up.
void WhenFileDialog(std::function<void(QFileDialog&)> action)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(*dialog);
        }
    });
    poll->start(5);
}

// Calls Action as soon as Condition holds; after two seconds the test fails and the modal
// window is cancelled.
void WhenTrue(std::function<bool()> condition, std::function<void()> action)
{
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, condition = std::move(condition),
                                                     action = std::move(action)] {
        const bool holds = condition();
        if (!holds && clock.elapsed() < 2000)
            return;
        poll->stop();
        poll->deleteLater();
        if (holds) {
            action();
        } else {
            ADD_FAILURE() << "the condition never held";
            if (auto* form = dynamic_cast<vcl::TForm*>(QApplication::activeModalWidget()))
                form->SetModalResult(vcl::mrCancel);
        }
    });
    poll->start(5);
}

void Choose(QFileDialog& dialog, const QString& path)
{
    dialog.selectFile(path);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

TEST_F(MPSelectTest, AMovieSpreadsThePicturesOverItsFrames)
{
    EXPECT_EQ(Picker->windowTitle(), QStringLiteral("動画の切出し"));
    EXPECT_EQ(Picker->HelpContext(), 7002);
    EXPECT_EQ(Picker->PictureCount(), 4);
    EXPECT_EQ(Picker->Positions(), TPositions(4, -1));
    EXPECT_FALSE(Picker->MovieOpen());
    EXPECT_EQ(FramePicture(0)->Width(), 1) << "no movie: 1 by 1";

    ASSERT_TRUE(Picker->SetMovie(Movie));
    EXPECT_EQ(Picker->GetMovieFileName(), Movie);
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 67, 99}));
    EXPECT_EQ(Captions(), (QStringList{"No.1(1)", "No.2(34)", "No.3(68)", "No.4(100)"}));
    EXPECT_EQ(Picker->sbFrame->Min(), 0);
    EXPECT_EQ(Picker->sbFrame->Max(), 99);
    EXPECT_EQ(Picker->sbFrame->Position(), 0);
    EXPECT_EQ(Picker->lblStartFrame->Caption(), QStringLiteral("1"));
    EXPECT_EQ(Picker->lblEndFrame->Caption(), QStringLiteral("100"));
    EXPECT_EQ(Picker->lblCurrentFrame->Caption(), QStringLiteral("1"));
    EXPECT_EQ(Picker->frmImageBrowser->GetSelectedIndex(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ShowsTestFrame(FramePicture(i), Picker->Positions()[static_cast<size_t>(i)])) << i;
    Picker->ApplicationIdle();
    EXPECT_EQ(Picker->edtFileName->Text(), QStringLiteral("scene.avi"));
    EXPECT_EQ(Picker->lblFrameSize->Caption(), QStringLiteral("32 x 24"));
    EXPECT_TRUE(Picker->btnEvenly->isEnabled());

    EXPECT_FALSE(Picker->SetMovie(WriteNoMovie()));
    EXPECT_EQ(Picker->GetMovieFileName(), Movie) << "a failed movie changes nothing";
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 67, 99}));
}

TEST_F(MPSelectTest, TheScrollBarGivesTheSelectedPictureItsFrameOnIdle)
{
    ASSERT_TRUE(Picker->SetMovie(Movie));
    Picker->frmImageBrowser->SetSelectedIndex(2);
    Picker->sbFrame->SetPosition(50);
    EXPECT_EQ(Picker->lblCurrentFrame->Caption(), QStringLiteral("51"));
    EXPECT_EQ(Picker->Positions()[2], 67) << "not before idle";
    Picker->ApplicationIdle();
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 50, 99}));
    EXPECT_EQ(Captions().value(2), QStringLiteral("No.3(51)"));
    EXPECT_TRUE(ShowsTestFrame(FramePicture(2), 50));
    EXPECT_EQ(Picker->frmImageBrowser->GetSelectedIndex(), 2);

    // A click on a thumbnail brings the scroll bar to its frame without moving any picture.
    Picker->frmImageBrowser->SetSelectedIndex(3);
    Picker->frmImageBrowser->ClickAction->Execute();
    EXPECT_EQ(Picker->sbFrame->Position(), 99);
    EXPECT_EQ(Picker->lblCurrentFrame->Caption(), QStringLiteral("100"));
    Picker->ApplicationIdle();
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 50, 99}));
}

TEST_F(MPSelectTest, EvenlyAndInitialSpreadThePositionsAgain)
{
    ASSERT_TRUE(Picker->SetMovie(Movie));
    MovePicture(0, 10);
    MovePicture(3, 90);
    Picker->btnEvenly->click();
    EXPECT_EQ(Picker->Positions(), (TPositions{10, 37, 64, 90}));
    EXPECT_EQ(Picker->frmImageBrowser->GetSelectedIndex(), 3);
    EXPECT_TRUE(ShowsTestFrame(FramePicture(1), 37));
    Picker->btnInitial->click();
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 67, 99}));
    EXPECT_EQ(Picker->sbFrame->Position(), 99) << "the selected picture's frame";
    EXPECT_EQ(Captions(), (QStringList{"No.1(1)", "No.2(34)", "No.3(68)", "No.4(100)"}));
}

TEST_F(MPSelectTest, ThePictureCountKeepsTheEarlierPositions)
{
    ASSERT_TRUE(Picker->SetMovie(Movie));
    Picker->sePictureCount->SetValue(5);
    EXPECT_EQ(Picker->PictureCount(), 5);
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 33, 67, 67, 67}));
    EXPECT_EQ(Captions().size(), 5);
    EXPECT_TRUE(ShowsTestFrame(FramePicture(4), 67));

    // Raised from one picture, the first keeps its frame (and the others repeat it).
    Picker->sePictureCount->SetValue(1);
    EXPECT_EQ(Picker->Positions(), (TPositions{0}));
    MovePicture(0, 40);
    Picker->sePictureCount->SetValue(3);
    EXPECT_EQ(Picker->Positions(), (TPositions{40, 40, 40}));
    EXPECT_EQ(Captions(), (QStringList{"No.1(41)", "No.2(41)", "No.3(41)"}));
    EXPECT_EQ(Picker->frmImageBrowser->GetSelectedIndex(), 0);
    EXPECT_EQ(Picker->sbFrame->Position(), 40);
}

TEST_F(MPSelectTest, AMovieWhoseLastFrameDoesNotDecodeGivesASmallPictureThere)
{
    const QString broken = Dir.filePath("broken.avi");
    WriteTestMovie(broken, {TTestMovieKind::MjpegAvi, 12, 32, 24, 1, true});
    ASSERT_TRUE(Picker->SetMovie(broken));
    EXPECT_EQ(Picker->Positions(), (TPositions{0, 4, 8, 11}));
    EXPECT_TRUE(ShowsTestFrame(FramePicture(1), 4));
    const vcl::HBITMAP last = FramePicture(3);
    EXPECT_EQ(last->Width(), 10);
    EXPECT_EQ(last->Height(), 10);
}

TEST_F(MPSelectTest, WithoutAMovieThePickerAsksForOneAndClosesWhenNoneOpens)
{
    // Cancelled file dialog.
    WhenFileDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(Picker->ShowModal(), vcl::mrCancel);
    EXPECT_FALSE(Picker->btnEvenly->isEnabled());
    EXPECT_FALSE(Picker->btnInitial->isEnabled());
    EXPECT_TRUE(Picker->imgPreview->isHidden());

    // A file that is no movie.
    Picker = std::make_unique<TfrmMPSelect>(nullptr);
    const QString noMovie = WriteNoMovie();
    Answers.emplace_back(QStringLiteral("動画シーンの取得ができませんでした。"), vcl::mrOk);
    WhenFileDialog([noMovie](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("動画ファイルの選択"));
        EXPECT_EQ(dialog.nameFilters().size(), 5);
        Choose(dialog, noMovie);
    });
    EXPECT_EQ(Picker->ShowModal(), vcl::mrCancel);
    EXPECT_EQ(Messages.size(), 1);

    // A movie: the picker stays; OK stores the picture count for the next picker.
    Picker = std::make_unique<TfrmMPSelect>(nullptr);
    WhenFileDialog([this](QFileDialog& dialog) { Choose(dialog, Movie); });
    WhenTrue([this] { return Picker->MovieOpen() && Picker->gbFrames->isVisible(); },
             [this] {
                 EXPECT_EQ(Picker->edtFileName->Text(), QStringLiteral("scene.avi"));
                 Picker->sePictureCount->SetValue(6);
                 Picker->btnOk->click();
             });
    EXPECT_EQ(Picker->ShowModal(), vcl::mrOk);
    EXPECT_EQ(Picker->PictureCount(), 6);
    EXPECT_EQ(TfrmMPSelect::PictureCountMemory(), 6);
    EXPECT_EQ(TfrmMPSelect(nullptr).PictureCount(), 6);

    // A movie set before: no file dialog; cancel stores nothing.
    Picker = std::make_unique<TfrmMPSelect>(nullptr);
    ASSERT_TRUE(Picker->SetMovie(Movie));
    Picker->sePictureCount->SetValue(4);
    WhenModal([this](QWidget*) { Picker->btnOk->click(); });
    EXPECT_EQ(Picker->ShowModal(), vcl::mrOk);
    EXPECT_EQ(TfrmMPSelect::PictureCountMemory(), 4);
}

} // namespace
