/*
 * Checks the Epson and Canon driver interfaces against fake printers whose drivers are described
 * by small models. A test creates a configuration for a device name, builds the maker's interface
 * on it and compares the answers with the model. The configuration's working device mode is the
 * state they share: Canon items live in its driver bytes, while Epson settings reach it only
 * through ApplyDevMode. A fake printer has to be registered before a configuration is created for
 * it.
 */
#include "printing/UCanonExtDDI.h"
#include "printing/UEpsonEPDI.h"
#include "printing/UmPrinterConfiguration.h"

#include "printing/PrintingFixtures.h"
#include "support/FakePrinterBackEnd.h"

#include "foundation/UAppFrame.h"
#include "platform/core/OleError.h"
#include "platform/printing/Printer.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

using namespace vcl;
using namespace UmPrinterConfiguration;

namespace {

// Names a single media type, so any other type has to get its name from the fallbacks behind the
// driver.
TEpsonDriverModel EpsonModel()
{
    TEpsonDriverModel model;
    model.MediaNames = {{258, QStringLiteral("Photo Paper")}};
    return model;
}

// The items are keyed by number. The first list holds the permitted values, the third their names,
// and the last number is the value at the start: item 4 permits 10, 20 and 30 and starts at 10.
TCanonDriverModel CanonModel()
{
    TCanonDriverModel model;
    model.Items[3] = TCanonItem{{1, 2}, {}, {QStringLiteral("Black"), QStringLiteral("Color")}, 2};
    // The name of 128 characters checks that a long name comes through whole, with the names
    // around it intact.
    model.Items[4] = TCanonItem{{10, 20, 30}, {}, {QStringLiteral("Plain"), QString(128, u'M'), QStringLiteral("Disc")}, 10};
    model.Items[5] = TCanonItem{{1, 2, 3, 9}, {11, 22, 33, 99}, {}, 2};
    model.Items[21] = TCanonItem{{0, 1}, {}, {}, 1};
    model.Items[22] = TCanonItem{{5, 6, 100, 200}, {}, {}, 0};
    return model;
}

// Registers one printer of each kind for every test. Tests that need a deviating driver add
// another printer under its own name.
class MakerInterfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is shared with the fake driver, so a test can read afterwards with which modes
        // the library was opened.
        Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Epson"), EpsonModel(), EpsonLog));
        Fake->Printers_.push_back(CanonFakePrinter(Fake.BackEnd(), QStringLiteral("Canon"), CanonModel()));
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
    }
    // Drops the current printer while Fake still exists; the fixture's members are destroyed only
    // after TearDown.
    void TearDown() override { SetPrinter(nullptr); }


    std::shared_ptr<TEpsonLibraryLog> EpsonLog = std::make_shared<TEpsonLibraryLog>();
    TFakePrinters Fake;
};

} // namespace

TEST_F(MakerInterfaces, EpsonLibraryOpensOnlyBesideAnEpsonDriver)
{
    for (const char* device : {"Generic", "Canon"}) {
        const TIntf<ImEpsonEPDI> epdi = CreateEpsonEPDI(CreatePrinterConfigurationFor(QString::fromUtf8(device), {}).Get());
        // Starts with the opposite of the expected answer, so a call that writes nothing fails the
        // test. The other tests use the same device for their outputs.
        bool open = true;
        epdi->IsOpen(open);
        EXPECT_FALSE(open) << device;
        int level = 0;
        epdi->GetCommandLevel(40, level);
        // -1 is the answer while the library is closed; level starts at 0 to tell the two apart.
        EXPECT_EQ(level, -1) << device;
    }
    TEpsonDriverModel incomplete = EpsonModel();
    // A single missing entry point is enough to keep the library closed, even beside an Epson
    // driver.
    incomplete.MissingEntryPoints = {QStringLiteral("EPDM_ResetDC")};
    Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Old Epson"), incomplete));
    const TIntf<ImEpsonEPDI> old = CreateEpsonEPDI(CreatePrinterConfigurationFor(QStringLiteral("Old Epson"), {}).Get());
    bool open = true;
    old->IsOpen(open);
    EXPECT_FALSE(open);
}

TEST_F(MakerInterfaces, EpsonItemsReadAndWritten)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Epson"), {});
    const TIntf<ImEpsonEPDI> epdi = CreateEpsonEPDI(configuration.Get());
    bool open = false;
    epdi->IsOpen(open);
    ASSERT_TRUE(open);
    // Creating the interface opened the library exactly once, with mode 2.
    ASSERT_EQ(EpsonLog->OpenModes, std::vector<int>{2});

    const struct { int type; const char* name; } names[] = {
        {258, "Photo Paper"},           // the driver's name
        {283, "CD-R ﾚｰﾍﾞﾙ"},           // the built-in table
        {999, "不明な用紙種類(999)"},   // neither
    };
    for (const auto& c : names) {
        QString name;
        ASSERT_EQ(epdi->GetMediaName(c.type, name), S_OK);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.type;
    }

    std::vector<int> sources;
    epdi->GetSourceRange(sources);
    EXPECT_EQ(sources, (std::vector<int>{7, 259, 256, 257}));
    std::vector<int> media;
    epdi->GetMediaRange(media);
    EXPECT_EQ(media, (std::vector<int>{1, 258, 259, 337}));

    // Item 30: written as width, height and 256, read back from the driver's larger record.
    epdi->SetPaperSize(TEpsonPaperSize{1820, 1280, 256});
    TEpsonPaperSize size;
    epdi->GetPaperSize(size);
    EXPECT_EQ(size.Width, 1820);
    EXPECT_EQ(size.Height, 1280);
    EXPECT_EQ(size.Value, 256u);

    TEpsonItemRecord record;
    epdi->GetItem205Record(record);
    // Reads the record, adds one bit and writes it back. The result is exactly 4, so no other bit
    // was set before.
    record.Value |= 4;
    epdi->SetItem205Record(record);
    TEpsonItemRecord back;
    epdi->GetItem205Record(back);
    EXPECT_EQ(back.Value, 4);

    // Settings reach the working device mode only when fetched.
    epdi->SetPaperSource(259);
    // The new source is so far known only to the driver library; the device mode still holds 7.
    EXPECT_EQ(WorkingDevMode(*configuration)->dmDefaultSource, 7);
    ASSERT_EQ(epdi->ApplyDevMode(), S_OK);
    EXPECT_EQ(WorkingDevMode(*configuration)->dmDefaultSource, 259);
    bool alternate = false;
    epdi->IsAlternateSource(alternate);
    // 259 is the second source of the pair 7 and 259, which makes it the alternate one.
    EXPECT_TRUE(alternate);
}

TEST_F(MakerInterfaces, EpsonMaxQualityProbesAndLeavesTheDeviceModeAsItWas)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Epson"), {});
    const TIntf<ImEpsonEPDI> epdi = CreateEpsonEPDI(configuration.Get());
    // Copies the 156 fixed bytes and the driver bytes, because the pointer refers to the live
    // device mode and could not serve as a snapshot.
    const QByteArray before(reinterpret_cast<const char*>(WorkingDevMode(*configuration)), 156 + WorkingDevMode(*configuration)->dmDriverExtra);
    int level = 0;
    ASSERT_EQ(epdi->GetMaxQuality(level), S_OK);
    EXPECT_EQ(level, 3);
    // Probing for the highest quality changes settings on the way, so every byte must be back
    // afterwards, driver bytes included.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(WorkingDevMode(*configuration)), before.size()), before);
    TEpsonQualitySetting setting;
    epdi->GetQualitySetting(setting);
    EXPECT_EQ(setting.Quality, 1); // the reopened driver holds the device mode from before
}

TEST_F(MakerInterfaces, EpsonMediaNameStaysWithinItsBufferAndDriverKindIsAskedBeforeClosing)
{
    TEpsonDriverModel overstating = EpsonModel();
    // The fake driver reports a longer name than it delivers; the result must still be just the
    // name.
    overstating.OverstatesNameLength = true;
    overstating.DriverInfoWord = 48;
    // A log of its own keeps the opens of this printer apart from those of the fixture's Epson
    // printer.
    auto log = std::make_shared<TEpsonLibraryLog>();
    Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Epson 2"), overstating, log));
    const TIntf<ImEpsonEPDI> epdi = CreateEpsonEPDI(CreatePrinterConfigurationFor(QStringLiteral("Epson 2"), {}).Get());
    QString name;
    epdi->GetMediaName(258, name);
    EXPECT_EQ(name, QStringLiteral("Photo Paper"));

    int kind = -1;
    epdi->GetDriverKind(kind);
    EXPECT_EQ(kind, 0);
    ASSERT_EQ(epdi->ReopenForDriverKind(), S_OK);
    // The log keeps both opens in order: 2 from the creation, then 1 from the reopening.
    EXPECT_EQ(log->OpenModes, (std::vector<int>{2, 1})); // kind 0 reopens with mode 1
}

TEST_F(MakerInterfaces, EpsonAlternateSourcesFollowTheirPairs)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Epson"), {});
    const TIntf<ImEpsonEPDI> epdi = CreateEpsonEPDI(configuration.Get());
    // Second chooses which half of the pair to switch to: from 7 the second half is 259, and from
    // 259 the first half is 7. Available tells whether the driver offers the switch;
    // SetAlternateSource returns S_OK even where it does not.
    const struct { int16_t source; bool second; int16_t expected; bool available; } cases[] = {
        {7, true, 259, true}, {259, false, 7, true}, {256, true, 257, true},
        {4, true, 7, false},      // 270 is no bin of the driver's: it corrects the source
        {300, true, 300, false},  // outside the pairs: unchanged
    };
    for (const auto& c : cases) {
        // Writes straight into the working device mode, so each case starts from its own source
        // and not from the result of the one before.
        WorkingDevMode(*configuration)->dmDefaultSource = c.source;
        bool available = !c.available;
        epdi->IsAlternateSourceAvailable(available);
        EXPECT_EQ(available, c.available) << c.source;
        ASSERT_EQ(epdi->SetAlternateSource(c.second), S_OK);
        EXPECT_EQ(WorkingDevMode(*configuration)->dmDefaultSource, c.expected) << c.source;
    }
}

TEST_F(MakerInterfaces, CanonItemsThroughTheEntryPoint)
{
    const TIntf<ImPrinterConfiguration> configuration = CreatePrinterConfigurationFor(QStringLiteral("Canon"), {});
    const TIntf<ImCanonExtDDI> ddi = CreateCanonExtDDI(configuration.Get());
    bool available = false;
    ddi->IsAvailable(available);
    ASSERT_TRUE(available);

    QString names;
    ddi->GetItemNames(4, names);
    // Every name is followed by a line break, the last one too.
    EXPECT_EQ(names, QStringLiteral("Plain\r\n") + QString(128, u'M') + QStringLiteral("\r\nDisc\r\n"));
    ddi->GetQualityNames(names);
    EXPECT_EQ(names, QStringLiteral("きれい\r\n標準\r\nはやい\r\nカスタム\r\n"));
    int detail = 0;
    ddi->GetQualityDetail(detail);
    EXPECT_EQ(detail, 22);
    QRect rect;
    ddi->GetItem22Rect(rect);
    // Item 22 holds left, top, width and height: 5 + 100 = 105 and 6 + 200 = 206 give the second
    // corner.
    EXPECT_EQ(rect, QRect(QPoint(5, 6), QPoint(105, 206)));

    // The rows run in order on the same device mode, each starting from the value the one before
    // left. With check set, a value outside the item's list is refused and the old one stays: 40
    // leaves item 4 at 30. Without check, 40 is written as it is.
    const struct { int item; int value; bool check; bool done; int after; } sets[] = {
        {4, 30, true, true, 30}, {4, 40, true, false, 30}, {4, 40, false, true, 40},
        {5, 9, true, true, 9}, {5, 4, true, false, 9},
    };
    for (const auto& c : sets) {
        bool done = !c.done;
        ddi->SetItemValue(c.item, c.value, c.check, done);
        EXPECT_EQ(done, c.done) << c.item << " " << c.value;
        int value = 0;
        ddi->GetItemValue(c.item, value);
        EXPECT_EQ(value, c.after) << c.item << " " << c.value;
    }
    int index = 0;
    ddi->GetValueIndex(4, index);
    EXPECT_EQ(index, -1); // 40 is not among the values
    bool done = false;
    // Index 1 of item 4 stands for the value 20, which is in the list again, so GetValueIndex
    // finds it.
    ddi->SetItemIndex(4, 1, done);
    EXPECT_TRUE(done);
    ddi->GetValueIndex(4, index);
    EXPECT_EQ(index, 1);
    // The item lives in the driver bytes of the working device mode.
    const TIntf<ImPrinterConfiguration> fresh = CreatePrinterConfigurationFor(QStringLiteral("Canon"), {});
    int value = 0;
    CreateCanonExtDDI(fresh.Get())->GetItemValue(4, value);
    // The new configuration starts from the printer's own value 10, although the first one holds
    // 20 by now.
    EXPECT_EQ(value, 10);
}

TEST_F(MakerInterfaces, CanonUnavailableWithoutItsVersionOrSettingOrLibrary)
{
    TCanonDriverModel second = CanonModel();
    // This driver has the same items as the fixture's Canon printer and differs only in its
    // version.
    second.Version = 0x00020000;
    Fake->Printers_.push_back(CanonFakePrinter(Fake.BackEnd(), QStringLiteral("Canon 2"), second));
    for (const char* device : {"Canon 2", "Generic", "Epson"}) {
        const TIntf<ImCanonExtDDI> ddi = CreateCanonExtDDI(CreatePrinterConfigurationFor(QString::fromUtf8(device), {}).Get());
        bool available = true;
        ddi->IsAvailable(available);
        EXPECT_FALSE(available) << device;
        int result = 0;
        ddi->CallDeviceMode(2, 4, &result, result);
        // When the interface is unavailable the call yields 1; result starts at 0, so the value
        // must have been written.
        EXPECT_EQ(result, 1) << device;
        // Starts with one element to show that the list is emptied and not just left alone.
        std::vector<int> values{1};
        ddi->GetItemValues(4, values);
        EXPECT_TRUE(values.empty()) << device;
    }
    WriteSettingBool(QStringLiteral("EnableExtDDI"), false);
    // The setting outlives this test, so the guard turns it on again however the scope is left.
    const auto restore = qScopeGuard([] { WriteSettingBool(QStringLiteral("EnableExtDDI"), true); });
    bool available = true;
    // The interface is created after the setting is written; the same printer was available in the
    // test above, so the setting alone makes the difference.
    CreateCanonExtDDI(CreatePrinterConfigurationFor(QStringLiteral("Canon"), {}).Get())->IsAvailable(available);
    EXPECT_FALSE(available);
}
