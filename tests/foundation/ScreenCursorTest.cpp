#include "foundation/USupportUtil.h"

#include "platform/ui/Screen.h"
#include "support/ApplicationFixture.h"

#include <QBitmap>
#include <QPixmap>

namespace {

using ScreenCursorTest = ApplicationFixture;

QCursor Painted(Qt::GlobalColor color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(color);
    return QCursor(pixmap, 0, 31);
}

TEST_F(ScreenCursorTest, TakesTheHighestFreeSlotAndPassesOverTakenOnes)
{
    ASSERT_NE(vcl::Screen, nullptr);
    vcl::Screen->SetCursors(255, Painted(Qt::red));
    const QCursor dropper = Painted(Qt::blue);

    const int slot = AddScreenCursor(dropper);
    EXPECT_EQ(slot, 254);
    EXPECT_EQ(vcl::Screen->Cursors(254), dropper);
    EXPECT_EQ(vcl::Screen->Cursors(254).hotSpot(), QPoint(0, 31));
    EXPECT_EQ(AddScreenCursor(Painted(Qt::green)), 253);
}

TEST_F(ScreenCursorTest, AnswersZeroWhenEverySlotIsTaken)
{
    const QCursor taken = Painted(Qt::red);
    for (int slot = 1; slot <= 255; ++slot)
        vcl::Screen->SetCursors(static_cast<vcl::TCursor>(slot), taken);
    EXPECT_EQ(AddScreenCursor(Painted(Qt::blue)), 0);
    EXPECT_EQ(vcl::Screen->Cursors(1), taken);
}

} // namespace
