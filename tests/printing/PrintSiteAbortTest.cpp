// The print site when the job is aborted while objects draw, and when drawing fails.
#include "PrintSiteFixture.h"
#include "TripRect.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Puts three boxes on face 0 whose class counts its draws and living instances in statics and
// calls the static OnDraw hook. A test sets the hook to act on the second box, so that something
// is drawn before the trouble and something is left after it.
class PrintSiteAbort : public PrintSiteFixture {
protected:
    void SetUp() override
    {
        PrintSiteFixture::SetUp();
        vcl::RegisterClass(TTripRect::StaticClassInfo());
        TDOList list;
        for (int i = 0; i < 3; ++i) {
            auto* box = new TTripRect(nullptr);
            box->SetLogRect({i * 100, 0, i * 100 + 80, 80});
            box->SetFillInside(true);
            list.Add(box);
        }
        Document->WriteFace(0, list);
        list.FreeObjects();
        // The counter is static and outlives a test, so it is zeroed once the setup is done.
        TTripRect::Draws = 0;
    }
    void TearDown() override
    {
        // The hook is static too; left set, it would fire in the next test.
        TTripRect::OnDraw = nullptr;
        vcl::UnRegisterClass(TTripRect::StaticClassInfo());
        PrintSiteFixture::TearDown();
    }
};

} // namespace

TEST_F(PrintSiteAbort, AnAbortWhileDrawingSkipsTheRestAndHandsNothingToThePrinter)
{
    TTripRect::OnDraw = [](int draw) {
        if (draw == 2)
            vcl::Printer()->Abort();
    };
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    printSpec.Copies = 2;
    EXPECT_NO_THROW(Print(printSpec));
    // Two draws out of three boxes and two copies: neither the third box nor the second copy is
    // begun.
    EXPECT_EQ(TTripRect::Draws, 2);
    ASSERT_EQ(Fake->Jobs.size(), 1u);
    EXPECT_FALSE(Fake->Jobs.front().Committed);
    EXPECT_FALSE(vcl::Printer()->Printing());
    EXPECT_EQ(TTripRect::Living, 0);
}

TEST_F(PrintSiteAbort, AFailureWhileDrawingAbortsTheJobAndPassesOn)
{
    TTripRect::OnDraw = [](int draw) {
        if (draw == 2)
            throw vcl::EInvalidOperation(QStringLiteral("描画に失敗しました"));
    };
    TPrintSpec printSpec;
    printSpec.AllFaces = true;
    EXPECT_THROW(Print(printSpec), vcl::EInvalidOperation);
    ASSERT_EQ(Fake->Jobs.size(), 1u);
    EXPECT_FALSE(Fake->Jobs.front().Committed); // a half-drawn sheet is not printed
    EXPECT_TRUE(vcl::Printer()->Aborted());
    EXPECT_EQ(TTripRect::Living, 0);
    // The printer takes the next job.
    TTripRect::OnDraw = nullptr;
    Print(printSpec);
    // The newest job is at the back; the front is still the aborted one.
    EXPECT_TRUE(Fake->Jobs.back().Committed);
}
