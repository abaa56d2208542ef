/*
 * Checks how a paper's size, orientation and name become the device mode of a printer, using faked
 * printers and a small settings text in place of real drivers. Each test describes papers as
 * TPrintSettingData and sends them through Applied, which creates the printer's configuration,
 * applies the setting and returns a copy of the resulting mode for comparison with a table. A
 * printer has to be in the fake back end before Applied names it. The general tests look at forms,
 * user sizes and orientation; the Canon and Epson ones look at the media, quality and source that
 * the settings text and the driver model lead to.
 */
#include "printing/UPaperPrintSetting.h"
#include "printing/UmPrinterConfiguration.h"

#include "printing/PrintingFixtures.h"
#include "support/FakePrinterBackEnd.h"

#include "document/papers/UPaperInfo.h"
#include "platform/core/OleError.h"
#include "platform/core/StringList.h"
#include "platform/printing/Printer.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace UmPrinterConfiguration;

namespace {

// The "PrinterSetting" fixture: Canon and Epson media by paper, group and default.
const char* const PrinterSetting =
    "[Canon.Paper.ID]\r\nGlossy=20\r\nDisc=30\r\nFilm=99\r\n"
    "[Canon.Paper.0]\r\nLabel A=Film\r\n@@default=Glossy\r\n"
    "[Canon.Paper.1]\r\nLabel A=Disc\r\n"
    "[Epson.PrinterGroup]\r\nEPSON PX-G Series=PX\r\n"
    "[Epson.Paper.ID]\r\nPhoto=258\r\nFilm=259\r\n"
    "[Epson.PX.Paper.0]\r\nLabel A=Film\r\n"
    "[Epson.Paper.0]\r\n@@default=Photo\r\n";

// The last number of an item is the value it starts with. Media start at 10, which no case
// expects, and the option starts at 1 but must end as 0, so a setting that did nothing would be
// noticed. Item 3 starts at 2 and must stay there.
TCanonDriverModel CanonModel()
{
    TCanonDriverModel model;
    model.Items[3] = TCanonItem{{1, 2}, {}, {}, 2};
    model.Items[4] = TCanonItem{{10, 20, 30}, {}, {}, 10};
    model.Items[5] = TCanonItem{{1, 2, 3}, {0, 0, 0}, {}, 3};
    model.Items[21] = TCanonItem{{0, 1}, {}, {}, 1};
    return model;
}

class PaperPrintSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        TFakePrinter office = GenericFakePrinter(QStringLiteral("Office"));
        // Office knows two forms, so a B5 paper finds no match and has to be added as a new one.
        office.Model.Forms = std::vector<TPaperForm>{{QStringLiteral("A4"), 9, 2100, 2970}, {QStringLiteral("Letter"), 1, 2159, 2794}};
        Fake->Printers_.push_back(office);
        TFakePrinter formless = FormlessFakePrinter(QStringLiteral("Formless"));
        Fake->Printers_.push_back(formless);
        Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Epson"), TEpsonDriverModel{}));
        TEpsonDriverModel noAuto;
        // A driver that does not list source 7, for the case where the source must be left as it
        // was.
        noAuto.Sources = {259, 256};
        Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Epson without 7"), noAuto));
    }
    // The current printer is shared by the whole process, so it is dropped before the fakes of
    // this test go.
    void TearDown() override { SetPrinter(nullptr); }

    // The text is parsed anew for each setting. The mask names makers whose part is skipped, such
    // as LeaveOutEpson; 0 skips none.
    static TIntf<ImPaperPrintSetting> Setting(uint8_t mask = 0)
    {
        TStringList lines;
        lines.SetText(QString::fromUtf8(PrinterSetting));
        return CreatePaperPrintSetting(lines, mask);
    }
    // Sizes are tenths of a millimetre. The default name has entries of its own in the settings
    // text, while another name such as "Label B" falls back to the @@default keys.
    static TPrintSettingData Paper(int32_t width, int32_t height, bool landscape = false, const char* name = "Label A")
    {
        TPrintSettingData data;
        data.Width = width;
        data.Height = height;
        data.Landscape = landscape;
        data.PaperName = QString::fromUtf8(name);
        return data;
    }
    // The working device mode after the setting for Data on Device.
    static DEVMODEA Applied(const QString& device, const TPrintSettingData& data, uint8_t mask = 0,
                            TIntf<ImPrinterConfiguration>* kept = nullptr)
    {
        const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(device, QString());
        // An EXPECT, because the fatal assertions of GoogleTest cannot be used in a function that
        // returns a value. The result is S_OK even where the printer cannot take the paper.
        EXPECT_EQ(Setting(mask)->ApplyPrintSetting(configuration.Get(), data), S_OK);
        if (kept)
            *kept = configuration;
        // The copy outlives the configuration but holds just the public fields. A test that needs
        // the driver's own data behind them asks for the configuration through kept.
        return *WorkingDevMode(*configuration);
    }
    static QString LastFormName(const QString& device)
    {
        // New forms are appended, so the last one is the one added most recently. Fake_ must have
        // been set and the printer must have a form list.
        return Fake_->Find(device)->Model.Forms->back().Name;
    }

    TFakePrinters Fake;
    // Lets the static helpers reach the back end. It is static and outlives the test, so it has to
    // be set again in a test before LastFormName is used.
    static inline TFakePrinterBackEnd* Fake_ = nullptr;
};

} // namespace

TEST_F(PaperPrintSetting, PaperSizeAndOrientationFromTheForms)
{
    Fake_ = &Fake.BackEnd();
    // Orientation 1 is portrait and 2 landscape. A size of 2110 x 2985 is off A4 by 10 and 15 and
    // still matches. One of 2970 x 2100 matches A4 when turned, which gives landscape; if the
    // paper is landscape too, the two turns cancel and it is portrait again.
    const struct { const char* name; const char* device; int32_t width, height; bool landscape; int16_t paper, orientation; } cases[] = {
        {"exact A4", "Generic", 2100, 2970, false, 9, 1},
        {"A4 within 20", "Generic", 2110, 2985, false, 9, 1},
        {"landscape A4", "Generic", 2100, 2970, true, 9, 2},
        {"found only swapped", "Generic", 2970, 2100, false, 9, 2},
        {"swapped and landscape", "Generic", 2970, 2100, true, 9, 1},
        {"no form: a user form is added", "Generic", 1820, 1280, false, 257, 1},
        {"no form, the form refused: the user size", "PDFファイル", 1234, 567, false, 256, 1},
    };
    for (const auto& c : cases) {
        const DEVMODEA mode = Applied(QString::fromUtf8(c.device), Paper(c.width, c.height, c.landscape));
        EXPECT_EQ(mode.dmPaperSize, c.paper) << c.name;
        EXPECT_EQ(mode.dmOrientation, c.orientation) << c.name;
    }
    // The last Generic row in the table added this form, its 1820 x 1280 written in millimetres.
    // The Office case shows that a known size also gets its name in front.
    EXPECT_EQ(LastFormName(QStringLiteral("Generic")), QStringLiteral("182 x 128mm"));
    EXPECT_EQ(Applied(PdfPrinterName(), Paper(1234, 567)).dmPaperWidth, 1234);
    Applied(QStringLiteral("Office"), Paper(1820, 2570));
    EXPECT_EQ(LastFormName(QStringLiteral("Office")), QStringLiteral("B5(182 x 257mm)"));
}

// When neither a form nor a user size is possible, the setting leaves the mode alone. The paper is
// landscape on purpose, so a half-applied setting would show.
TEST_F(PaperPrintSetting, PrinterWithoutUserSizeGetsNothing)
{
    const DEVMODEA mode = Applied(QStringLiteral("Formless"), Paper(1000, 1000, true));
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT); // not even the orientation
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
}

TEST_F(PaperPrintSetting, CanonMediaQualityAndOption)
{
    // For "Label A" the first section gives Film, which is 99 and not among the media 10, 20 and
    // 30, so the next section's Disc, 30, is used. "Label B" has no entry and takes the default
    // Glossy, 20. Quality is tried from 1 upwards until the driver accepts a value.
    const struct { const char* name; std::vector<int32_t> refused; const char* paper; int media, quality; } cases[] = {
        {"the first section's media is unsupported: the next", {}, "Label A", 30, 1},
        {"the default key", {}, "Label B", 20, 1},
        {"quality 1 refused", {1}, "Label A", 30, 2},
        {"qualities 1 and 2 refused", {1, 2}, "Label A", 30, 3},
    };
    for (const auto& c : cases) {
        TCanonDriverModel model = CanonModel();
        model.RefusedValues = c.refused;
        // The refused values belong to the driver model, so each case registers a printer of its
        // own, named after the case.
        const QString device = QStringLiteral("Canon ") + QString::fromUtf8(c.name);
        Fake->Printers_.push_back(CanonFakePrinter(Fake.BackEnd(), device, model));
        TIntf<ImPrinterConfiguration> configuration;
        Applied(device, Paper(2100, 2970, false, c.paper), 0, &configuration);
        TIntf<ImDeviceMode> deviceMode;
        configuration->GetDeviceMode(deviceMode);
        DEVMODEW* wide = nullptr;
        deviceMode->GetDevModeW(wide);
        // The driver's private data begins dmSize bytes into the mode, right behind the public
        // part. Past the leading number it is pairs of item and value, so the value of the nth
        // pair is at index 2n.
        const auto* items = reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(wide) + wide->dmSize);
        // After the magic number: (3, cartridge), (4, media), (5, quality), (21, option).
        EXPECT_EQ(items[2], 2) << c.name; // the cartridge kept
        EXPECT_EQ(items[4], c.media) << c.name;
        EXPECT_EQ(items[6], c.quality) << c.name;
        EXPECT_EQ(items[8], 0) << c.name;
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(wide)->dmPaperSize, DMPAPER_A4) << c.name;
    }
}

TEST_F(PaperPrintSetting, EpsonSourceAndMedia)
{
    TPrintSettingData direct = Paper(2100, 2970);
    direct.IsDirectPrint = true;
    // "Label A" finds Film, 259, in the section of the PX group, and "Label B" falls through to
    // the default Photo, 258. Only the direct print moves the source from 7 to 4. With Epson left
    // out the media stays 0, yet the paper size is still set.
    const struct { const char* name; const char* device; TPrintSettingData data; uint8_t mask; int16_t source; uint32_t media; } cases[] = {
        {"direct print: 4 outside the range", "Epson", direct, 0, 4, 259},
        {"other paper: 7", "Epson", Paper(2100, 2970, false, "Label B"), 0, 7, 258},
        {"group section", "Epson", Paper(2100, 2970), 0, 7, 259},
        {"range without 7: source kept", "Epson without 7", Paper(2100, 2970), 0, 7, 259},
        {"Epson left out", "Epson", direct, LeaveOutEpson, 7, 0},
    };
    for (const auto& c : cases) {
        // The bins belong to printers made in SetUp and are filled in before Applied reads the
        // printer.
        Fake->Find(QString::fromUtf8(c.device))->Model.Bins = {7, 4, 259, 256, 257};
        const DEVMODEA mode = Applied(QString::fromUtf8(c.device), c.data, c.mask);
        EXPECT_EQ(mode.dmDefaultSource, c.source) << c.name;
        EXPECT_EQ(mode.dmMediaType, c.media) << c.name;
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4) << c.name;
    }
}
