/*
 * Prints through a real CUPS scheduler that the fixture starts for each test, and looks at what
 * the queues report and receive. The helper sends one page through the global printer; the tests
 * then fetch the job from the scheduler and examine its file, title and options. Without cupsd the
 * tests are skipped. The global printer and the scheduler are both torn down after each test, so
 * no queue list carries over.
 */
#include "support/PdfFiles.h"
#include "support/PrivateCupsScheduler.h"

#include "platform/graphics/Canvas.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterErrors.h"
#include "platform/printing/Spooler.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace vcl;

namespace {

class CupsPrinters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does,
        // with FScheduler null.
        if (!TPrivateCupsScheduler::Installed())
            GTEST_SKIP() << "cupsd is not installed";
        FScheduler = std::make_unique<TPrivateCupsScheduler>();
        ASSERT_TRUE(FScheduler->Running()) << FScheduler->Failure().toStdString();
    }
    void TearDown() override
    {
        // The global printer is dropped first, while its scheduler is still running, and the next
        // test gets a new one that reads the queues again.
        SetPrinter(nullptr);
        FScheduler.reset();
    }

    // Prints one page with a black square at its top left on Queue.
    void PrintSquare(const QString& queue)
    {
        TPrinter* printer = Printer();
        // The index is looked up by name because the list puts the default printer first. A queue
        // missing from the list would give -1.
        printer->SetPrinterIndex(static_cast<int>(printer->Printers().indexOf(queue)));
        printer->SetTitle(QStringLiteral("ラベル印刷"));
        printer->BeginDoc();
        printer->Canvas()->Brush()->SetColor(clBlack);
        printer->Canvas()->FillRect(TRect{0, 0, 600, 600});
        printer->EndDoc();
    }

    std::unique_ptr<TPrivateCupsScheduler> FScheduler;
};

} // namespace

TEST_F(CupsPrinters, QueuesDefaultAndForms)
{
    QStringList names;
    for (const TPrinterEntry& entry : InstalledPrinters())
        names.append(entry.Device);
    // Sorted, so the scheduler's own order does not matter. Capitals sort before small letters,
    // which puts the PDF printer first.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("PDFファイル"), QStringLiteral("closed"), QStringLiteral("paper"),
                                  QStringLiteral("raw")}));
    EXPECT_EQ(EnumDefaultPrinters(), QStringList{QStringLiteral("paper")});
    EXPECT_EQ(Printer()->Printers().at(Printer()->PrinterIndex()), QStringLiteral("paper"));

    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinter(QStringLiteral("paper"), &printer));
    PRINTER_INFO_2 info;
    ASSERT_TRUE(GetPrinter(printer, info));
    EXPECT_EQ(info.DriverName, QStringLiteral("Test Paper Printer"));
    ClosePrinter(printer);

    // With no output buffer the call returns only the number of papers. That number sizes the
    // buffers below: one id for each paper, and a width and height pair in tenths of a millimetre.
    ASSERT_EQ(DeviceCapabilities(QStringLiteral("paper"), QString(), DC_PAPERS, nullptr, nullptr), 3);
    int16_t ids[3];
    int32_t sizes[6];
    DeviceCapabilities(QStringLiteral("paper"), QString(), DC_PAPERS, ids, nullptr);
    DeviceCapabilities(QStringLiteral("paper"), QString(), DC_PAPERSIZE, sizes, nullptr);
    EXPECT_EQ(std::vector<int16_t>(ids, ids + 3), (std::vector<int16_t>{9, 13, 1}));
    // Entries 2 and 3 belong to the second paper: 182.0 x 257.0 mm.
    EXPECT_EQ(sizes[2], 1820);
    EXPECT_EQ(sizes[3], 2570); // JIS B5
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("raw"), QString(), DC_PAPERS, nullptr, nullptr), -1);
}

TEST_F(CupsPrinters, JobArrivesAsTheDrawnPdf)
{
    PrintSquare(QStringLiteral("paper"));
    // The job reaches the queue asynchronously, so the file, title and options are read only after
    // this wait.
    const QByteArray job = FScheduler->WaitForJob(QStringLiteral("paper"));
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    const QString file = FScheduler->JobFile(QStringLiteral("paper"));
    const QSizeF points = PdfPageSize(file);
    // A4 in points: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9.
    EXPECT_NEAR(points.width(), 595.3, 0.5);
    EXPECT_NEAR(points.height(), 841.9, 0.5);
    EXPECT_EQ(FScheduler->JobTitle(QStringLiteral("paper")), QStringLiteral("ラベル印刷"));
    EXPECT_TRUE(FScheduler->JobOptions(QStringLiteral("paper")).contains(QStringLiteral("media=A4")))
        << FScheduler->JobOptions(QStringLiteral("paper")).toStdString();
    const QImage page = RenderPdfPage(file, 60); // 1/10 of the job's pixels
    ASSERT_FALSE(page.isNull());
    // The square of 600 job pixels is 60 wide at this scale, moved by the unprintable margin.
    // Point 30 lies inside and point 70 outside as long as the margin stays below 10 pixels.
    EXPECT_EQ(page.pixelColor(30, 30), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(70, 70), QColor(Qt::white));
}

TEST_F(CupsPrinters, RefusedJobRaisesTheSchedulersMessage)
{
    try {
        PrintSquare(QStringLiteral("closed"));
        ADD_FAILURE() << "no exception";
    } catch (const EPrinter& e) {
        // The wording comes from the scheduler, so only a part of it is compared, without regard
        // to case.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("not accepting"), Qt::CaseInsensitive))
            << e.Message().toStdString();
    }
    // The exception must not leave the printer in the middle of a job, or the next BeginDoc would
    // raise.
    EXPECT_FALSE(Printer()->Printing());
}
