/*
 * Runs the printer setup dialog against two fake printers and operates its controls from inside
 * the modal loops. WhenModal is called before Execute, because Execute does not return until the
 * dialog is closed. The first pass accepts a new printer and orientation, the second cancels and
 * must change nothing.
 */
#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"

#include "platform/printing/Printer.h"
#include "platform/printing/PrinterSetupDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace vcl;

namespace {

class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Office")));
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Photo")));
        Fake->Default = QStringLiteral("Office");
    }
    void TearDown() override { SetPrinter(nullptr); }


    TFakePrinters Fake;
};

} // namespace

TEST_F(PrinterSetup, OkTakesThePrinterAndItsPropertiesCancelNothing)
{
    TPrinterSetupDialog dialog(nullptr);
    WhenModal([](QWidget* modal) {
        modal->findChild<QComboBox*>(QStringLiteral("Printer"))->setCurrentIndex(1);
        // The property sheet comes up over the dialog: landscape there.
        auto* poll = new QTimer();
        // The click below may not return until the property sheet is closed, so the sheet is
        // handled from a timer started beforehand. It waits until the active modal window is
        // another one than the dialog.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, modal] {
            QWidget* sheet = QApplication::activeModalWidget();
            if (!sheet || sheet == modal)
                return;
            poll->deleteLater();
            sheet->findChild<QComboBox*>(QStringLiteral("Orientation"))->setCurrentIndex(1);
            static_cast<QDialog*>(sheet)->accept();
            // Accepting the dialog is put off to the event loop, so that the sheet's own loop can
            // end first. With modal as context the call is dropped if the dialog is already gone.
            QTimer::singleShot(0, modal, [modal] { static_cast<QDialog*>(modal)->accept(); });
        });
        poll->start(5);
        modal->findChild<QPushButton*>(QStringLiteral("Properties"))->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Photo"));
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);

    WhenModal([](QWidget* modal) {
        // Office is selected and then rejected; Photo from the first pass has to remain.
        modal->findChild<QComboBox*>(QStringLiteral("Printer"))->setCurrentIndex(0);
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Photo"));
}
