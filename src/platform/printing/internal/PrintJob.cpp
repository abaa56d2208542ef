/*
 * Paints a print job into a PDF. The constructor derives resolution, paper and orientation from
 * the device mode, opens writer and painter on the output's device and sets up the first page, so
 * drawing can start at once; NewPage adds pages of the same geometry. A job finishes through End,
 * which commits the output, or Abort, which drops it, and both close painter and writer first.
 */
#include "platform/printing/internal/PrintJob.h"

#include "platform/core/Cp932.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"

#include <QPageSize>

#include <cmath>
#include <cstring>

namespace vcl {

namespace {

int PixelsOf(int tenthsOfMillimetre, int resolution)
{
    // A tenth of a millimetre is 1/254 inch: 2100 at 600 dots per inch gives 1260000 / 254 =
    // 4960.6, rounded to 4961.
    return static_cast<int>(std::lround(tenthsOfMillimetre * resolution / 254.0));
}

QString FormNameOf(const DEVMODEA& mode)
{
    const auto* name = reinterpret_cast<const char*>(mode.dmFormName);
    // A name that fills the whole field has no closing zero, so the length is bounded by the
    // field.
    return FromCp932(QByteArrayView(name, static_cast<qsizetype>(strnlen(name, sizeof mode.dmFormName))));
}

} // namespace

TPrintJob::TPrintJob(std::unique_ptr<TJobOutput> output, const QByteArray& deviceMode, const TPrinterModel& model,
                     const QString& title)
    : FOutput(std::move(output)), FMargins(model.Margins), FTitle(title)
{
    DEVMODEA mode{};
    // Only the fixed part is copied. A shorter block leaves zeros behind, and the checks below
    // turn those into defaults.
    std::memcpy(&mode, deviceMode.constData(), std::min<size_t>(sizeof mode, static_cast<size_t>(deviceMode.size())));
    // The vertical resolution wins over the print quality; if neither is flagged and positive, the
    // initial 600 stays.
    if ((mode.dmFields & DM_YRESOLUTION) && mode.dmYResolution > 0)
        FResolution = mode.dmYResolution;
    else if ((mode.dmFields & DM_PRINTQUALITY) && mode.dmPrintQuality > 0)
        FResolution = mode.dmPrintQuality;
    int32_t width = mode.dmPaperWidth > 0 ? mode.dmPaperWidth : 2100;
    int32_t height = mode.dmPaperLength > 0 ? mode.dmPaperLength : 2970;
    const bool landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
    FPage.MediaName = FormNameOf(mode);
    // The page record holds the turned size, while the writer below gets the upright size plus an
    // orientation. Landscape A4 is 2970 by 2100 here but 210 by 297 mm there; swapping both would
    // turn the page twice.
    FPage.PaperWidth = landscape ? height : width;
    FPage.PaperHeight = landscape ? width : height;

    FWriter = std::make_unique<QPdfWriter>(&FOutput->Device());
    FWriter->setResolution(FResolution);
    FWriter->setTitle(title);
    FWriter->setPageSize(QPageSize(QSizeF(width / 10.0, height / 10.0), QPageSize::Millimeter, FPage.MediaName,
                                   QPageSize::ExactMatch));
    FWriter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The writer's own margins are off because BeginPage applies the printer's margins itself.
    FWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    FPainter.begin(FWriter.get());
    // Without it Qt stores bitmaps as JPEG, and a banded picture shows its seams.
    FPainter.setRenderHint(QPainter::LosslessImageRendering);

    const TPrinterPage page{PixelsOf(FPage.PaperWidth, FResolution), PixelsOf(FPage.PaperHeight, FResolution),
                            PixelsOf(FMargins.left(), FResolution), PixelsOf(FMargins.top(), FResolution)};
    const QSize printable(page.PhysicalWidth - page.OffsetX - PixelsOf(FMargins.right(), FResolution),
                          page.PhysicalHeight - page.OffsetY - PixelsOf(FMargins.bottom(), FResolution));
    BeginPage();
    FCanvas = std::make_unique<TPainterCanvas>(FPainter, printable, FResolution, DT_RASPRINTER);
    FCanvas->Handle()->SetPrinterPage(page);
}

TPrintJob::~TPrintJob() = default;

void TPrintJob::BeginPage()
{
    const int left = PixelsOf(FMargins.left(), FResolution);
    const int top = PixelsOf(FMargins.top(), FResolution);
    // The reset keeps the margin offset from adding up page after page. The clip is set after the
    // shift, so it starts at 0,0, the printable area's corner.
    FPainter.resetTransform();
    FPainter.translate(left, top);
    FPainter.setClipRect(QRect(0, 0, PixelsOf(FPage.PaperWidth - FMargins.left() - FMargins.right(), FResolution),
                               PixelsOf(FPage.PaperHeight - FMargins.top() - FMargins.bottom(), FResolution)));
}

void TPrintJob::NewPage()
{
    FWriter->newPage();
    BeginPage();
}

void TPrintJob::Finish()
{
    // The order matters: the painter must end before its writer goes, and the writer must go
    // before the output whose device it writes to.
    if (FPainter.isActive())
        FPainter.end();
    FWriter.reset();
}

void TPrintJob::End()
{
    Finish();
    // Moved to a local, so the output is destroyed on return and the job no longer holds it.
    std::unique_ptr<TJobOutput> output = std::move(FOutput);
    output->Commit(FTitle, FPage);
}

void TPrintJob::Abort()
{
    Finish();
    FOutput.reset();
}

} // namespace vcl
