// Paints sample layout objects into PNG pictures for a developer to look at: images with
// frames and masks, shapes, and texts laid out in each of their ways. Not a test: nothing
// here is checked; scripts/samples.sh builds and runs it.
//
//   paint_samples FOLDER

#include "document/objects/ULOAlphaMask.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include "imaging/UCoonsDistortion.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "support/TestBitmaps.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/Mapping.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A white page whose canvas maps Scale logical units onto one pixel (254 per inch).
class TSamplePage {
public:
    // Both sides are divided by scale as whole numbers, so a remainder is dropped. A 600 by 400
    // page at scale 2 becomes 300 by 200 pixels, and the logical point (600, 400) still falls on
    // its far corner.
    TSamplePage(int logicalWidth, int logicalHeight, int scale = 1)
    {
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(logicalWidth / scale, logicalHeight / scale);
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        // At 254 units per inch one logical unit is a tenth of a millimetre.
        canvas.Font()->SetPixelsPerInch(254);
        canvas.Brush()->SetColor(vcl::clWhite);
        // The fill has to come before the mapping is changed, because its rectangle is in pixels.
        // Under a scale of 2 the same numbers would cover only half the width and half the height.
        canvas.FillRect(vcl::TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
        const vcl::HDC dc = canvas.Handle();
        // The mode goes first, since the extents below have no effect in the default one-to-one
        // mode.
        vcl::SetMapMode(dc, vcl::MM_ANISOTROPIC);
        vcl::SetWindowExtEx(dc, scale, scale, nullptr);
        vcl::SetViewportExtEx(dc, 1, 1, nullptr);
    }
    void Draw(TDrawObject& object) { object.DrawTo(*FBitmap.Canvas()); }
    bool Save(const QDir& folder, const QString& name) const
    {
        // QImage picks the file format from the suffix, so the ".png" decides what gets written.
        const QString file = folder.filePath(name + QStringLiteral(".png"));
        const bool saved = FBitmap.Image().save(file);
        QTextStream(stdout) << (saved ? "wrote " : "could not write ") << file << '\n';
        return saved;
    }

private:
    TSafetyBitmap FBitmap;
};

// Color is asked for the colour at each zero-based x and y. The caller owns the picture returned.
std::unique_ptr<TPictureEx> PictureOf(int width, int height, const std::function<vcl::TColor(int, int)>& color)
{
    TSafetyBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    PaintPixels(bitmap, width, height, color);
    auto picture = std::make_unique<TPictureEx>();
    picture->Assign(&bitmap);
    return picture;
}

bool PaintImages(const QDir& folder)
{
    // Columns 0 to 49 are red and 50 to 99 blue, so the turned picture shows which end is which.
    const auto redBlue = PictureOf(100, 50, [](int x, int) { return x < 50 ? vcl::clRed : vcl::clBlue; });
    // A 20-pixel surround of the clear colour, a 10-pixel black ring, the window colour inside.
    const auto frame = PictureOf(100, 100, [](int x, int y) {
        // The distance to the nearest side, counted from 0. At (5, 50) it is 5, which gives the
        // clear colour; at (25, 50) it is 25, black; at (50, 50) it is 49, the window colour.
        // Distance 20 is already black and 30 already window.
        const int edge = std::min(std::min(x, y), std::min(99 - x, 99 - y));
        return edge < 20 ? FrameClearColor : edge < 30 ? vcl::clBlack : FrameWindowColor;
    });
    // Three bands of 30 columns each, so the mask gets both extremes and one grey between them.
    const auto threeLevels = PictureOf(90, 90, [](int x, int) {
        return x < 30 ? vcl::clWhite : x < 60 ? vcl::TColor(0x808080) : vcl::clBlack;
    });
    TLOWizardImage image(nullptr);
    // The objects are handed bare pointers. The pictures are declared before them and so are
    // destroyed after them; keep that order.
    image.ImageData()->SetPicture(redBlue.get());
    image.SetFramePicture(frame.get());
    image.SetLogRect({100, 100, 300, 200});
    image.SetAngle(30);
    TSamplePage framed(400, 300);
    framed.Draw(image);
    TLOAlphaMask mask(nullptr);
    mask.SetPicture(threeLevels.get());
    mask.FillColor()->SetColor(vcl::clBlue);
    mask.SetShadeSize(8);
    mask.SetAngle(30);
    mask.SetLogRect({100, 100, 300, 200});
    TSamplePage shaded(400, 300);
    shaded.Draw(mask);
    // A single & runs both saves even when the first fails, so one bad file does not hide the
    // other.
    return framed.Save(folder, QStringLiteral("framed")) & shaded.Save(folder, QStringLiteral("shaded"));
}

bool PaintShapes(const QDir& folder)
{
    TSamplePage page(700, 700);
    TLORect rect(nullptr);
    rect.SetLogRect({50, 50, 300, 200});
    rect.SetFrameWidth(12);
    rect.FrameColor()->SetColor(vcl::clRed);
    rect.SetFillInside(true);
    rect.FillColor()->SetColor(vcl::clYellow);
    rect.SetRoundRect(true);
    rect.SetAngle(20);
    page.Draw(rect);
    TLOCircle circle(nullptr);
    // The bounds are 270 wide and 200 high. With square ones, turning a round outline by 30
    // degrees would change nothing to look at.
    circle.SetLogRect({380, 50, 650, 250});
    circle.SetFrameWidth(8);
    circle.FrameColor()->SetColor(vcl::clBlue);
    circle.SetAngle(30);
    page.Draw(circle);
    TLOLine line(nullptr);
    line.SetStartPoint({60, 350});
    line.SetEndPoint({320, 450});
    line.SetLineWidth(25);
    line.LineColor()->SetColor(vcl::clGreen);
    page.Draw(line);
    TLOCurve curve(nullptr);
    curve.SetStartPoint({380, 450});
    curve.SetEndPoint({650, 400});
    curve.SetBulge(-80);
    curve.SetLineWidth(15);
    page.Draw(curve);
    TSafetyBitmap pattern;
    pattern.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // Only the top left quarter, 20 by 10 pixels, is blue. The tile has no symmetry, so a mirrored
    // or turned copy can be told from an upright one.
    PaintPixels(pattern, 40, 20, [](int x, int y) { return x < 20 && y < 10 ? vcl::clBlue : vcl::clRed; });
    TLODecoLine deco(nullptr);
    deco.Image()->SetGraphic(&pattern);
    deco.SetStartPoint({60, 600});
    deco.SetEndPoint({600, 520});
    deco.SetLineWidth(40);
    page.Draw(deco);
    return page.Save(folder, QStringLiteral("shapes"));
}

// A distortion that lifts the middle of the top edge.
void Bend(TCoonsDistortion& d)
{
    // Three points on top let that edge bend. The other edges have two, just their corners, and
    // the corners of the left and right edges are the ends of the top and bottom ones, so no call
    // sets them separately.
    d.SetTopCount(3);
    d.SetRightCount(2);
    d.SetBottomCount(2);
    d.SetLeftCount(2);
    d.SetTopPoint(0, {0, 0});
    // Coordinates are fractions of the box, with the top edge at y 0 and the bottom at y 1. A y of
    // 0.3 puts the middle of the top edge three tenths of the way towards the bottom.
    d.SetTopPoint(1, {0.5, 0.3});
    d.SetTopPoint(2, {1, 0});
    d.SetBottomPoint(0, {0, 1});
    d.SetBottomPoint(1, {1, 1});
}

// Each entry gives one picture: the name becomes the file name, and setup changes a text that
// already has the common font, first line and box.
bool PaintTexts(const QDir& folder)
{
    const struct {
        const char* name;
        std::function<void(TLOText&)> setup;
    } samples[] = {
        {"horizontal", [](TLOText& t) { t.Text()->Add(QStringLiteral("二行目 ABC")); }},
        {"vertical", [](TLOText& t) { t.SetVertical(true); t.SetLogRect({100, 20, 500, 380}); }},
        {"bulged", [](TLOText& t) { t.SetBulge(120); }},
        {"outlined", [](TLOText& t) {
             t.SetOutline(true);
             t.SetOutLineWidth(8);
             t.OutlineColor()->SetColor(vcl::clRed);
             t.SetShadow(8);
             t.ShadowColor()->SetColor(0x808080);
         }},
        {"distorted", [](TLOText& t) {
             TCoonsDistortion bent;
             Bend(bent);
             t.SetCoonsDistortion(&bent);
         }},
    };
    bool saved = true;
    for (const auto& s : samples) {
        TLOText text(nullptr);
        text.Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        text.Font()->SetSize(30);
        text.Text()->Add(QStringLiteral("ラベル文字 Text"));
        text.SetLogRect({40, 100, 560, 300});
        // Setup runs after the common settings so that it can replace them, as "vertical" does
        // with the box, or add to them, as "horizontal" does with a second line.
        s.setup(text);
        TSamplePage page(600, 400);
        page.Draw(text);
        // One failure makes the result false for good, yet the remaining samples are still
        // painted.
        saved &= page.Save(folder, QString::fromLatin1(s.name));
    }
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plug-in while QApplication is constructed, so the variable must be
    // set before that. "offscreen" lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Counted after QApplication has taken its own options out of argc, so only the folder should
    // be left. Wrong usage exits with 2, a failed folder or picture with 1.
    if (argc != 2) {
        QTextStream(stderr) << "usage: paint_samples FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "cannot make " << folder.path() << '\n';
        return 1;
    }
    // These enclose all the painting, and the matching calls below run in reverse order. The pages
    // and objects are local to the Paint functions, so they are gone by then.
    InitializeSafetyBitmap();
    InitializeTextUtil();
    InitializeSimpleText();
    const bool saved = PaintImages(folder) & PaintShapes(folder) & PaintTexts(folder);
    FinalizeSimpleText();
    FinalizeTextUtil();
    FinalizeSafetyBitmap();
    return saved ? 0 : 1;
}
