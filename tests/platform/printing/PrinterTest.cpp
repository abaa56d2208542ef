/*
 * Runs print jobs against fake printers and the built-in PDF printer, and inspects the resulting
 * device values, job records and PDF pages. Most tests share the global printer, which keeps its
 * list and settings until SetPrinter(nullptr) drops it; the fixture does so after each test. A job
 * runs from BeginDoc to EndDoc or Abort, and calls outside that order must raise. File dialogs are
 * answered by handlers installed before the call that opens them.
 */
#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"
#include "support/PdfFiles.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterErrors.h"
#include "platform/printing/Spooler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>

#include <cstring>

using namespace vcl;

namespace {

class PrinterJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakePrinter margins = GenericFakePrinter(QStringLiteral("Margins"));
        margins.Model.Margins = QMargins(100, 50, 100, 50); // 10 mm left and right, 5 mm top and bottom
        // At 300 dpi the margins become 10 / 25.4 * 300 = 118 and 5 / 25.4 * 300 = 59 pixels, the
        // offsets that the job test expects.
        margins.Model.Resolution = 300;
        Fake->Printers_.push_back(margins);
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        Fake->Default = QStringLiteral("Margins");
    }
    void TearDown() override { SetPrinter(nullptr); }

    // The next file dialog chooses the native path, or is cancelled for an empty one; the
    // question whether to replace an existing file is answered Yes.
    static void ChooseFile(const QString& nativePath)
    {
        // The path is captured by value because the handler runs later, when ChooseFile has
        // already returned.
        WhenModal([nativePath](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (nativePath.isEmpty()) {
                dialog->reject();
                return;
            }
            // The answer has to be prepared before the dialog is accepted, since the question
            // appears during that call and blocks it.
            if (QFile::exists(nativePath))
                AnswerReplaceQuestion();
            dialog->selectFile(nativePath);
            // accept() is a protected slot of QFileDialog, so it is reached through the meta
            // object. The direct connection runs it at once.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    }

    static void AnswerReplaceQuestion()
    {
        auto* poll = new QTimer();
        // Ticks are ignored until a message box is the active modal window; the file dialog itself
        // does not match the cast.
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                box->button(QMessageBox::Yes)->click();
            }
        });
        poll->start(5);
    }

    static void FillBlack(TCanvas& canvas, int left, int top, int right, int bottom)
    {
        canvas.Brush()->SetColor(clBlack);
        canvas.FillRect(TRect{left, top, right, bottom});
    }

    TFakePrinters Fake;
};

} // namespace

TEST_F(PrinterJobs, PrinterListsTheDefaultFirstAndRereadsAfterReset)
{
    TPrinter* printer = Printer();
    EXPECT_EQ(printer->Printers(),
              (QStringList{QStringLiteral("Margins"), QStringLiteral("Generic"), QStringLiteral("PDFファイル")}));
    QString device, driver, port;
    HGLOBAL mode = nullptr;
    printer->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, QStringLiteral("Margins"));
    EXPECT_EQ(driver, QStringLiteral("Generic Driver"));
    EXPECT_EQ(GlobalSize(mode), 156u);

    Fake->Printers_.erase(Fake->Printers_.begin());
    // Still 3 although one printer is gone: the list was read once and is kept until the global
    // printer is dropped.
    EXPECT_EQ(Printer()->Printers().size(), 3);
    SetPrinter(nullptr);
    EXPECT_EQ(Printer()->Printers(), (QStringList{QStringLiteral("Generic"), QStringLiteral("PDFファイル")}));
    // The default still names the removed printer. With no match, the selection falls on the first
    // entry.
    EXPECT_EQ(Printer()->PrinterIndex(), 0);
}

TEST_F(PrinterJobs, JobDrawsFromThePrintableCornerAndLogsItsDeviceMode)
{
    TPrinter* printer = Printer();
    // Set before BeginDoc, since the page of the job takes its size from it: 297 mm across gives
    // 3508 pixels, 210 mm down gives 2480.
    printer->SetOrientation(TPrinterOrientation::poLandscape);
    printer->SetTitle(QStringLiteral("ラベル"));
    printer->BeginDoc();
    HDC dc = printer->Canvas()->Handle();
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3508); // 297 mm at 300 dpi
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 118);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 59);
    // The printable width is 3508 - 236 = 3272. Drawing coordinates start at the printable corner,
    // so 0 on the canvas is 118 on the paper.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3508 - 2 * 118);
    // A square at the printable corner, and one reaching past the printable area.
    FillBlack(*printer->Canvas(), 0, 0, 300, 300);
    // On the paper this square starts at (3118, 2059). It is cut at 3508 - 118 = 3390 on the right
    // and 2480 - 59 = 2421 at the bottom.
    FillBlack(*printer->Canvas(), 3000, 2000, 4000, 3000);
    printer->EndDoc();

    ASSERT_EQ(Fake->Jobs.size(), 1u);
    const TFakeJob& job = Fake->Jobs.front();
    ASSERT_TRUE(job.Committed);
    EXPECT_EQ(job.Title, QStringLiteral("ラベル"));
    EXPECT_EQ(job.Media, QStringLiteral("A4"));
    DEVMODEA mode;
    // Copied into a local structure, because the raw bytes of the array need not be aligned for
    // it.
    std::memcpy(&mode, job.DeviceMode.constData(), sizeof mode);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);

    const QSizeF points = PdfPageSize(job.File);
    EXPECT_NEAR(points.width(), 841.9, 0.5);
    EXPECT_NEAR(points.height(), 595.3, 0.5);
    EXPECT_EQ(PdfTitle(job.File), QStringLiteral("ラベル"));
    const QImage page = RenderPdfPage(job.File, 30); // 1/10 of the job's pixels
    ASSERT_FALSE(page.isNull());
    // At a tenth of the scale the first square covers about 12 to 42 across and 6 to 36 down, the
    // second about 312 to 339 and 206 to 242. Columns 325 and 345 thus lie on either side of the
    // right cut, rows 225 and 246 on either side of the bottom one.
    EXPECT_EQ(page.pixelColor(5, 3), QColor(Qt::white));    // the margin
    EXPECT_EQ(page.pixelColor(14, 8), QColor(Qt::black));   // the square
    EXPECT_EQ(page.pixelColor(325, 225), QColor(Qt::black));  // the second square up to the margins
    EXPECT_EQ(page.pixelColor(345, 225), QColor(Qt::white)); // clipped at the right margin
    EXPECT_EQ(page.pixelColor(325, 246), QColor(Qt::white)); // and at the bottom margin
}

TEST_F(PrinterJobs, CallsWhileNotPrintingRaiseAndAbortSendsNothing)
{
    TPrinter* printer = Printer();
    // The three calls share one signature, so a single loop can check that each raises the same
    // message when no job is open.
    for (auto call : {&TPrinter::EndDoc, &TPrinter::NewPage, &TPrinter::Abort}) {
        try {
            (printer->*call)();
            ADD_FAILURE() << "no exception";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("印刷中ではありません"));
        }
    }
    printer->BeginDoc();
    // The refused second BeginDoc must leave the running job usable; the new page and the drawing
    // below depend on it.
    EXPECT_THROW(printer->BeginDoc(), EPrinter);
    printer->NewPage();
    FillBlack(*printer->Canvas(), 0, 0, 10, 10);
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
    ASSERT_EQ(Fake->Jobs.size(), 1u);
    // The job is recorded even though it was aborted, but it must never have been committed.
    EXPECT_FALSE(Fake->Jobs.front().Committed);
    EXPECT_NE(printer->Canvas(), nullptr); // lives until the next job
    // Abort has ended the job completely, so EndDoc raises as it does with no job at all.
    EXPECT_THROW(printer->EndDoc(), EPrinter);
}

TEST_F(PrinterJobs, PdfPrinterAsksForItsFileAndKeepsAnEarlierOneOnAbort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.pdf"));
    TPrinter* printer = Printer();
    printer->SetPrinterIndex(static_cast<int>(printer->Printers().indexOf(PdfPrinterName())));

    // An empty path cancels the file dialog. BeginDoc then raises EAbort and no job is left open.
    ChooseFile(QString());
    EXPECT_THROW(printer->BeginDoc(), EAbort);
    EXPECT_FALSE(printer->Printing());

    ChooseFile(path);
    printer->BeginDoc();
    // The PDF printer has no unprintable margin, so the canvas starts at the corner of the paper.
    EXPECT_EQ(GetDeviceCaps(printer->Canvas()->Handle(), PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(printer->Canvas()->Handle(), LOGPIXELSY), 600);
    printer->NewPage();
    printer->EndDoc();
    // BeginDoc opens the first page and NewPage adds the second, even though nothing was drawn on
    // either.
    EXPECT_EQ(PdfPageCount(path), 2);

    ChooseFile(path);
    printer->BeginDoc();
    printer->Abort();
    // The aborted job had only one page, so a count of 2 shows that the earlier file is still in
    // place, although replacing it was answered with Yes.
    EXPECT_EQ(PdfPageCount(path), 2);
}

TEST(PdfPrinterFile, FailedCommitRaises)
{
    // Held by pointer so that the folder can be removed in the middle of the test, between writing
    // and committing.
    auto dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<TJobOutput> output = CreateFileJobOutput(dir->filePath(QStringLiteral("label.pdf")));
    output->Device().write("%PDF");
    dir.reset(); // the folder goes, so the file cannot be put in place
    EXPECT_THROW(output->Commit(QString(), TJobPage{}), EPrinter);
}
