// The source manager against SANE's test backend (tests/support/sane: two devices, colour
// pattern at 50 dpi): selection, the source window's options and buttons, transfers in
// each pixel format, the feeder, and the failures the backend can be told to give.

#include "platform/core/GlobalMemory.h"
#include "platform/scanning/TwainDsm.h"
#include "platform/ui/Application.h"

#include "support/ApplicationFixture.h"
#include "support/SourceWindowDriver.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <optional>

using namespace vcl;

namespace {

// A packed DIB's header fields and first palette entry and pixel byte.
struct TDibFacts {
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t BitCount = 0;
    int32_t PixelsPerMetre = 0;
    // The three colour bytes of palette entry 1; they stay zero for a 24-bit image, which has no
    // palette.
    uint8_t Palette1[3] = {};
    // With one bit per pixel this holds the first eight pixels, so 0xFF means that all eight use
    // entry 1.
    uint8_t FirstBits = 0;
};

// Reads the fields at their fixed places in the 40-byte bitmap header. A handle that cannot be
// locked gives all zeros, which the callers' checks on size or bit count then report. The block
// stays with the caller, who frees it.
TDibFacts Facts(HGLOBAL dib)
{
    TDibFacts facts;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!bytes)
        return facts;
    std::memcpy(&facts.Width, bytes + 4, 4);
    std::memcpy(&facts.Height, bytes + 8, 4);
    std::memcpy(&facts.BitCount, bytes + 14, 2);
    std::memcpy(&facts.PixelsPerMetre, bytes + 24, 4);
    // Palette entries take four bytes each, so the pixels begin at 40 for 24 bits, at 40 + 4 * 2 =
    // 48 for 1 bit and at 40 + 4 * 256 = 1064 for 8 bits. Entry 1 begins at 44.
    const int colours = facts.BitCount == 24 ? 0 : 1 << facts.BitCount;
    if (colours)
        std::memcpy(facts.Palette1, bytes + 40 + 4, 3);
    facts.FirstBits = bytes[40 + 4 * colours];
    GlobalUnlock(dib);
    return facts;
}

// Plays the part of a scanning application: it owns the parent window, the identities of
// application and source, and the message hook by which the source's notices arrive. The helpers
// cover the usual order of calls: open the manager, select, open and enable a source, press Scan,
// transfer, end the transfer.
class TwainDsmTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        FParent.show();
        // The source has no other way here to tell the application something: each window message
        // is offered to it, and one it claims carries the notice in TWMessage. Marking the message
        // handled keeps it from going further.
        FApplication->OnMessage = [this](tagMSG& msg, bool& handled) {
            TW_EVENT event;
            event.pEvent = &msg;
            // The Id stays 0 until a source has been selected, so messages before that are not
            // offered.
            if (FSource.Id && Call(&FSource, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT) {
                handled = true;
                FNotice = event.TWMessage;
            }
        };
        std::strcpy(FApp.ProductName, "tests");
    }
    void TearDown() override
    {
        HWND none = 0;
        // Closes the manager while the application still exists. The result is not checked,
        // because a test may already have left things in a different state.
        Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &none);
        ApplicationFixture::TearDown();
    }

    TW_UINT16 Call(TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
    {
        return DSM_Entry(&FApp, dest, dg, dat, msg, data);
    }
    TW_UINT16 Condition(TW_IDENTITY* dest)
    {
        // The destination decides whose condition is read: null asks the manager, an identity asks
        // that source. A test must therefore ask the side that reported the failure.
        TW_STATUS status;
        Call(dest, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }
    TW_UINT16 OpenManager()
    {
        HWND parent = WindowHandle(&FParent);
        return Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);
    }
    // Picks Row in the selection; -1 cancels.
    TW_UINT16 Select(int row)
    {
        // Set up before the call below, because the selection runs a modal dialog and returns only
        // once that has been answered.
        WhenModal([row](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("Sources"));
            if (list)
                list->setCurrentRow(row);
            dialog->findChild<QAbstractButton*>(row < 0 ? QStringLiteral("Cancel") : QStringLiteral("Select"))->click();
        });
        return Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &FSource);
    }
    // Manager open, the first device selected, opened and enabled.
    void Enable()
    {
        // Each step needs the one before it. A failing ASSERT leaves only this helper, so the
        // calling test goes on and fails at its next step.
        ASSERT_EQ(OpenManager(), TWRC_SUCCESS);
        ASSERT_EQ(Select(0), TWRC_SUCCESS);
        ASSERT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &FSource), TWRC_SUCCESS);
        TW_USERINTERFACE ui;
        ui.ShowUI = 1;
        ui.hParent = reinterpret_cast<TW_HANDLE>(WindowHandle(&FParent));
        ASSERT_EQ(Call(&FSource, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
        ASSERT_NE(SourceWindow(), nullptr);
    }
    // Presses the window's button and answers the notice the application took from it.
    std::optional<TW_UINT16> Press(const char* button)
    {
        // Drops the notice of an earlier press, which would otherwise end the wait at once and be
        // returned as the new one.
        FNotice.reset();
        ClickSourceButton(button);
        // The notice arrives through the event loop, so events are run until it is there. After
        // 100 rounds the result stays empty and compares unequal to any message.
        for (int i = 0; i < 100 && !FNotice; ++i)
            QCoreApplication::processEvents();
        return FNotice;
    }
    // On success the caller owns the block and has to free it. The handle starts as null, so a
    // failed transfer that sets nothing leaves dib null.
    TW_UINT16 Transfer(HGLOBAL& dib)
    {
        TW_HANDLE handle = nullptr;
        const TW_UINT16 rc = Call(&FSource, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
        dib = static_cast<HGLOBAL>(handle);
        return rc;
    }
    // Returns how many images are still waiting: 0 for none, 0xFFFF when the number is not known.
    TW_UINT16 EndTransfer()
    {
        TW_PENDINGXFERS pending;
        EXPECT_EQ(Call(&FSource, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
        return pending.Count;
    }

    QWidget FParent;
    TW_IDENTITY FApp;
    TW_IDENTITY FSource;
    // The last notice from the source, set by the message hook and empty while none has come.
    std::optional<TW_UINT16> FNotice;
};

TEST_F(TwainDsmTest, MissingLibraryFailsWithNoSource)
{
    qputenv("LABELDESIGNER_SANE_LIBRARY", "/nonexistent/libsane.so.1");
    const TW_UINT16 rc = OpenManager();
    // Restored before the second opening, which must search for the library afresh and not
    // remember the failure.
    qunsetenv("LABELDESIGNER_SANE_LIBRARY");
    EXPECT_EQ(rc, TWRC_FAILURE);
    EXPECT_EQ(Condition(nullptr), TWCC_NODS);
    EXPECT_EQ(OpenManager(), TWRC_SUCCESS) << "a later opening finds the library";
}

TEST_F(TwainDsmTest, SelectionNamesTheChosenDeviceAndCancelChangesNothing)
{
    ASSERT_EQ(OpenManager(), TWRC_SUCCESS);
    EXPECT_NE(FApp.Id, 0u);
    ASSERT_EQ(Select(1), TWRC_SUCCESS);
    EXPECT_STREQ(FSource.ProductName, "test:1");
    // Kept to show that a cancelled selection leaves the identity alone, and that another device
    // gets a different Id.
    const TW_UINT32 second = FSource.Id;
    EXPECT_EQ(Select(-1), TWRC_CANCEL);
    EXPECT_EQ(FSource.Id, second);
    ASSERT_EQ(Select(0), TWRC_SUCCESS);
    EXPECT_STREQ(FSource.ProductName, "test:0");
    EXPECT_NE(FSource.Id, second);
}

TEST_F(TwainDsmTest, ScansInEachPixelFormat)
{
    struct Case {
        const char* Mode;
        const char* Depth;
        const char* Picture;
        uint16_t BitCount;
        uint8_t Palette1; // grey level of entry 1
        uint8_t FirstBits;
    };
    // Grey at 16 bits comes out as an 8-bit image. In the 8-bit palette entry 1 has grey level 1,
    // so the pixel byte is the grey level itself: 0xFF for white, 0x00 for black.
    const Case cases[] = {
        {"Color", "8", "Solid white", 24, 0, 0xFF},
        {"Gray", "8", "Solid white", 8, 1, 0xFF},
        {"Gray", "16", "Solid black", 8, 1, 0x00},
        // SANE's 1 is black, and so is the palette's entry 1.
        {"Gray", "1", "Solid black", 1, 0, 0xFF},
        {"Gray", "1", "Solid white", 1, 0, 0x00},
    };
    // Enabled once for all rows: ending each transfer with nothing pending must leave the source
    // ready for the next Scan.
    Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Mode) + " " + c.Depth + " " + c.Picture);
        ChooseOption("mode", c.Mode);
        ChooseOption("depth", c.Depth);
        ChooseOption("test-picture", c.Picture);
        ASSERT_EQ(Press("Scan"), MSG_XFERREADY);
        HGLOBAL dib = nullptr;
        ASSERT_EQ(Transfer(dib), TWRC_XFERDONE);
        const TDibFacts facts = Facts(dib);
        GlobalFree(dib);
        EXPECT_EQ(facts.BitCount, c.BitCount);
        EXPECT_GT(facts.Width, 0);
        EXPECT_GT(facts.Height, 0);
        if (c.BitCount != 24) {
            EXPECT_EQ(facts.Palette1[0], c.Palette1);
        }
        EXPECT_EQ(facts.FirstBits, c.FirstBits);
        EXPECT_EQ(EndTransfer(), 0) << "a flatbed has nothing more";
    }
}

TEST_F(TwainDsmTest, ResolutionAndAreaGiveTheImageSize)
{
    Enable();
    ChooseOption("mode", "Gray");
    // 508 dpi is 508 / 25.4 = 20 pixels per millimetre, so an area of 150 by 100 mm gives 3000 by
    // 2000 pixels, and a metre has 20000.
    SetNumberOption("resolution", 508);
    SetNumberOption("br-x", 150);
    SetNumberOption("br-y", 100);
    ASSERT_EQ(Press("Scan"), MSG_XFERREADY);
    HGLOBAL dib = nullptr;
    ASSERT_EQ(Transfer(dib), TWRC_XFERDONE);
    const TDibFacts facts = Facts(dib);
    GlobalFree(dib);
    EXPECT_EQ(facts.Width, 3000);
    EXPECT_EQ(facts.Height, 2000);
    EXPECT_EQ(facts.PixelsPerMetre, 20000);
}

TEST_F(TwainDsmTest, FeederLeavesTheCountOpenUntilItIsEmpty)
{
    Enable();
    ChooseOption("source", "Automatic Document Feeder");
    ASSERT_EQ(Press("Scan"), MSG_XFERREADY);
    int sheets = 0;
    // One press of Scan covers the whole stack. The source learns that the feeder is empty only
    // when it tries the next sheet, so the loop ends on the cancelled eleventh transfer.
    for (;;) {
        HGLOBAL dib = nullptr;
        const TW_UINT16 rc = Transfer(dib);
        if (rc != TWRC_XFERDONE) {
            EXPECT_EQ(rc, TWRC_CANCEL) << "the empty feeder";
            break;
        }
        GlobalFree(dib);
        ++sheets;
        // 0xFFFF after every sheet, the tenth included, because the source cannot know whether
        // another follows.
        ASSERT_EQ(EndTransfer(), 0xFFFF);
        // Keeps a feeder that never runs empty from looping for ever.
        ASSERT_LE(sheets, 10);
    }
    EXPECT_EQ(sheets, 10);
    TW_PENDINGXFERS pending;
    // Clears the transfer left pending by the cancelled one; Scan can then be pressed again.
    EXPECT_EQ(Call(&FSource, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(pending.Count, 0);
    EXPECT_EQ(Press("Scan"), MSG_XFERREADY) << "enabled again after the reset";
}

TEST_F(TwainDsmTest, ReadFailuresGiveCancelOrAConditionCode)
{
    struct Case {
        const char* Status;
        TW_UINT16 Result;
        TW_UINT16 Condition;
    };
    // Cancelling and an empty feeder are no errors, so they end in a cancel with the condition at
    // success. The other rows fail, and only lack of memory has a condition of its own.
    const Case cases[] = {
        {"SANE_STATUS_CANCELLED", TWRC_CANCEL, TWCC_SUCCESS},
        {"SANE_STATUS_NO_DOCS", TWRC_CANCEL, TWCC_SUCCESS},
        {"SANE_STATUS_IO_ERROR", TWRC_FAILURE, TWCC_OPERATIONERROR},
        {"SANE_STATUS_JAMMED", TWRC_FAILURE, TWCC_OPERATIONERROR},
        {"SANE_STATUS_NO_MEM", TWRC_FAILURE, TWCC_LOWMEMORY},
        {"SANE_STATUS_EOF", TWRC_FAILURE, TWCC_OPERATIONERROR}, // an empty image
    };
    Enable();
    // The backend's reader must not block on a full pipe, which its cancel would wait for:
    // a grey image of 50 dpi fits.
    ChooseOption("mode", "Gray");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        ChooseOption("read-return-value", c.Status);
        ASSERT_EQ(Press("Scan"), MSG_XFERREADY);
        HGLOBAL dib = nullptr;
        EXPECT_EQ(Transfer(dib), c.Result);
        // No block may be handed out for a failed read, as the application would not free it.
        EXPECT_EQ(dib, nullptr);
        EXPECT_EQ(Condition(&FSource), c.Condition);
        TW_PENDINGXFERS pending;
        // Clears the failed transfer, so that the next row can start with a new Scan.
        ASSERT_EQ(Call(&FSource, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    }
}

TEST_F(TwainDsmTest, CloseButtonAndCloseBoxAskToClose)
{
    Enable();
    EXPECT_EQ(Press("Close"), MSG_CLOSEDSREQ);
    FNotice.reset();
    // Closing the window from its frame must only send the request, just as the Close button does;
    // the application decides when to disable the source.
    SourceWindow()->close();
    for (int i = 0; i < 100 && !FNotice; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(FNotice, MSG_CLOSEDSREQ);
    ASSERT_NE(SourceWindow(), nullptr) << "the window stays until the source is disabled";
    TW_USERINTERFACE ui;
    // Disabling takes the window away, and only then may the source be closed.
    EXPECT_EQ(Call(&FSource, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    EXPECT_EQ(SourceWindow(), nullptr);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &FSource), TWRC_SUCCESS);
}

TEST_F(TwainDsmTest, CallsOutOfOrderFailWithASequenceError)
{
    // The manager is not open yet, so there is nothing to select from.
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &FSource), TWRC_FAILURE);
    EXPECT_EQ(Condition(nullptr), TWCC_SEQERROR);
    Enable();
    HGLOBAL dib = nullptr;
    // The source is enabled, but Scan was not pressed, so there is no image to fetch.
    EXPECT_EQ(Transfer(dib), TWRC_FAILURE) << "no transfer is ready";
    EXPECT_EQ(Condition(&FSource), TWCC_SEQERROR);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &FSource), TWRC_FAILURE) << "still enabled";
    // Closing a source is a request to the manager, so its condition is found there and not at the
    // source.
    EXPECT_EQ(Condition(nullptr), TWCC_SEQERROR);
    // A message that is not the source's passes.
    tagMSG other;
    other.message = WM_HELP;
    TW_EVENT event;
    event.pEvent = &other;
    EXPECT_EQ(Call(&FSource, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
    // The answer must also clear the notice, so the application does not take an old one for new.
    EXPECT_EQ(event.TWMessage, MSG_NULL);
}

TEST_F(TwainDsmTest, TheWindowTakesTheUsersClicksUnderTheModalWindowItComesUpUnder)
{
    // the acquisition dialog is modal while the source's window is up
    QWidget modal;
    // Shown before the source is enabled, so that the source's window comes up while another
    // window already blocks the rest of the application.
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    Enable();
    QWidget* window = SourceWindow();
    window->show();
    // The click goes to the native window, which has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* scan = window->findChild<QAbstractButton*>(QStringLiteral("Scan"));
    FNotice.reset();
    // a click as the window system delivers it, which a blocked window would not get
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, scan->mapTo(window, scan->rect().center()));
    for (int i = 0; i < 100 && !FNotice; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(FNotice, MSG_XFERREADY);
    TW_USERINTERFACE ui;
    EXPECT_EQ(Call(&FSource, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    EXPECT_EQ(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &FSource), TWRC_SUCCESS);
}

} // namespace
