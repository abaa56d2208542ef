/*
 * Tests the about form in its modes 0, the splash, 1, the about box, and 2, the credits, together
 * with the roll control that shows the credits. Handlers such as Timer1Timer are called directly
 * instead of waiting for their events; the event loop then runs briefly so that a requested close
 * can take effect. Closing frees the form, so the tests that close one watch it through a
 * QPointer, while others hold it in a unique_ptr. The fixture's frame has to exist before a form
 * is shown, because the version text depends on it.
 */
#include "controls/FAbout.h"
#include "controls/StaffRoll.h"
#include "controls/UImageEx.h"

#include "imaging/UImagePack.h"

#include "foundation/UAppFrame.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"

#include "support/ApplicationFixture.h"

#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A main window with the start-up button the splash hands over to.
class TTestMainForm : public vcl::TForm {
public:
    // Clicks counts the hand-over from the splash, and would equally betray a mouse click that got
    // through to the disabled window.
    explicit TTestMainForm(vcl::TComponent* owner) : vcl::TForm(owner)
    {
        SetName(QStringLiteral("frmMain"));
        resize(600, 400);
        btnStartupFinished = new vcl::TBitBtn(this);
        btnStartupFinished->SetName(QStringLiteral("btnStartupFinished"));
        btnStartupFinished->setParent(this);
        btnStartupFinished->setGeometry(10, 10, 80, 24);
        btnStartupFinished->OnClick = [this](vcl::TObject*) { ++Clicks; };
    }
    vcl::TBitBtn* btnStartupFinished;
    int Clicks = 0;
};

// The forms on a frame, whose macros give the version.
class AboutForm : public ApplicationFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first and goes last, so the frame lives entirely within it. The
        // macro value is set before Loaded, which is called by hand because no component stream
        // loads this frame.
        ApplicationFixture::SetUp();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->Loaded();
    }
    void TearDown() override
    {
        Frame.reset();
        ApplicationFixture::TearDown();
    }
    // A form of the mode, shown.
    TfrmAbout* Show(int mode)
    {
        // C++ does not call AfterConstruction by itself, so it is called here, and the mode is
        // chosen before the form is shown. The form is freed by its own closing or by a caller
        // that takes it into a unique_ptr.
        auto* form = new TfrmAbout(vcl::Application);
        form->AfterConstruction();
        form->SetMode(mode);
        form->Show();
        return form;
    }
    // The average of the first colour byte of the form's pixels.
    static int Brightness(QWidget& widget)
    {
        // RGB32 gives pixel() one fixed layout. qGray weighs red, green and blue into 0 to 255,
        // and the 64-bit sum has room for a large form.
        const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y));
        return static_cast<int>(sum / (image.width() * image.height()));
    }

    std::unique_ptr<TAppFrame> Frame;
};

} // namespace

TEST_F(AboutForm, TheSplashKeepsTheMainWindowDisabledAndHandsOverOnceWhenItCloses)
{
    TTestMainForm* main = nullptr;
    // Fills the pointer and, as the first form created this way, makes it the main form.
    vcl::Application->CreateForm(main);
    ASSERT_EQ(vcl::Application->MainForm(), main);
    main->show();
    QPointer<TfrmAbout> splash = Show(0);
    // Calls the handler for a change of the active form directly. It disables the main window and
    // places the splash above it, which the next checks confirm.
    splash->GlobalNotify1ActiveFormChange(nullptr);
    EXPECT_FALSE(main->isEnabled());
    ASSERT_NE(splash->windowHandle(), nullptr);
    EXPECT_EQ(splash->windowHandle()->transientParent(), main->windowHandle());
    // A disabled window takes no mouse input, so the count must stay at 0.
    QTest::mouseClick(main->btnStartupFinished, Qt::LeftButton);
    EXPECT_EQ(main->Clicks, 0);

    // A key only asks to close: the splash goes at the next idle moment.
    QTest::keyClick(splash.data(), Qt::Key_A);
    EXPECT_TRUE(splash->CloseRequested());
    EXPECT_TRUE(splash->isVisible());
    // Closing and freeing happen in later events, so the loop has to run and be drained before the
    // pointer can be null.
    RunEventsFor(50);
    Drain();
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->Clicks, 1);
    // More time passes to show that the start-up button is not clicked a second time.
    RunEventsFor(20);
    EXPECT_EQ(main->Clicks, 1);
}

TEST_F(AboutForm, TheSplashWaitsForAMainWindowAndItsTimeEndsIt)
{
    QPointer<TfrmAbout> splash = Show(0);
    splash->GlobalNotify1ActiveFormChange(nullptr); // no main window: nothing happens
    EXPECT_TRUE(splash->Timer1->Enabled());
    EXPECT_EQ(splash->Timer1->Interval(), 4000);
    RunEventsFor(20);
    EXPECT_FALSE(splash.isNull());
    // Stands in for the timer's event, so the test need not wait out the four seconds.
    splash->Timer1Timer();
    EXPECT_TRUE(splash->CloseRequested());
    RunEventsFor(50);
    Drain();
    EXPECT_TRUE(splash.isNull());
}

TEST_F(AboutForm, OnlyTheAboutBoxShowsTheVersionAndOnlyTheOthersRunTheTimer)
{
    struct TCase {
        int Mode;
        bool TimerOn;
        bool VersionShown;
    };
    const TCase cases[] = {{0, true, false}, {1, false, true}, {2, true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        // These forms are never closed, so the unique_ptr frees them at the end of each pass.
        std::unique_ptr<TfrmAbout> form(Show(c.Mode));
        EXPECT_EQ(form->Timer1->Enabled(), c.TimerOn);
        EXPECT_EQ(form->lblVersion->isVisible(), c.VersionShown);
        EXPECT_FALSE(form->StaffRoll1->isVisible());
        EXPECT_EQ(form->ImageEx1->size(), QSize(400, 250));
        if (c.VersionShown) {
            const QString version = form->lblVersion->Caption();
            EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(version).hasMatch())
                << version.toStdString();
        }
    }
    // An about box stays above the form that owns it.
    vcl::TForm owner(nullptr);
    owner.show();
    // Belongs to the owner on the stack, which frees it. No mode is set, so this is the form as it
    // is constructed.
    auto* box = new TfrmAbout(&owner);
    box->AfterConstruction();
    box->Show();
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), owner.windowHandle());
}

TEST_F(AboutForm, TheAboutBoxClosesAtAKeyOrAClick)
{
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        QPointer<TfrmAbout> form = new TfrmAbout(vcl::Application);
        form->AfterConstruction();
        // Has to be arranged before ShowModal, which does not return until the form closes. The
        // click falls in the middle of the 400 x 250 image.
        WhenModal([byKey](QWidget* modal) {
            if (byKey)
                QTest::keyClick(modal, Qt::Key_Space);
            else
                QTest::mouseClick(modal, Qt::LeftButton, Qt::NoModifier, QPoint(200, 125));
        });
        EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
        // The form still exists when ShowModal returns; the pending events have to run before the
        // pointer turns null.
        Drain();
        EXPECT_TRUE(form.isNull()); // closing frees it
    }
}

TEST_F(AboutForm, TheCreditsRollDarkensTheImageAndStepsTheRoll)
{
    std::unique_ptr<TfrmAbout> form(Show(2));
    // Measured before the first tick, which starts the roll, darkens the image and shortens the
    // interval to 100 but does not move the text. The next two ticks step it, so three ticks give
    // an offset of 2.
    const int before = Brightness(*form);
    form->Timer1Timer();
    EXPECT_TRUE(form->RollStarted());
    EXPECT_TRUE(form->StaffRoll1->isVisible());
    EXPECT_EQ(form->Timer1->Interval(), 100);
    EXPECT_LT(Brightness(*form), before - 20);
    form->Timer1Timer();
    form->Timer1Timer();
    EXPECT_EQ(form->StaffRoll1->Offset(), 2);
    EXPECT_TRUE(form->StaffRoll1->StaffText()->Text().contains("LGPL") ||
                form->StaffRoll1->StaffText()->Text().contains("Lesser General Public License"));
}

TEST_F(AboutForm, TheRollStoresItsFontAlignmentTextAndRepeatingInThatOrder)
{
    TStaffRoll stored(nullptr);
    stored.SetName(QStringLiteral("StaffRoll1"));
    // Three of the properties are given values here. Repeating is left alone and must be in the
    // stream all the same.
    stored.Font()->SetHeight(-12);
    stored.SetAlignment(vcl::TAlignment::taCenter);
    stored.StaffText()->Add(QStringLiteral("STAFF"));
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, stored);
    const QByteArray bytes(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    std::vector<qsizetype> places;
    for (const char* name : {"Font.Height", "Alignment", "StaffText.Strings", "Repeating"}) {
        // The byte offset of each name; a missing one gives -1 and is reported. Offsets in rising
        // order prove the order of writing.
        places.push_back(bytes.indexOf(name));
        EXPECT_GE(places.back(), 0) << name;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));

    // Writing left the position at the end, so it is set back before reading.
    stream.SetPosition(0);
    TStaffRoll read(nullptr);
    vcl::ReadComponent(stream, read);
    EXPECT_EQ(read.Font()->Height(), -12);
    EXPECT_EQ(read.Alignment(), vcl::TAlignment::taCenter);
    // The list's text ends each line with CR LF, the last one too.
    EXPECT_EQ(read.StaffText()->Text(), QStringLiteral("STAFF\r\n"));
}

TEST_F(AboutForm, TheRollEntersAtTheBottomLeavesAtTheTopAndStartsAgain)
{
    vcl::TForm host(nullptr);
    host.resize(120, 60);
    auto* roll = new TStaffRoll(&host);
    roll->setParent(&host);
    roll->setGeometry(0, 0, 120, 60);
    roll->Font()->SetHeight(-12);
    roll->Font()->SetColor(vcl::clBlack);
    for (const char* line : {"WWWW", "WWWW", "WWWW", "A & B"})
        roll->StaffText()->Add(QString::fromUtf8(line));
    int rolled = 0;
    roll->OnRolled = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, roll);
        ++rolled;
    };
    host.show();
    // The dark rows of the roll: the text's rows on the light background.
    auto darkRows = [&] {
        // One dark pixel is enough to count a row, so the scan leaves the row at the first. Both
        // results stay -1 when the roll shows no text.
        const QImage image = roll->grab().toImage();
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    EXPECT_EQ(darkRows().first, -1); // the text waits below the box
    // A step moves the text up by one pixel: after 20 steps its top is at 60 - 20 = 40, so dark
    // rows may lie only between 40 and 59.
    for (int i = 0; i < 20; ++i)
        roll->Step();
    const auto [first, last] = darkRows();
    EXPECT_GE(first, 40); // it came in at the bottom
    EXPECT_LE(last, 59);
    int steps = 20;
    // The limit keeps a roll that never reports its end from hanging the test; the ASSERT then
    // fails instead.
    while (rolled == 0 && steps < 1000) {
        roll->Step();
        ++steps;
    }
    ASSERT_EQ(rolled, 1);
    EXPECT_EQ(roll->Offset(), 0);
    // A round has to cover the 60 pixels of the box and four lines of 12 pixels, so it takes more
    // than 108 steps.
    EXPECT_GT(steps, 60 + 4 * 12); // the box's height and the four lines
    EXPECT_EQ(darkRows().first, -1);
    // The second round takes as many steps.
    for (int i = 0; i < steps; ++i)
        roll->Step();
    EXPECT_EQ(rolled, 2);
}
