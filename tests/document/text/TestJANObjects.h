#pragma once
// Fixtures of the JAN code and group tests: a white page drawn in logical units
// (254 per inch) at a chosen resolution, and the reading of a page's bar code with
// zbarimg.

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Mapping.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// A page of Width x Height logical units at Dpi pixels per inch.
class TJANPage {
public:
    TJANPage(int width, int height, int dpi = 254, vcl::TColor paper = vcl::clWhite) : FDpi(dpi)
    {
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(ToPixels(width), ToPixels(height));
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        canvas.Brush()->SetColor(paper);
        canvas.FillRect(vcl::TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
        canvas.Font()->SetPixelsPerInch(254);
        const vcl::HDC dc = canvas.Handle();
        vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
        vcl::SetWindowExtEx(dc, 254, 254, nullptr);
        vcl::SetViewportExtEx(dc, dpi, dpi, nullptr);
    }
    vcl::TCanvas& Canvas() { return *FBitmap.Canvas(); }
    QImage Image() const { return FBitmap.Image().copy(); }
    int ToPixels(int units) const { return units * FDpi / 254; }
    QRgb Pixel(int x, int y) const { return FBitmap.Image().pixel(ToPixels(x), ToPixels(y)); }
    // Whether the pixel under the logical point is dark.
    bool IsDark(int x, int y) const { return qGray(Pixel(x, y)) < 128; }
    int Count(const std::function<bool(QRgb)>& test) const
    {
        const QImage image = FBitmap.Image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixel(x, y));
        return n;
    }
    int DarkCount() const
    {
        return Count([](QRgb p) { return qGray(p) < 128; });
    }

private:
    int FDpi;
    TSafetyBitmap FBitmap;
};

// The width of a symbol frame whose modules are 4 units wide, so that they lie on whole
// logical units (a frame takes 10 units on each side).
inline int WholeModuleWidth(const char* code, bool frame)
{
    const int modules = QString::fromLatin1(code).size() == 13 ? 109 : 81;
    return modules * 4 + (frame ? 20 : 0);
}

inline bool HasZbarimg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// The symbols zbarimg reads from the image, one line each; empty when it reads none.
inline QString ReadBarCodes(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("code.png"));
    if (!image.save(path))
        return QStringLiteral("(not saved)");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("(no answer)");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}
