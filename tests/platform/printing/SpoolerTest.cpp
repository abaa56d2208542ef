/*
 * Checks printer access through the spooler calls, with a set of fake printers standing in for the
 * real back end. The fixture installs three fakes, and each test then goes through the public
 * functions: open a printer by name, ask for its device mode or capabilities, add a form, and
 * close the handle. Device modes travel as one block of bytes, a fixed part followed by the
 * driver's own bytes, and several tests feed the block they got back in as input. The built-in PDF
 * printer is tested beside the fakes, since it has its own forms and its own limits.
 */
#include "support/FakePrinterBackEnd.h"

#include "platform/core/Cp932.h"
#include "platform/printing/PrinterErrors.h"
#include "platform/printing/Spooler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vcl;

namespace {

// Gives each test a usable printer that is also the default, one without forms and one that
// refuses to open. Tests may change the fake models, because the fixture is built anew for each of
// them.
class Spooler : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakePrinter generic = GenericFakePrinter(QStringLiteral("Generic"));
        // The first bin is also the one the merge tests expect as the default source, so its place
        // in the list matters.
        generic.Model.Bins = {7, 259};
        generic.Model.DriverBytes = QByteArray("DRIVER", 6);
        Fake->Printers_.push_back(generic);
        Fake->Printers_.push_back(FormlessFakePrinter(QStringLiteral("Formless")));
        TFakePrinter closed = GenericFakePrinter(QStringLiteral("Offline"));
        closed.Opens = false;
        Fake->Printers_.push_back(closed);
        Fake->Default = QStringLiteral("Generic");
    }

    HANDLE Open(const QString& name)
    {
        HANDLE printer = nullptr;
        // EXPECT is used because ASSERT only works in functions returning void. After a failed
        // open the caller gets whatever the handle holds, which starts as null.
        EXPECT_TRUE(OpenPrinter(name, &printer)) << name.toStdString();
        return printer;
    }

    // The printer's device mode, fixed part and driver bytes, after DocumentProperties with
    // Input merged.
    std::vector<char> DeviceMode(HANDLE printer, const QString& name, const DEVMODEA* input = nullptr)
    {
        // A call with no buffers and mode 0 returns the size needed, fixed part plus driver bytes,
        // so the block fits whichever printer is asked.
        std::vector<char> block(static_cast<size_t>(DocumentProperties(0, printer, name, nullptr, nullptr, 0)));
        EXPECT_EQ(DocumentProperties(0, printer, name, reinterpret_cast<DEVMODEA*>(block.data()), input,
                                     DM_OUT_BUFFER | (input ? DM_IN_BUFFER : 0)),
                  IDOK);
        return block;
    }

    TFakePrinters Fake;
};

} // namespace

TEST_F(Spooler, PrintersOpenAndTheirDriversAnswer)
{
    const std::vector<TPrinterEntry> printers = InstalledPrinters();
    // Three fakes and the PDF printer. Offline is listed too, although opening it fails.
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_EQ(printers.back().Device, QStringLiteral("PDFファイル")); // always last
    EXPECT_EQ(EnumDefaultPrinters(), QStringList{QStringLiteral("Generic")});

    HANDLE printer = nullptr;
    for (const char* name : {"Offline", "Missing"}) {
        EXPECT_FALSE(OpenPrinter(QString::fromUtf8(name), &printer));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    }
    printer = Open(QStringLiteral("Generic"));
    PRINTER_INFO_2 info;
    ASSERT_TRUE(GetPrinter(printer, info));
    EXPECT_EQ(info.DriverName, QStringLiteral("Generic Driver"));
    EXPECT_TRUE(ClosePrinter(printer));
    // The handle is dead after the first close, so both a second close and a query on it must
    // fail.
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetPrinter(printer, info));
}

TEST_F(Spooler, DefaultDeviceModeCarriesTheDriverBytes)
{
    HANDLE printer = Open(QStringLiteral("Generic"));
    // The fixed part takes 156 bytes and the driver bytes "DRIVER" take 6, so the block is 162
    // bytes long.
    EXPECT_EQ(DocumentProperties(0, printer, QStringLiteral("Generic"), nullptr, nullptr, 0), 156 + 6);
    const std::vector<char> block = DeviceMode(printer, QStringLiteral("Generic"));
    DEVMODEA mode;
    std::memcpy(&mode, block.data(), sizeof mode);
    EXPECT_EQ(mode.dmSize, 156);
    EXPECT_EQ(mode.dmDriverExtra, 6);
    EXPECT_EQ(QByteArray(block.data() + 156, 6), QByteArray("DRIVER"));
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    // Sizes are in tenths of a millimetre: 2100 by 2970 is A4, 210 by 297 mm.
    EXPECT_EQ(mode.dmPaperWidth, 2100);
    EXPECT_EQ(mode.dmPaperLength, 2970);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.dmYResolution, 600);
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), "Generic");
    ClosePrinter(printer);
}

TEST_F(Spooler, DriverMergesWhatItCanDo)
{
    HANDLE printer = Open(QStringLiteral("Generic"));
    std::vector<char> input = DeviceMode(printer, QStringLiteral("Generic"));
    // Different driver bytes in the input show that the merge carries over the caller's bytes and
    // does not restore the printer's own.
    std::memcpy(input.data() + 156, "CHANGE", 6);
    auto* in = reinterpret_cast<DEVMODEA*>(input.data());
    // The first six columns are the input and the last five the expected result. In the fourth row
    // only a width and length are flagged, so the paper becomes 256, the custom size, with 1200 by
    // 1300 kept. In the last row neither bin 4 nor orientation 3 is available, so the defaults 7
    // and 1 stay.
    const struct {
        uint32_t fields; int16_t paper, width, length, source, orientation;
        int16_t paperOut, widthOut, lengthOut, sourceOut, orientationOut;
    } cases[] = {
        {DM_PAPERSIZE, 13, 0, 0, 0, 0, 13, 1820, 2570, 7, 1},                     // a form
        {DM_PAPERSIZE, 99, 0, 0, 0, 0, 9, 2100, 2970, 7, 1},                      // unknown: kept
        {DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 256, 1200, 1300, 0, 0, 256, 1200, 1300, 7, 1},
        {DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 1200, 1300, 0, 0, 256, 1200, 1300, 7, 1},
        {DM_DEFAULTSOURCE | DM_ORIENTATION, 0, 0, 0, 259, 2, 9, 2100, 2970, 259, 2},
        {DM_DEFAULTSOURCE | DM_ORIENTATION, 0, 0, 0, 4, 3, 9, 2100, 2970, 7, 1}, // not offered
    };
    for (const auto& c : cases) {
        // Only flagged members count: the first row passes orientation 0 without its flag and
        // still gets 1 back.
        in->dmFields = c.fields;
        in->dmPaperSize = c.paper;
        in->dmPaperWidth = c.width;
        in->dmPaperLength = c.length;
        in->dmDefaultSource = c.source;
        in->dmOrientation = c.orientation;
        // Each round merges into the printer's defaults, not into the round before: row five gives
        // paper 9 again after row four gave 256.
        const std::vector<char> out = DeviceMode(printer, QStringLiteral("Generic"), in);
        const auto* mode = reinterpret_cast<const DEVMODEA*>(out.data());
        EXPECT_EQ(mode->dmPaperSize, c.paperOut) << c.paper;
        EXPECT_EQ(mode->dmPaperWidth, c.widthOut) << c.paper;
        EXPECT_EQ(mode->dmPaperLength, c.lengthOut) << c.paper;
        EXPECT_EQ(mode->dmDefaultSource, c.sourceOut) << c.source;
        EXPECT_EQ(mode->dmOrientation, c.orientationOut) << c.orientation;
        EXPECT_EQ(QByteArray(out.data() + 156, 6), QByteArray("CHANGE"));
    }
    // A fixed part declared larger than the 156 bytes in use must be refused with a negative
    // result.
    in->dmSize = 220;
    EXPECT_LT(DocumentProperties(0, printer, QStringLiteral("Generic"), in, in, DM_IN_BUFFER | DM_OUT_BUFFER), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ClosePrinter(printer);
}

TEST_F(Spooler, CapabilitiesListFormsAndBins)
{
    TFakePrinter* generic = Fake->Find(QStringLiteral("Generic"));
    const QString longName(64, u'N');
    // A name of exactly 64 characters fills its slot in the name list completely, which leaves no
    // room for a terminating zero.
    generic->Model.Forms->push_back(TPaperForm{longName, 300, 1000, 1000});
    ASSERT_EQ(DeviceCapabilities(QStringLiteral("Generic"), QString(), DC_PAPERNAMES, nullptr, nullptr), 5);
    // Five slots of 64 bytes and one extra byte. The 'X' in that last byte shows whether the call
    // writes past the end.
    std::vector<char> names(5 * 64 + 1, 'X');
    int16_t ids[5];
    // Each form takes two numbers, width then length, so the second form's size is at indexes 2
    // and 3.
    int32_t sizes[10];
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Generic"), QString(), DC_PAPERNAMES, names.data(), nullptr), 5);
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Generic"), QString(), DC_PAPERS, ids, nullptr), 5);
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Generic"), QString(), DC_PAPERSIZE, sizes, nullptr), 5);
    EXPECT_EQ(QByteArray(names.data() + 64, 64), QByteArray("B5 (JIS)").leftJustified(64, '\0'));
    EXPECT_EQ(QByteArray(names.data() + 4 * 64, 65), QByteArray(64, 'N') + 'X'); // no terminator, nothing beyond
    EXPECT_EQ(ids[1], 13);
    EXPECT_EQ(sizes[2], 1820);
    EXPECT_EQ(sizes[3], 2570);
    int16_t bins[4];
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Generic"), QString(), DC_BINS, bins, nullptr), 2);
    EXPECT_EQ(bins[1], 259);

    for (uint16_t capability : {DC_PAPERNAMES, DC_PAPERS, DC_PAPERSIZE})
        EXPECT_EQ(DeviceCapabilities(QStringLiteral("Formless"), QString(), capability, nullptr, nullptr), -1);
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Missing"), QString(), DC_PAPERS, nullptr, nullptr), -1);
}

TEST_F(Spooler, OnlyTheFakeKeepsAddedForms)
{
    HANDLE printer = Open(QStringLiteral("Generic"));
    FORM_INFO_1 form;
    form.Name = QStringLiteral("182 x 128mm");
    // Form sizes come in thousandths of a millimetre and are kept in tenths, so 182000 becomes
    // 1820.
    form.Width = 182000;
    form.Height = 128000;
    ASSERT_TRUE(AddForm(printer, 1, form));
    const std::vector<TPaperForm>& forms = *Fake->Find(QStringLiteral("Generic"))->Model.Forms;
    EXPECT_EQ(forms.back().Name, form.Name);
    EXPECT_EQ(forms.back().Width, 1820);
    EXPECT_EQ(forms.back().Height, 1280);
    // The same form again counts as a duplicate and is refused.
    EXPECT_FALSE(AddForm(printer, 1, form));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    ClosePrinter(printer);

    printer = Open(PdfPrinterName());
    EXPECT_FALSE(AddForm(printer, 1, form));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    ClosePrinter(printer);
}

TEST_F(Spooler, PdfPrinterOffersStandardFormsAndAnySize)
{
    const QString pdf = PdfPrinterName();
    const int count = DeviceCapabilities(pdf, QString(), DC_PAPERS, nullptr, nullptr);
    // Stops here on failure, because the count sizes the array below and a negative one would
    // become a huge size.
    ASSERT_GT(count, 20);
    std::vector<int16_t> ids(static_cast<size_t>(count));
    DeviceCapabilities(pdf, QString(), DC_PAPERS, ids.data(), nullptr);
    for (int16_t id : {DMPAPER_A4, int16_t(13), DMPAPER_LETTER, DMPAPER_USER})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int16_t(0)), 0);

    HANDLE printer = Open(pdf);
    std::vector<char> input = DeviceMode(printer, pdf);
    auto* in = reinterpret_cast<DEVMODEA*>(input.data());
    in->dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    in->dmPaperSize = DMPAPER_USER;
    // A size that matches no standard form must come back unchanged, 123.4 mm wide.
    in->dmPaperWidth = 1234;
    in->dmPaperLength = 567;
    const std::vector<char> out = DeviceMode(printer, pdf, in);
    EXPECT_EQ(reinterpret_cast<const DEVMODEA*>(out.data())->dmPaperWidth, 1234);
    ClosePrinter(printer);
}
