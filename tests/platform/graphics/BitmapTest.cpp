/*
 * Exercises bitmaps through their whole life: growing, sharing, converting, storing, loading and
 * masking. Many tests paint a small known pattern with Fill, change the bitmap and read single
 * pixels back with PixelOf. Handles serve as identity: equal handles mean shared or untouched
 * pixels, a different one means that a copy or a new image was made. The constness of a ScanLine
 * call matters, because the non-const one counts as a write: it separates shared pixels and drops
 * the cached mask.
 */
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/GraphicsExceptions.h"

#include "support/TestBitmaps.h"

#include <QBuffer>
#include <QSize>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A 7 x 4 24-bit bitmap: each pixel's red is 30 x column, green 60 x row, blue 200.
void Fill(TBitmap& bitmap)
{
    // The largest values are 30 x 6 = 180 and 60 x 3 = 180, so the casts to a byte lose nothing
    // and every pixel has a colour of its own.
    PaintPixels(bitmap, 7, 4, [](int x, int y) { return RGB(uint8_t(30 * x), uint8_t(60 * y), 200); });
}

} // namespace

TEST(Bitmap, NewBitmapsAreEmptyDeviceBitmapsAndGrowWhite)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_EQ(bitmap.HandleType(), TBitmapHandleType::bmDDB);
    EXPECT_EQ(bitmap.ClassName(), QStringLiteral("TBitmap"));
    bitmap.SetSize(3, 2);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_EQ(PixelOf(bitmap, 2, 1), clWhite);
    // Choosing a format with a fixed bit count turns the device bitmap into a device-independent
    // one, whose bytes the next lines address directly.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.HandleType(), TBitmapHandleType::bmDIB);
    bitmap.ScanLine(0)[0] = 0; // the blue of pixel (0, 0)
    bitmap.SetSize(5, 3);
    // Bytes run blue, green, red, so clearing byte 0 of a white pixel leaves red and green at 255.
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(255, 255, 0)) << "old pixels stay at the top left";
    EXPECT_EQ(PixelOf(bitmap, 4, 2), clWhite);
    EXPECT_THROW(bitmap.ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, AssignSharesPixelsUntilOneSideWrites)
{
    TBitmap a;
    Fill(a);
    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.Handle(), a.Handle());
    EXPECT_TRUE(a.Equals(&b));
    // The cast selects the const ScanLine, which only reads; the non-const one would already give
    // this bitmap its own copy.
    const uint8_t* shared = static_cast<const TBitmap&>(a).ScanLine(1);
    EXPECT_EQ(static_cast<const TBitmap&>(b).ScanLine(1), shared) << "reading does not copy";
    // The non-const ScanLine separates b from a before handing out the row, so the write does not
    // reach the 200 stored in a.
    b.ScanLine(1)[0] = 7;
    EXPECT_NE(b.Handle(), a.Handle());
    EXPECT_EQ(static_cast<const TBitmap&>(a).ScanLine(1)[0], 200) << "the source keeps its pixels";
    EXPECT_EQ(static_cast<const TBitmap&>(b).ScanLine(1)[0], 7);

    // Drawing on the canvas of a sharing bitmap copies too.
    TBitmap c;
    // By now b has its own pixels, so a and c are the sharing pair here.
    c.Assign(&a);
    c.Canvas()->Brush()->SetColor(clBlack);
    c.Canvas()->FillRect(TRect{0, 0, 1, 1});
    EXPECT_EQ(PixelOf(c, 0, 0), clBlack);
    EXPECT_EQ(PixelOf(a, 0, 0), RGB(0, 0, 200));
    EXPECT_NE(c.Handle(), a.Handle());
}

TEST(Bitmap, ChangesAreReportedOnce)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&changes](TObject*) { ++changes; };
    bitmap.SetSize(4, 4);
    EXPECT_EQ(changes, 1);
    bitmap.SetSize(4, 4);
    EXPECT_EQ(changes, 1) << "no change, no notification";
    // One drawing call counts as one change, although a rectangle has both an outline and an
    // inside.
    bitmap.Canvas()->Rectangle(0, 0, 2, 2);
    EXPECT_EQ(changes, 2);
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(bitmap.Modified());
}

TEST(Bitmap, PixelFormatChangesConvertThePixels)
{
    TBitmap bitmap;
    Fill(bitmap);
    const TColor original = PixelOf(bitmap, 3, 2);
    // Each conversion starts from the result of the one before, so a loss in any step would show
    // in the later ones too. The pixel stays RGB(90, 120, 200).
    for (TPixelFormat format : {TPixelFormat::pf32bit, TPixelFormat::pfDevice, TPixelFormat::pf24bit}) {
        bitmap.SetPixelFormat(format);
        EXPECT_EQ(bitmap.PixelFormat(), format);
        EXPECT_EQ(PixelOf(bitmap, 3, 2), original);
    }
    bitmap.SetPixelFormat(TPixelFormat::pf16bit);
    // The 16-bit format keeps at least five bits per channel, so the comparison masks off the low
    // three bits, which may differ.
    EXPECT_EQ(PixelOf(bitmap, 3, 2) & 0xF8F8F8, original & 0xF8F8F8);
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    // The pixel's colour is far from white and therefore turns black, whatever its brightness.
    EXPECT_EQ(PixelOf(bitmap, 3, 2), clBlack) << "only white pixels become white";
}

TEST(Bitmap, BmpFilesRoundTripInEveryFormat)
{
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                TPixelFormat::pf15bit, TPixelFormat::pf16bit, TPixelFormat::pf24bit,
                                TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        TBitmap source;
        Fill(source);
        // Converting before saving makes the source hold the colours its format can express. The
        // loaded pixels are compared with these and not with the original pattern, which the small
        // formats cannot keep.
        source.SetPixelFormat(format);
        TMemoryStream stream;
        source.SaveToStream(stream);
        // Has to be checked before the trailer is added, as the trailer would count towards the
        // size.
        EXPECT_EQ(stream.Size(), BitmapFileSize(*source.Handle()));
        const char trailer[] = "next";
        // Writes four characters without the terminating null, which explains the 4 subtracted
        // from the size below.
        stream.WriteBuffer(trailer, 4);
        stream.SetPosition(0);
        TBitmap loaded;
        loaded.LoadFromStream(stream);
        EXPECT_EQ(stream.Position(), stream.Size() - 4) << "the stream stays just behind the pixels";
        EXPECT_EQ(loaded.PixelFormat(), format);
        ASSERT_EQ(loaded.Width(), 7);
        ASSERT_EQ(loaded.Height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(PixelOf(loaded, x, y), PixelOf(source, x, y)) << x << "," << y;
            }
        }
        // Equal pixel colours could still come from reordered entries, so the colour tables are
        // compared as well.
        if (IsIndexedFormat(format)) {
            EXPECT_EQ(loaded.Handle()->ColorTable(), source.Handle()->ColorTable());
        }
    }
}

TEST(Bitmap, AnEmptyBitmapStoresItsSizeAloneAndReadsBackEmpty)
{
    const TBitmap empty;
    TMemoryStream stream;
    empty.WriteData(stream);
    // The four bytes are the size field alone, with no image behind it.
    EXPECT_EQ(stream.Size(), 4);
    const int32_t after = 7;
    stream.WriteBuffer(&after, 4);
    stream.SetPosition(0);
    TBitmap read;
    // Gives the target an image first, so that Empty() below proves ReadData cleared it.
    read.SetSize(3, 2);
    read.ReadData(stream);
    EXPECT_TRUE(read.Empty());
    int32_t next = 0;
    stream.ReadBuffer(&next, 4);
    EXPECT_EQ(next, after) << "nothing beyond the size is taken";
}

TEST(Bitmap, DamagedBmpDataIsRefusedAndTheImageKept)
{
    TBitmap bitmap;
    Fill(bitmap);
    // Kept to show that a failed load leaves the very same image in place, not merely an equal
    // one.
    const HBITMAP before = bitmap.Handle();
    TMemoryStream junk;
    junk.WriteBuffer("XM0123456789abcdefgh", 20);
    junk.SetPosition(0);
    EXPECT_THROW(bitmap.LoadFromStream(junk), EInvalidGraphic);
    TMemoryStream cut;
    bitmap.SaveToStream(cut);
    // The end of the file holds pixels, so the headers stay intact and the load can fail only on
    // the missing image data.
    cut.SetSize(cut.Size() - 10);
    cut.SetPosition(0);
    // A try block is used instead of EXPECT_THROW because the message text is checked too.
    try {
        bitmap.LoadFromStream(cut);
        FAIL() << "a truncated file must be refused";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ビットマップイメージが不正です"));
    }
    EXPECT_EQ(bitmap.Handle(), before);

    // Headers that declare more than any stream holds are refused before anything is
    // allocated: a bit count times planes beyond any format, and 20000 x 20000 pixels (1.2 GB).
    const auto header = [](int32_t width, int32_t height, uint16_t planes, uint16_t bitCount) {
        QByteArray file("BM", 2);
        file.append(QByteArray(12, '\0'));
        const int32_t info[] = {40, width, height};
        file.append(reinterpret_cast<const char*>(info), sizeof(info));
        file.append(reinterpret_cast<const char*>(&planes), 2);
        file.append(reinterpret_cast<const char*>(&bitCount), 2);
        file.append(QByteArray(24 + 16, '\0'));
        return file;
    };
    for (const QByteArray& file : {header(3, 2, 0xFFFF, 0xFFFF), header(20000, 20000, 1, 24)}) {
        TMemoryStream stream;
        stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
        stream.SetPosition(0);
        EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
    }
    // The same handle must have survived all the refused loads, not just the last one.
    EXPECT_EQ(bitmap.Handle(), before);
}

TEST(Bitmap, ForeignBmpFilesKeepTheirBitCountAndMasks)
{
    // A 24-bit file of Qt's, a run-length coded file and a packed DIB from the clipboard.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "BMP").write(image));
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(PixelOf(bitmap, 2, 1), clRed);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(10, 20, 30));

    // 8 bits, run-length coded: two pixels of entry 1 (red), then the end mark.
    const unsigned char rle[] = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                                 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0, 4, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 255, 0,
                                 2, 1, 0, 1};
    TMemoryStream rleStream;
    rleStream.WriteBuffer(rle, sizeof rle);
    rleStream.SetPosition(0);
    TBitmap coded;
    coded.LoadFromStream(rleStream);
    EXPECT_EQ(coded.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(PixelOf(coded, 1, 0), clRed);
    // The loader must read up to the end of the coded data and no further, which here is the end
    // of the array.
    EXPECT_EQ(rleStream.Position(), static_cast<int64_t>(sizeof rle));

    uint16_t format = 0;
    QByteArray packed;
    HPALETTE palette;
    bitmap.SaveToClipboardFormat(format, packed, palette);
    EXPECT_EQ(format, CF_DIB);
    packed.append(QByteArray(13, '\x7F')); // allocation slack after the pixels
    TBitmap pasted;
    // The pasted data is longer than the image, so the loader has to take the extent from the
    // header and not from the array's length.
    pasted.LoadFromClipboardFormat(CF_DIB, packed, nullptr);
    EXPECT_EQ(PixelOf(pasted, 2, 1), clRed);
}

TEST(Bitmap, TransparentColourAndMasks)
{
    TBitmap bitmap;
    Fill(bitmap);
    EXPECT_EQ(bitmap.TransparentMode(), TTransparentMode::tmAuto);
    // The automatic colour comes from pixel (0, 3), whose green is 60 x 3 = 180. The getter adds
    // 0x02000000 to the plain colour.
    EXPECT_EQ(bitmap.TransparentColor(), 0x02000000 | RGB(0, 180, 200)) << "the bottom left pixel";
    // Setting a colour also switches the mode from automatic to fixed.
    bitmap.SetTransparentColor(RGB(60, 60, 200));
    EXPECT_EQ(bitmap.TransparentMode(), TTransparentMode::tmFixed);
    const HBITMAP mask = bitmap.MaskHandle();
    ASSERT_EQ(mask->Format(), TPixelFormat::pf1bit);
    EXPECT_TRUE(mask->IsDevice());
    // Only pixel (2, 1) has red 60 and green 60; its bit is set, all others are clear.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(IndexAt(mask->ScanLine(y), 1, x), x == 2 && y == 1 ? 1 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(bitmap.MaskHandle(), mask) << "the mask is kept until the bitmap changes";
    // Nothing is written, yet asking for a writable row counts as a change, so the next MaskHandle
    // call builds a new mask.
    bitmap.ScanLine(0);
    EXPECT_NE(bitmap.MaskHandle(), mask);

    // Replaces the bitmap's own pixels with the mask: pixels of the given colour become white and
    // the others black.
    bitmap.Mask(RGB(60, 60, 200));
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(PixelOf(bitmap, 2, 1), clWhite);
    EXPECT_EQ(PixelOf(bitmap, 3, 1), clBlack);
    // An automatic colour would now be read from the black bottom left pixel; the fixed one does
    // not depend on the pixels.
    EXPECT_EQ(bitmap.TransparentColor(), 0x02000000 | RGB(60, 60, 200)) << "a fixed colour stays";
}

TEST(Bitmap, PalettesBecomeTheColourTableOfIndexedBitmaps)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    bitmap.SetSize(2, 1);
    std::vector<TPaletteEntry> grey;
    // Entry i is the grey (i, i, i), so an index and its brightness are the same number: index 77
    // shows as RGB(77, 77, 77).
    for (int i = 0; i < 256; ++i)
        grey.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    bitmap.SetPalette(CreatePalette(grey));
    bitmap.ScanLine(0)[1] = 77;
    EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(77, 77, 77));
    EXPECT_EQ(GetPaletteEntryCount(bitmap.Palette()), 256);
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    // Getting 77 back needs the grey palette to outlast the 24-bit step; with another table the
    // nearest entry could have a different index.
    EXPECT_EQ(bitmap.ScanLine(0)[1], 77) << "the palette of a converted bitmap is the one it had";
}

TEST(Bitmap, ABitmapWithoutColumnsGrowsWhite)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // Three rows without columns hold no pixels, so growing to two columns has nothing to keep and
    // must whiten all of it.
    bitmap.SetSize(0, 3);
    bitmap.SetSize(2, 3);
    EXPECT_EQ(bitmap.ScanLine(2)[0], 0xFF);
    // With three bytes per pixel, byte 5 is the last one of the second pixel, so bytes 0 and 5 are
    // the two ends of the row.
    EXPECT_EQ(bitmap.ScanLine(2)[5], 0xFF);
}

TEST(Bitmap, GrowingKeepsTheOldPixelsAndWhitensTheRestInEveryFormat)
{
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                                TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(int(format));
        // Wider and taller, only taller, only wider.
        for (const QSize grown : {QSize(11, 5), QSize(3, 5), QSize(11, 2)}) {
            // A fresh bitmap for each size keeps an earlier growth from hiding an error in this
            // one.
            TBitmap bitmap;
            bitmap.SetPixelFormat(format);
            bitmap.SetSize(3, 2);
            bitmap.Canvas()->SetPixels(0, 0, clBlack);
            // The black pixels sit in opposite corners of the old 3 x 2 area, so a shifted or cut
            // copy shows. In the 1-bit and 4-bit formats the third pixel shares its byte with new
            // ones, which must turn white without touching it.
            bitmap.Canvas()->SetPixels(2, 1, clBlack);
            bitmap.SetSize(grown.width(), grown.height());
            for (int y = 0; y < grown.height(); ++y)
                for (int x = 0; x < grown.width(); ++x) {
                    const bool black = (x == 0 && y == 0) || (x == 2 && y == 1);
                    EXPECT_EQ(PixelOf(bitmap, x, y), black ? clBlack : clWhite)
                        << grown.width() << " x " << grown.height() << ", pixel " << x << ", " << y;
                }
        }
    }
}
