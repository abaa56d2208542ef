/*
 * Goes through the source line by line: read the drawing, paint it by its kind, save it, then
 * check its settings. The drawing records which keys were asked for along the way, so the same
 * object passes through Paint and Write. A failure stops the run, and pictures of earlier lines
 * stay on disk.
 */
#include "app/tools/materials/PictureWriter.h"

#include "app/tools/materials/Drawing.h"
#include "app/tools/materials/Painters.h"
#include "app/tools/materials/SourceText.h"

#include "imaging/UImageUtil.h"

#include "platform/graphics/Bitmap.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <map>

namespace {

QImage Paint(const TDrawing& drawing)
{
    static const std::map<QString, std::function<QImage(const TDrawing&)>> painters{
        {QStringLiteral("figure"), PaintFigure}, {QStringLiteral("mask"), PaintMask},
        {QStringLiteral("frame"), PaintFrame},   {QStringLiteral("blend"), PaintBlend},
        {QStringLiteral("background"), PaintBackground}, {QStringLiteral("strip"), PaintStrip},
    };
    const auto painter = painters.find(drawing.Kind());
    if (painter == painters.end())
        drawing.Fail(QStringLiteral("\"%1\" is no kind of drawing").arg(drawing.Kind()));
    return painter->second(drawing);
}

void Write(const TDrawing& drawing, const QImage& image, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        drawing.Fail(QStringLiteral("cannot make the folder of %1").arg(path));
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Read before the format is looked at, so that soft counts as asked for in either case and a
    // jpg gets its own message below.
    const int soft = drawing.Number(QStringLiteral("soft"), 0);
    if (suffix == u"jpg") {
        if (soft > 0)
            drawing.Fail(QStringLiteral("only bitmaps are made soft"));
        if (!image.save(path, "JPG", 88))
            drawing.Fail(QStringLiteral("cannot write %1").arg(path));
        return;
    }
    if (suffix != u"bmp")
        drawing.Fail(QStringLiteral("pictures are .bmp or .jpg files"));
    vcl::TBitmap bitmap;
    bitmap.AssignImage(image);
    // Converted before the blur, so BlurBitmap is handed 24-bit pixels.
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    if (soft > 0)
        BlurBitmap(&bitmap, soft);
    bitmap.SaveToFile(path);
}

} // namespace

void WritePictures(const TSourceText& source, const QDir& program)
{
    for (const TSourceLine& line : source.Lines()) {
        const std::optional<TDrawing> drawing = TDrawing::Read(source, line);
        if (!drawing)
            continue;
        const QImage image = Paint(*drawing);
        Write(*drawing, image, program.filePath(drawing->File()));
        // Possible only now that the painter and Write have asked for their keys; a drawing with
        // an unknown key therefore fails after its picture is written.
        drawing->CheckAllKeysUsed(drawing->Kind() + u' ' + drawing->Shape());
    }
}
