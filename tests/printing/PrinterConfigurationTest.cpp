/*
 * Checks how a usable printer is chosen and how a printer's device mode is edited apart from the
 * printer itself. The tests run against two fake printers and share the global printer object,
 * which is dropped after each test. A configuration takes its working mode from the current
 * printer or from one given by name; edits change that working copy, validation corrects it, and
 * applying hands it to the printer. Results come back as status codes with out parameters, so
 * several tests preset an out value that the call has to overwrite.
 */
#include "printing/UmPrinterConfiguration.h"

#include "support/ApplicationFixture.h"
#include "printing/PrintingFixtures.h"
#include "support/FakePrinterBackEnd.h"

#include "platform/core/OleError.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterErrors.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>

using namespace vcl;
using namespace UmPrinterConfiguration;

namespace {

// Office stands at index 0 and Photo, the default, at index 1. Only Photo has an Epson driver and
// eight private driver bytes, which later show up as dmDriverExtra.
class PrinterConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakePrinter epson = GenericFakePrinter(QStringLiteral("Photo"));
        epson.Entry.Driver = QStringLiteral("Epson PX-Photo");
        epson.Model.DriverBytes = QByteArray(8, 'e');
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Office")));
        Fake->Printers_.push_back(epson);
        Fake->Default = QStringLiteral("Photo");
    }
    void TearDown() override { SetPrinter(nullptr); }


    TFakePrinters Fake;
};

} // namespace

// The default wins only if it is installed and opens. With Photo as default but not opening, the
// choice falls to Office, the first in the list; an empty or unknown default ends there too.
TEST_F(PrinterConfiguration, SelectionPrefersTheDefaultThatOpens)
{
    const struct { const char* name; const char* defaultName; bool defaultOpens; const char* selected; } cases[] = {
        {"default opens", "Photo", true, "Photo"},
        {"default does not open", "Photo", false, "Office"},
        {"no default", "", true, "Office"},
        {"default not installed", "Gone", true, "Office"},
    };
    for (const auto& c : cases) {
        Fake->Default = QString::fromUtf8(c.defaultName);
        // Set in every case, so that the false of the second one does not carry over.
        Fake->Find(QStringLiteral("Photo"))->Opens = c.defaultOpens;
        SetPrinter(nullptr);
        // Starts on the PDF printer, which no case expects, so a selection that does nothing
        // cannot pass.
        Printer()->SetPrinterIndex(static_cast<int>(Printer()->Printers().indexOf(PdfPrinterName())));
        EXPECT_TRUE(TrySelectUsablePrinter()) << c.name;
        EXPECT_EQ(CurrentPrinterDevice(), QString::fromUtf8(c.selected)) << c.name;
    }
}

TEST_F(PrinterConfiguration, CheckCurrentPrinterKeepsOrReplacesIt)
{
    SelectPrinterByName(QStringLiteral("Photo"));
    Printer()->SetOrientation(TPrinterOrientation::poLandscape);
    // False means the current printer was kept, true further down that another took its place.
    EXPECT_FALSE(CheckCurrentPrinter());
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Photo"));
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape); // its device mode kept

    // Index 1 is Photo, the selected printer, so the check has to fall back on Office.
    Fake->Printers_.erase(Fake->Printers_.begin() + 1); // the default goes
    Fake->Default.clear();
    EXPECT_TRUE(CheckCurrentPrinter());
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Office"));
}

TEST_F(PrinterConfiguration, DriverNamesAndUnknownPrinters)
{
    EXPECT_EQ(GetPrinterDriverName(QStringLiteral("Office")), QStringLiteral("Generic Driver"));
    // The printer's name says nothing of Epson; only its driver name does.
    EXPECT_TRUE(IsEpsonPrinter(QStringLiteral("Photo")));
    EXPECT_FALSE(IsEpsonPrinter(QStringLiteral("Office")));
    EXPECT_FALSE(CanOpenPrinter(QStringLiteral("Gone")));
    EXPECT_THROW(GetPrinterDriverName(QStringLiteral("Gone")), EOSError);
    // Caught by hand because EXPECT_THROW would check the type but not the error code.
    try {
        CreatePrinterConfigurationFor(QStringLiteral("Gone"), QString());
        ADD_FAILURE() << "no exception";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode(), ERROR_INVALID_PRINTER_NAME);
    }
}

TEST_F(PrinterConfiguration, WorkingDeviceModeIsEditedValidatedAndApplied)
{
    SelectPrinterByName(QStringLiteral("Photo"));
    Printer()->SetOrientation(TPrinterOrientation::poLandscape);
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfiguration();
    QString name;
    configuration->GetDeviceName(name);
    EXPECT_EQ(name, QStringLiteral("Photo"));
    DEVMODEA* mode = WorkingDevMode(*configuration);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE); // the printer's current device mode
    EXPECT_EQ(mode->dmDriverExtra, 8);

    // A form the driver does not offer is corrected, one it offers is taken.
    mode->dmPaperSize = 77;
    ASSERT_EQ(configuration->ValidateDeviceMode(), S_OK);
    EXPECT_EQ(WorkingDevMode(*configuration)->dmPaperSize, DMPAPER_A4);
    // The pointer is fetched again after each validation rather than kept across a call that
    // rewrites the mode.
    mode = WorkingDevMode(*configuration);
    mode->dmPaperSize = 13;
    ASSERT_EQ(configuration->ValidateDeviceMode(), S_OK);
    // Only the form number was set; validation filled in the width to match, 1820 tenths of a
    // millimetre for the 182 mm of B5.
    EXPECT_EQ(WorkingDevMode(*configuration)->dmPaperWidth, 1820);

    ASSERT_EQ(configuration->ApplyToPrinter(), S_OK);
    QString device, driver, port;
    HGLOBAL handle = nullptr;
    Printer()->GetPrinter(device, driver, port, handle);
    // Read back from the printer's own handle, which shows that the form got beyond the working
    // copy. The lock is paired with the unlock below.
    EXPECT_EQ(static_cast<const DEVMODEA*>(GlobalLock(handle))->dmPaperSize, 13);
    GlobalUnlock(handle);

    // Reverting gives portrait and A4, so it returns neither to the landscape mode the
    // configuration began with nor to the form just applied.
    ASSERT_EQ(configuration->RevertDeviceMode(), S_OK);
    EXPECT_EQ(WorkingDevMode(*configuration)->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(WorkingDevMode(*configuration)->dmPaperSize, DMPAPER_A4);
}

TEST_F(PrinterConfiguration, UserFormsAreAddedAndTheFormListMadeAnew)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Office"), QStringLiteral("USB001"));
    QString port;
    configuration->GetPortName(port);
    EXPECT_TRUE(port.isEmpty());
    TIntf<ImPrinterForm> before;
    ASSERT_EQ(configuration->GetPrinterForm(before), S_OK);
    TIntf<ImPrinterForm> again;
    configuration->GetPrinterForm(again);
    EXPECT_EQ(before.Get(), again.Get()); // kept

    bool added = false;
    ASSERT_EQ(configuration->AddUserForm(QStringLiteral("182 x 128mm"), 1820, 1280, added), S_OK);
    EXPECT_TRUE(added);
    TIntf<ImPrinterForm> after;
    configuration->GetPrinterForm(after);
    // The old form list is still referenced here, so its address cannot be reused and differing
    // pointers do mean a new object.
    EXPECT_NE(after.Get(), before.Get());
    int index = -1;
    after->IndexOfSize(1820, 1280, index);
    EXPECT_EQ(index, 4);
    // The same form again is no error: the call succeeds and reports that nothing was added. The
    // flag is still true from the first call, so the false must come from this one.
    ASSERT_EQ(configuration->AddUserForm(QStringLiteral("182 x 128mm"), 1820, 1280, added), S_OK);
    EXPECT_FALSE(added);
}

TEST_F(PrinterConfiguration, PropertySheetEditsTheWorkingDeviceModeOnlyOnOk)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Photo"), {});
    // Cancel comes first, while the mode is still A4; after an accepted B5 a cancelled edit could
    // not be told from an applied one.
    for (bool accept : {false, true}) {
        // Set up beforehand, because EditDeviceMode returns only when the sheet has been closed.
        WhenModal([accept](QWidget* sheet) {
            sheet->findChild<QComboBox*>(QStringLiteral("Paper"))->setCurrentIndex(1); // B5
            if (accept)
                static_cast<QDialog*>(sheet)->accept();
            else
                static_cast<QDialog*>(sheet)->reject();
        });
        // Starts as the opposite of the expected answer, so the call has to write it.
        bool ok = !accept;
        ASSERT_EQ(configuration->EditDeviceMode(0, ok), S_OK);
        EXPECT_EQ(ok, accept);
        EXPECT_EQ(WorkingDevMode(*configuration)->dmPaperSize, accept ? 13 : DMPAPER_A4);
        EXPECT_EQ(WorkingDevMode(*configuration)->dmDriverExtra, 8); // the driver's bytes kept
    }
}
