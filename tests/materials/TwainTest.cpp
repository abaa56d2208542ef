// Acquisition through the source manager with SANE's test devices: the selection, the
// acquisition dialog, transfers as BMP streams, the feeder with and without multiple
// transfers, failures, and the closing paths (the source's window, "中止", the dialog's
// close box while the source is enabled), and the user-image dialog's TWAIN page.

#include "materials/UserImageFolderFixture.h"

#include "materials/FSelectUserImage.h"
#include "materials/FTwain.h"
#include "materials/UTwain.h"

#include "controls/UMiscUtils.h"
#include "imaging/UPictureEx.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GlobalMemory.h"
#include "platform/core/Stream.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"

#include "support/ApplicationFixture.h"
#include "support/SourceWindowDriver.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <cfenv>
#include <cstring>
#include <vector>

namespace {


// Gives each test a newly initialised source manager and a transfer folder that must be empty
// again at the end. A scan can fail inside the event loop, where no test could catch the
// exception, so messages reaching the application's handler are gathered in FErrors and compared
// afterwards.
class TwainTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        InitializeTwainManager();
        FApplication->OnException = [this](vcl::TObject*, const vcl::Exception& e) { FErrors << e.Message(); };
        // The transfer files go to a folder of the test's own.
        FSavedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", FTemp.path().toUtf8());
    }
    void TearDown() override
    {
        // The manager ends before the folder is listed, so a file still there now has been left
        // behind and fails the test.
        FinalizeTwainManager();
        EXPECT_EQ(QDir(FTemp.path()).entryList(QDir::Files), QStringList()) << "no transfer file is left";
        qputenv("TMPDIR", FSavedTemp);
        // The limit is a global that a test may lower, as the dialog's shrinking test does;
        // without this the tests after it would get shrunken pictures too.
        ImageLimitSize = INT_MAX;
        ApplicationFixture::TearDown();
    }
    // Runs the selection, picking the device in Row (-1 cancels).
    static bool Select(int row)
    {
        // The handler has to be in place before Execute, which returns only when the dialog has
        // closed. A negative row leaves the list alone and presses Cancel.
        WhenModal([row](QWidget* dialog) {
            if (row >= 0)
                dialog->findChild<QListWidget*>(QStringLiteral("Sources"))->setCurrentRow(row);
            dialog->findChild<QAbstractButton*>(row < 0 ? QStringLiteral("Cancel") : QStringLiteral("Select"))->click();
        });
        TTWainSelectDialog dialog(nullptr);
        return dialog.Execute();
    }
    // Runs the events until the manager's source is closed.
    static void RunUntilClosed()
    {
        // Bounded to 200 rounds, so a source that stays open makes the caller's checks fail
        // instead of hanging the run.
        for (int i = 0; i < 200 && TwainManager().SourceOpen(); ++i)
            RunEventsFor(5);
    }

    QStringList FErrors;
    QTemporaryDir FTemp;
    QByteArray FSavedTemp;
};

// The images and cancels an acquisition hands on.
struct TDelivered {
    // Whole stream contents in order of arrival; the size of the vector is the number of images
    // delivered.
    std::vector<QByteArray> Files;
    int Cancels = 0;
    int Disables = 0;
};

// Hooks both events of twain. The handlers hold delivered by reference, so it must still exist
// whenever twain raises one of them.
void Record(TTwain& twain, TDelivered& delivered)
{
    twain.OnTransferFromStream = [&delivered](vcl::TStream* stream, bool canceled) {
        // A cancel comes with a null stream, so it has to be dealt with before Size is asked for.
        if (canceled) {
            EXPECT_EQ(stream, nullptr);
            ++delivered.Cancels;
            return;
        }
        QByteArray file(static_cast<int>(stream->Size()), '\0');
        stream->ReadBuffer(file.data(), static_cast<int32_t>(file.size()));
        delivered.Files.push_back(file);
    };
    twain.OnDisableSource = [&delivered](vcl::TObject*) { ++delivered.Disables; };
}

// Copies the bytes instead of casting the pointer, because offsets such as 2 are not aligned for a
// 32-bit read. There is no range check: at + 4 must not exceed the size.
uint32_t U32At(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

TEST(DibHeaderAndColourSizeTest, CountsTheColourTableAsTheHeaderKindWants)
{
    struct Case {
        uint32_t HeaderSize;
        uint16_t BitCount;
        uint32_t ClrUsed;
        int Expected;
    };
    // A 40-byte header has 4-byte colour entries and a 12-byte header 3-byte ones. So 8 bits give
    // 256 * 4 = 1024 or 256 * 3 = 768, and 1 bit gives 2 * 4 = 8 or 2 * 3 = 6. A used-colour count
    // of 10 replaces the 256, giving 40, and 24 bits have no table.
    const Case cases[] = {
        {40, 1, 0, 40 + 8},   {40, 4, 0, 40 + 64}, {40, 8, 0, 40 + 1024}, {40, 8, 10, 40 + 40},
        {40, 24, 0, 40},      {12, 1, 0, 12 + 6},  {12, 8, 0, 12 + 768},  {12, 24, 0, 12},
    };
    for (const Case& c : cases) {
        uint8_t dib[40] = {};
        std::memcpy(dib, &c.HeaderSize, 4);
        // The short header keeps its bit count at offset 10, the long one at 14.
        if (c.HeaderSize == 12)
            std::memcpy(dib + 10, &c.BitCount, 2);
        else
            std::memcpy(dib + 14, &c.BitCount, 2);
        // Offset 32 lies in the long header only. For the 12-byte cases the value is 0, so the
        // write changes nothing there.
        std::memcpy(dib + 32, &c.ClrUsed, 4);
        EXPECT_EQ(DibHeaderAndColourSize(dib), c.Expected) << c.HeaderSize << " " << c.BitCount << " " << c.ClrUsed;
    }
}

TEST_F(TwainTest, SelectionAnswersWhetherASourceWasChosen)
{
    EXPECT_FALSE(Select(-1));
    EXPECT_TRUE(Select(1));
    EXPECT_STREQ(TwainManager().SourceIdentity().ProductName, "test:1");
    EXPECT_STREQ(TwainManager().Identity().Manufacturer, "Varnock");
    EXPECT_EQ(TwainManager().Identity().ProtocolMinor, 6);
}

TEST_F(TwainTest, MissingLibraryRaisesNotFoundAndALaterCallTriesAgain)
{
    // Set after SetUp has initialised the manager, so the failure shows that the library is looked
    // for when the dialog is run. No modal handler is registered, as the exception has to come
    // before a dialog is up.
    qputenv("LABELDESIGNER_SANE_LIBRARY", "/nonexistent/libsane.so.1");
    TTWainSelectDialog dialog(nullptr);
    try {
        dialog.Execute();
        ADD_FAILURE() << "no exception";
    } catch (const ETwain& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TWAINドライバが見つかりません"));
    }
    // Removed before the second attempt, which would otherwise look in the same missing place. The
    // failed load must leave nothing behind that stops Select from loading the library.
    qunsetenv("LABELDESIGNER_SANE_LIBRARY");
    EXPECT_FALSE(TwainManager().Loaded());
    EXPECT_TRUE(Select(0));
}

TEST_F(TwainTest, ProductNameIsSetOnce)
{
    // Of the 40 characters 33 stay, which is what the 34 bytes of a TW_STR32 hold beside the
    // closing zero. The second call throws although its text would fit.
    TwainManager().SetProductName(QStringLiteral("0123456789012345678901234567890123456789"));
    EXPECT_STREQ(TwainManager().Identity().ProductName, "012345678901234567890123456789012");
    EXPECT_THROW(TwainManager().SetProductName(QStringLiteral("again")), ETwain);
}

TEST_F(TwainTest, AGreyScanArrivesAsABmpFileWithItsPaletteBeforeTheBits)
{
    ASSERT_TRUE(Select(0));
    TTwain twain(nullptr);
    TDelivered delivered;
    Record(twain, delivered);
    twain.Acquire();
    ASSERT_NE(SourceWindow(), nullptr);
    ChooseOption("mode", "Gray");
    ClickSourceButton("Scan");
    // The image arrives while events run, not during the click, so delivered may be checked only
    // after this.
    RunUntilClosed();
    ASSERT_EQ(delivered.Files.size(), 1u);
    const QByteArray& file = delivered.Files[0];
    EXPECT_TRUE(file.startsWith("BM"));
    // In a BMP file offset 2 holds the file size and offset 10 the start of the bits: 14 bytes of
    // file header, 40 of info header and 256 palette entries of 4 bytes, 1078 together.
    EXPECT_EQ(U32At(file, 2), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(U32At(file, 10), 14u + 40 + 1024);
    EXPECT_EQ(delivered.Cancels, 0);
    EXPECT_EQ(delivered.Disables, 1);
    EXPECT_FALSE(TwainManager().SourceOpen()) << "closed after the transfer";
    EXPECT_FALSE(FApplication->OnMessage) << "the hook is restored";
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TwainTest, FeederDeliversOneImageOrAllAsMultipleTransferSays)
{
    struct Case {
        bool Multiple;
        size_t Images;
        int Cancels; // the empty feeder ends the multiple transfer
    };
    // The test feeder holds ten pages. A single transfer stops after the first and reports no
    // cancel; a multiple one takes all ten, and the eleventh request finds the feeder empty, which
    // arrives as one cancel.
    for (const Case c : {Case{false, 1, 0}, Case{true, 10, 1}}) {
        SCOPED_TRACE(c.Multiple);
        ASSERT_TRUE(Select(0));
        TTwain twain(nullptr);
        twain.MultipleTransfer = c.Multiple;
        TDelivered delivered;
        Record(twain, delivered);
        twain.Acquire();
        ChooseOption("source", "Automatic Document Feeder");
        ClickSourceButton("Scan");
        RunUntilClosed();
        EXPECT_EQ(delivered.Files.size(), c.Images);
        EXPECT_EQ(delivered.Cancels, c.Cancels);
        EXPECT_TRUE(FErrors.isEmpty());
    }
}

TEST_F(TwainTest, ReadFailureReportsTheConditionCodeAndClosesTheSource)
{
    ASSERT_TRUE(Select(0));
    TTwain twain(nullptr);
    TDelivered delivered;
    Record(twain, delivered);
    twain.Acquire();
    ChooseOption("mode", "Gray"); // small enough for the backend's pipe (see the manager's tests)
    ChooseOption("read-return-value", "SANE_STATUS_IO_ERROR");
    ClickSourceButton("Scan");
    RunUntilClosed();
    // Exactly one message is expected, and it comes through the application's handler because the
    // failure happens while events run. Nothing is delivered and no image is half handed on.
    EXPECT_EQ(FErrors, QStringList{QStringLiteral("TWAIN ERROR : %1").arg(vcl::TWCC_OPERATIONERROR)});
    EXPECT_TRUE(delivered.Files.empty());
    EXPECT_FALSE(TwainManager().SourceOpen());
    EXPECT_FALSE(FApplication->OnMessage);
}

// Answers MSG_GET of the native transfer with Result (and no image); passes the rest on.
vcl::TW_UINT16 FakeResult = vcl::TWRC_SUCCESS;
// Stands in for the manager's entry point. It looks at group and data type, not at msg, and leaves
// data as the caller filled it, so a result that claims success still brings no image handle.
vcl::TW_UINT16 OtherNativeResult(vcl::TW_IDENTITY* origin, vcl::TW_IDENTITY* dest, vcl::TW_UINT32 dg,
                                 vcl::TW_UINT16 dat, vcl::TW_UINT16 msg, vcl::TW_MEMREF data)
{
    if (dg == vcl::DG_IMAGE && dat == vcl::DAT_IMAGENATIVEXFER)
        return FakeResult;
    return vcl::DSM_Entry(origin, dest, dg, dat, msg, data);
}

TEST_F(TwainTest, NativeTransferAnswersWithoutAnImageEndAsACancel)
{
    for (const vcl::TW_UINT16 result : {vcl::TWRC_SUCCESS, vcl::TWRC_XFERDONE, vcl::TWRC_NOTDSEVENT}) {
        SCOPED_TRACE(result);
        // SetUp has already started a manager, so it is ended first and each round begins with a
        // new one. The entry point is replaced before Select, so that selection and transfer both
        // go through it.
        FinalizeTwainManager();
        InitializeTwainManager();
        TwainManager().Entry = OtherNativeResult;
        FakeResult = result;
        ASSERT_TRUE(Select(0));
        TTwain twain(nullptr);
        TDelivered delivered;
        Record(twain, delivered);
        twain.Acquire();
        ClickSourceButton("Scan");
        RunUntilClosed();
        EXPECT_EQ(delivered.Cancels, 1);
        EXPECT_TRUE(delivered.Files.empty());
        EXPECT_FALSE(TwainManager().SourceOpen());
        EXPECT_TRUE(FErrors.isEmpty());
    }
}

TEST_F(TwainTest, EnabledSourceMasksFloatingPointExceptionsUntilDisabled)
{
    ASSERT_TRUE(Select(0));
    // The flag has to be raised before Acquire, which puts the current floating-point environment
    // aside and clears the flags. Closing the source must bring this very flag back.
    std::feraiseexcept(FE_INEXACT);
    TTwain twain(nullptr);
    twain.Acquire();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "held while the source is enabled";
    TwainManager().CloseSource();
    EXPECT_NE(std::fetestexcept(FE_INEXACT), 0) << "the kept environment is back";
    // Clears the flag raised above, so that it does not leak into later tests.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(TwainTest, DestroyingTheCurrentAcquisitionClosesItsSource)
{
    ASSERT_TRUE(Select(0));
    // Held by pointer so that it can be destroyed in the middle of the test, while the source is
    // still enabled.
    auto twain = std::make_unique<TTwain>(nullptr);
    int disables = 0;
    twain->OnDisableSource = [&disables](vcl::TObject*) { ++disables; };
    twain->Acquire();
    ASSERT_TRUE(TwainManager().SourceEnabled());
    twain.reset();
    EXPECT_FALSE(TwainManager().SourceOpen());
    EXPECT_EQ(TwainManager().Current, nullptr);
    EXPECT_EQ(SourceWindow(), nullptr);
    EXPECT_FALSE(FApplication->OnMessage) << "no hook calls the freed acquisition";
    // The owner is going away, so the source is closed without raising OnDisableSource.
    EXPECT_EQ(disables, 0);
}

class FrmTwainTest : public TwainTest {
protected:
    // Shows the dialog modally, running Action once the source's window is up.
    vcl::TModalResult Run(TfrmTwain& form, std::function<void()> action)
    {
        // Registered before ShowModal, which does not return until the dialog is closed; the
        // action is what gets it closed.
        WhenSourceWindow(std::move(action));
        return form.ShowModal();
    }
};

TEST_F(FrmTwainTest, ScanBeyondTheLimitIsShrunkAndTheDialogTakesIt)
{
    // At 508 dpi a millimetre has 20 pixels, so 150 x 100 mm scans as 3000 x 2000. The limit of
    // 1500 applies to the longer side and halves both, giving 1500 x 1000.
    ImageLimitSize = 1500;
    ASSERT_TRUE(Select(0));
    TfrmTwain form(nullptr);
    const vcl::TModalResult result = Run(form, [] {
        ChooseOption("mode", "Gray");
        SetNumberOption("resolution", 508);
        SetNumberOption("br-x", 150);
        SetNumberOption("br-y", 100);
        ClickSourceButton("Scan");
    });
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_EQ(form.Picture->Width(), 1500);
    EXPECT_EQ(form.Picture->Height(), 1000);
    EXPECT_FALSE(TwainManager().SourceOpen());
}

TEST_F(FrmTwainTest, EachWayOutWithoutAPictureIsACancel)
{
    struct Case {
        const char* Way;
        std::function<void(TfrmTwain&)> Act;
    };
    const Case cases[] = {
        {"the source's 閉じる", [](TfrmTwain&) { ClickSourceButton("Close"); }},
        {"the source's close box", [](TfrmTwain&) { SourceWindow()->close(); }},
        {"中止", [](TfrmTwain& form) { form.btnCancel->click(); }},
        {"a cancelled scan",
         [](TfrmTwain&) {
             ChooseOption("mode", "Gray");
             ChooseOption("read-return-value", "SANE_STATUS_CANCELLED");
             ClickSourceButton("Scan");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Way);
        ASSERT_TRUE(Select(0));
        TfrmTwain form(nullptr);
        EXPECT_EQ(Run(form, [&c, &form] { c.Act(form); }), vcl::mrCancel);
        EXPECT_FALSE(TwainManager().SourceOpen());
        EXPECT_EQ(SourceWindow(), nullptr);
    }
    // A cancelled scan counts as a way out, not as an error, unlike the I/O failure tested above,
    // which leaves a message.
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(FrmTwainTest, DialogClosedByItsCloseBoxClosesTheSourceWhenFreed)
{
    ASSERT_TRUE(Select(0));
    auto form = std::make_unique<TfrmTwain>(nullptr);
    // Closing the form ends the modal loop with mrCancel but does not touch the source, so the
    // checks after it see the source enabled until the form is freed.
    EXPECT_EQ(Run(*form, [&form] { form->Close(); }), vcl::mrCancel);
    EXPECT_TRUE(TwainManager().SourceEnabled()) << "the close box leaves the source to the dialog's end";
    form.reset();
    EXPECT_FALSE(TwainManager().SourceOpen());
    EXPECT_EQ(SourceWindow(), nullptr);
    EXPECT_FALSE(FApplication->OnMessage);
}

// Rests on the browser's fixture and therefore starts and ends the manager itself, in the reverse
// order of the base class on the way down. Exceptions are not gathered here.
class TwainUserImageTest : public UserImageFolderFixture {
protected:
    void SetUp() override
    {
        UserImageFolderFixture::SetUp();
        InitializeTwainManager();
    }
    void TearDown() override
    {
        FinalizeTwainManager();
        UserImageFolderFixture::TearDown();
    }
};

TEST_F(TwainUserImageTest, TwainPageTakesTheScannedPicture)
{
    TfrmSelectUserImage dialog(nullptr);
    dialog.AfterConstruction();
    dialog.ShowSource(TfrmSelectUserImage::usTwain);
    // The action's enabled state is worked out in Update; calling it here and again after the scan
    // saves waiting for the application to do so.
    dialog.actOK->Update();
    EXPECT_FALSE(dialog.actOK->Enabled()) << "nothing scanned yet";
    // Both handlers hang on the one click below, which returns when selection and scan are over.
    // The source's window can appear only after the selection has closed, so its handler is
    // registered from within the first.
    WhenModal([](QWidget* selection) {
        selection->findChild<QAbstractButton*>(QStringLiteral("Select"))->click();
        WhenSourceWindow([] { ClickSourceButton("Scan"); });
    });
    dialog.btnTwain->click();
    dialog.actOK->Update();
    ASSERT_TRUE(dialog.actOK->Enabled());
    dialog.actOK->Execute();
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
    ASSERT_NE(dialog.Picture()->Graphic(), nullptr);
    EXPECT_GT(dialog.Picture()->Width(), 0);
    EXPECT_FALSE(TwainManager().SourceOpen());
}

} // namespace
