/*
 * Checks what the global Screen reports about forms, focus, cursors and size. The form and focus
 * tests show or focus real windows and record the change events, and the cursor tests compare
 * Screen with Qt's own override cursor. Screen is freed together with FApplication, so nothing may
 * use it after that is reset.
 */
#include "support/ApplicationFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Form.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

using namespace vcl;

namespace {
using ScreenTest = ApplicationFixture;
}

TEST_F(ScreenTest, ActiveFormFollowsTheActivatedFormOnly)
{
    int changes = 0;
    Screen->OnActiveFormChange = [&](TObject* sender) {
        EXPECT_EQ(sender, Screen);
        ++changes;
    };
    // On the heap because the test deletes it while it is the active form.
    auto* first = new TForm(nullptr);
    TForm second(nullptr);
    first->Show();
    // Activation arrives through the event loop, so events have to run before the active form can
    // be checked.
    RunEventsFor(20);
    EXPECT_EQ(Screen->ActiveForm(), first);
    second.Show();
    RunEventsFor(20);
    EXPECT_EQ(Screen->ActiveForm(), &second);
    EXPECT_EQ(changes, 2);

    // A window that is not a form leaves the active form as it was.
    QWidget plain;
    plain.show();
    plain.activateWindow();
    RunEventsFor(20);
    EXPECT_EQ(Screen->ActiveForm(), &second);

    first->Show();
    RunEventsFor(20);
    EXPECT_EQ(Screen->ActiveForm(), first);
    delete first;
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
    // The third change was the return to the first form. Deleting it cleared ActiveForm without
    // another event.
    EXPECT_EQ(changes, 3);
}

TEST_F(ScreenTest, ActiveControlFollowsTheFocus)
{
    TForm form(nullptr);
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    form.Show();
    RunEventsFor(20);
    std::vector<QWidget*> seen;
    // Set only after the form has been shown and its events have run, so focus changes from
    // showing it are not recorded.
    Screen->OnActiveControlChange = [&](TObject*) { seen.push_back(Screen->ActiveControl()); };
    b->setFocus();
    a->setFocus();
    EXPECT_EQ(seen, (std::vector<QWidget*>{b, a}));
    delete a;
    EXPECT_NE(Screen->ActiveControl(), a);
}

TEST_F(ScreenTest, CursorOverridesTheControlsCursorsUntilItIsDefaultAgain)
{
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors. Setting one twice and then another must still leave a single
    // override, or the one crDefault below would not bring the override back to null.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crCross);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(Screen->Cursor(), crCross);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Freeing the screen with the application takes its cursor away too.
    Screen->SetCursor(crAppStart);
    // Destroys Screen too, so the check that follows asks Qt and no longer Screen.
    FApplication.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenTest, AnInstalledCursorTakesItsNumberAlsoWhileItOverrides)
{
    constexpr TCursor number = 3;
    // A number with no cursor installed gives the arrow.
    EXPECT_EQ(Screen->Cursors(number).shape(), Qt::ArrowCursor);
    Screen->SetCursor(number);
    QPixmap picture(16, 16);
    picture.fill(Qt::black);
    // The number is already in use as the override, so the override itself has to be exchanged,
    // not just the table entry. The hot spot shows that this very cursor was stored.
    Screen->SetCursors(number, QCursor(picture, 4, 5));
    EXPECT_EQ(Screen->Cursors(number).hotSpot(), QPoint(4, 5));
    EXPECT_EQ(ScreenCursor(number).shape(), Qt::BitmapCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    // Predefined numbers are untouched; replacing installs the new one.
    EXPECT_EQ(ScreenCursor(crHourGlass).shape(), Qt::WaitCursor);
    Screen->SetCursors(number, QCursor(Qt::CrossCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    Screen->SetCursor(crDefault);
}

TEST_F(ScreenTest, SizeIsThePrimaryScreensAndFormsAreIndexedWithinRange)
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(Screen->Width(), size.width());
    EXPECT_EQ(Screen->Height(), size.height());
    EXPECT_GT(Screen->PixelsPerInch(), 0);
    TForm form(nullptr);
    EXPECT_EQ(Screen->Forms(0), &form);
    // With one form, 0 is the only valid index; both neighbours raise the error.
    EXPECT_THROW(Screen->Forms(1), EListError);
    EXPECT_THROW(Screen->Forms(-1), EListError);
}
