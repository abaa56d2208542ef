// The printer settings dialog: the makers' pages, Cancel and OK, and a printer removed while
// the dialog is open.
#include "printing/FCanonPrinterSetting.h"
#include "printing/FEpsonPrinterSetting.h"
#include "printing/FPrinterSetting.h"
#include "printing/UmPrinterConfiguration.h"

#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"

#include "foundation/UAppFrame.h"

#include "platform/core/OleError.h"
#include "platform/printing/Printer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/TrackBar.h"

#include <gtest/gtest.h>

namespace {

// Runs the dialog against three fake printers, one plain and two with a maker's driver model, with
// settings kept under a registry key of its own.
class PrinterSetting : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // Removes what an earlier run may have left, so that every test starts from the same
        // settings.
        vcl::TRegistry().DeleteKey(QStringLiteral("\\Software\\PrinterSettingTest"));
        Frame = std::make_unique<TAppFrame>(nullptr);
        // Set before Loaded(), so that the frame already has the test's key when it loads.
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\PrinterSettingTest"));
        Frame->Loaded();
        vcl::TEpsonDriverModel epson;
        epson.MediaNames = {{1, QStringLiteral("普通紙")}, {258, QStringLiteral("写真用紙")}};
        vcl::TCanonDriverModel canon;
        canon.Items[3] = vcl::TCanonItem{{1, 2}, {}, {QStringLiteral("ブラック"), QStringLiteral("カラー")}, 2};
        // Values, then names, then the current value. 31 is the second value, so the media list
        // opens at index 1, "CD"; choosing index 0 stores 10.
        canon.Items[4] = vcl::TCanonItem{{10, 31}, {}, {QStringLiteral("普通紙"), QStringLiteral("CD")}, 31};
        canon.Items[5] = vcl::TCanonItem{{1, 2}, {11, 22}, {}, 2};
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        Fake->Printers_.push_back(CanonFakePrinter(Fake.BackEnd(), QStringLiteral("Canon"), canon));
        Fake->Printers_.push_back(EpsonFakePrinter(Fake.BackEnd(), QStringLiteral("Epson"), epson));
        Fake->Default = QStringLiteral("Generic");
    }
    void TearDown() override
    {
        // The printer goes first, while the frame and the fake back end still exist; the base
        // fixture is taken down last.
        vcl::SetPrinter(nullptr);
        Frame.reset();
        ApplicationFixture::TearDown();
    }

    // Sets the index and calls the change handler itself, so the dialog reacts as it would to a
    // user's choice. The printer is found by name, because the box does not follow the order in
    // which the fixture adds them.
    static void Choose(TfrmPrinterSetting& dialog, const QString& printer)
    {
        dialog.cmbPrinter->SetItemIndex(dialog.cmbPrinter->Items()->IndexOf(printer));
        dialog.cmbPrinterChange(dialog.cmbPrinter);
    }

    std::unique_ptr<TAppFrame> Frame;
    TFakePrinters Fake;
};

} // namespace

TEST_F(PrinterSetting, EachMakersPageShowsItsPresetsAndOtherPrintersTheNote)
{
    TfrmPrinterSetting dialog(nullptr);
    // The box is sorted by name and ends with the PDF entry, which is not among the back end's
    // printers.
    EXPECT_EQ(dialog.cmbPrinter->Items()->Text(), QStringLiteral("Canon\r\nEpson\r\nGeneric\r\nPDFファイル\r\n"));
    EXPECT_EQ(dialog.cmbPrinter->Items()->Strings(dialog.cmbPrinter->ItemIndex()), QStringLiteral("Generic"));
    EXPECT_EQ(dialog.Notebook1->ActivePage(), QStringLiteral("Other"));
    EXPECT_TRUE(dialog.rbPortrait->Checked());

    Choose(dialog, QStringLiteral("Canon"));
    EXPECT_EQ(dialog.Notebook1->ActivePage(), QStringLiteral("Canon"));
    EXPECT_EQ(dialog.frameCanon->cmbMediaType->Items()->Text(), QStringLiteral("普通紙\r\nCD\r\n"));
    // The driver's current value 31 is turned into its position in the list, not shown as a
    // number.
    EXPECT_EQ(dialog.frameCanon->cmbMediaType->ItemIndex(), 1);
    EXPECT_EQ(dialog.frameCanon->cmbCartridge->ItemIndex(), 1);

    // The Epson driver in its preset mode shows the quality; in a custom mode the note with
    // the current media's name.
    Choose(dialog, QStringLiteral("Epson"));
    EXPECT_EQ(dialog.Notebook1->ActivePage(), QStringLiteral("Epson"));
    // The dialog is not shown in this test, and a child of an unshown window is never visible in
    // Qt. isHidden() tells whether the panel itself was hidden.
    EXPECT_FALSE(dialog.frameEpson->pnlQuality->isHidden());
    EXPECT_EQ(dialog.frameEpson->tbarQuality->Max(), 3);
    EXPECT_EQ(dialog.frameEpson->tbarQuality->Position(), 1);
    vcl::TIntf<ImEpsonEPDI> epson = CreateEpsonEPDI(dialog.Configuration());
    // Changes the driver's setting through the dialog's own configuration but past its controls,
    // so the page has to be refreshed below. 258 is the media whose name the note must show.
    vcl::OleCheck(epson->SetQualitySetting(TEpsonQualitySetting{0, 0, 258, 2}));
    vcl::OleCheck(epson->ApplyDevMode());
    dialog.frameEpson->Refresh();
    EXPECT_TRUE(dialog.frameEpson->pnlQuality->isHidden());
    EXPECT_FALSE(dialog.frameEpson->pnlCustomSetting->isHidden());
    EXPECT_EQ(dialog.frameEpson->lblMedia->Caption(), QStringLiteral("写真用紙"));
}

TEST_F(PrinterSetting, CancelLeavesTheApplicationsPrinterAndOkHandsItTheSettings)
{
    // Cancel comes first, so it is checked against the untouched default. OK comes last, because
    // the check after the loop needs the settings it hands over.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TfrmPrinterSetting dialog(nullptr);
        // Registered before ShowModal(), which does not return until one of the buttons has closed
        // the dialog.
        WhenModal([&dialog, ok](QWidget*) {
            Choose(dialog, QStringLiteral("Canon"));
            dialog.rbLandscape->click();
            dialog.frameCanon->cmbMediaType->SetItemIndex(0);
            // Called by hand after the index is set, so that the page takes the new media into the
            // device mode.
            dialog.frameCanon->OnChanged(dialog.frameCanon->cmbMediaType);
            (ok ? dialog.btnOK : dialog.btnCancel)->click();
        });
        dialog.ShowModal();
        EXPECT_EQ(CurrentPrinterDevice(), ok ? QStringLiteral("Canon") : QStringLiteral("Generic"));
        EXPECT_EQ(vcl::Printer()->Orientation(),
                  ok ? vcl::TPrinterOrientation::poLandscape : vcl::TPrinterOrientation::poPortrait);
    }
    // The preset went with the device mode.
    const vcl::TIntf<ImPrinterConfiguration> configuration = UmPrinterConfiguration::CreatePrinterConfiguration();
    const vcl::TIntf<ImCanonExtDDI> canon = CreateCanonExtDDI(configuration.Get());
    int media = 0;
    // Read through a new configuration, not the dialog's. The driver started with 31, so 10 can
    // only come from the choice made before OK.
    vcl::OleCheck(canon->GetItemValue(4, media));
    EXPECT_EQ(media, 10);
}

TEST_F(PrinterSetting, APrinterRemovedWhileOpenGivesWayToTheSystemsCurrentOne)
{
    TfrmPrinterSetting dialog(nullptr);
    Choose(dialog, QStringLiteral("Canon"));
    // The position follows the order in SetUp: Generic, Canon, Epson. Erasing changes the back end
    // alone; the dialog learns of it from the announcement.
    Fake->Printers_.erase(Fake->Printers_.begin() + 1); // Canon
    Fake.AnnounceChange();
    EXPECT_EQ(dialog.cmbPrinter->Items()->Text(), QStringLiteral("Epson\r\nGeneric\r\nPDFファイル\r\n"));
    EXPECT_EQ(dialog.cmbPrinter->Items()->Strings(dialog.cmbPrinter->ItemIndex()), QStringLiteral("Generic"));
    EXPECT_EQ(dialog.Notebook1->ActivePage(), QStringLiteral("Other"));
    // A change that keeps the dialog's printer keeps its choice.
    Choose(dialog, QStringLiteral("Epson"));
    // Epson is not the default, so keeping it can be told apart from falling back to Generic.
    Fake.AnnounceChange();
    EXPECT_EQ(dialog.cmbPrinter->Items()->Strings(dialog.cmbPrinter->ItemIndex()), QStringLiteral("Epson"));
}
