/*
 * Exercises TSafetyBitmap from loading to drawing, together with the TDIB used for drawing. Images
 * arrive as plain or compressed files, clipboard data, a stream with a length in front, another
 * bitmap or a metafile, and the tests then look at pixels, format and transparency. Handles are
 * compared to show that pixels or masks are shared, or that a failed load left the image alone.
 * Class registrations are counted in state outside the test, so each initialisation needs its own
 * finalisation.
 */
#include "BmpFixtures.h"

#include "imaging/UDIB.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/UZLIB.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Picture.h"

#include "support/MetafileRecords.h"
#include "support/TestBitmaps.h"

#include <QtConcurrent/QtConcurrent>

#include <gtest/gtest.h>

#include <utility>

using namespace vcl;

namespace {

// Rewinds after writing, since the load that follows reads from the stream's current position.
void Fill(TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

// The returned array copies the bytes, so it stays valid after the local stream is gone.
QByteArray Compressed(const QByteArray& plain)
{
    TMemoryStream source, dest;
    Fill(source, plain);
    CompressStream(source, dest, TCompressionLevel::clMax);
    return QByteArray(dest.Memory(), static_cast<qsizetype>(dest.Size()));
}

// Takes the whole content from the stream's memory, whatever its current position.
QByteArray Bytes(TMemoryStream& stream) { return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size())); }

// A 4 x 3 24-bit bitmap, white on the left half, blue on the right.
void WhiteAndBlue(TBitmap& bitmap)
{
    PaintPixels(bitmap, 4, 3, [](int x, int) { return x < 2 ? clWhite : clBlue; });
}

// Enhanced-metafile records and the stock object used here.
enum : uint32_t { EMR_SELECTOBJECT = 37, EMR_CREATEBRUSHINDIRECT = 39, EMR_RECTANGLE = 43 };
// The high bit marks a stock object as opposed to an index into the metafile's handle table. The
// cast is needed because the value lies beyond the range of a signed 32-bit integer.
constexpr int32_t NULL_PEN = static_cast<int32_t>(0x80000008);

} // namespace

TEST(SafetyBitmap, CompressedAndPlainFilesLoadAlikeOnEveryThread)
{
    const QImage picture = ReducedPicture(TestPicture(), 8);
    const QByteArray plain = BuildBmp(picture, {8, 40, 0, false, 0, false});
    const QByteArray cbm = Compressed(plain);
    // Makes sure the loads below really meet the compressed form.
    ASSERT_TRUE(cbm.startsWith("ZLIBCompress\x1A"));
    TSafetyBitmap fromPlain, fromCompressed, onWorker;
    // Reading moves a stream's position, so every load gets its own stream, and the worker thread
    // shares none with this one.
    TMemoryStream a, b, c;
    Fill(a, plain);
    Fill(b, cbm);
    Fill(c, cbm);
    fromPlain.LoadFromStream(a);
    fromCompressed.LoadFromStream(b);
    // Waiting here keeps the captured locals alive for the worker and ends its writing before
    // onWorker is compared.
    QtConcurrent::run([&] { onWorker.LoadFromStream(c); }).waitForFinished();
    EXPECT_TRUE(SamePixels(fromPlain.Image(), picture));
    EXPECT_TRUE(SamePixels(fromCompressed.Image(), picture));
    EXPECT_TRUE(SamePixels(onWorker.Image(), picture));

    // Saving writes a plain BMP file.
    TMemoryStream saved;
    fromCompressed.SaveToStream(saved);
    EXPECT_TRUE(Bytes(saved).startsWith("BM"));
}

TEST(SafetyBitmap, InvalidDataKeepsThePreviousImage)
{
    TSafetyBitmap bitmap;
    WhiteAndBlue(bitmap);
    const HBITMAP before = bitmap.Handle();
    // The first input is no bitmap from its first byte on. The second unpacks properly and fails
    // only on the content, so the old image must also survive a failure after decompression.
    for (const QByteArray& data : {QByteArray("PK not a bitmap at all, but long enough"), Compressed("XM plain")}) {
        TMemoryStream stream;
        Fill(stream, data);
        EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
        EXPECT_EQ(bitmap.Handle(), before);
    }
}

TEST(SafetyBitmap, ClipboardDibsWithSlackLoad)
{
    const QImage picture = TestPicture();
    const QByteArray file = BuildBmp(picture, {16, 124, 3, false, 0, false});
    TSafetyBitmap bitmap;
    // A clipboard DIB is a BMP file without its 14-byte file header. The 37 bytes appended after
    // the pixels must not disturb the load.
    bitmap.LoadFromClipboardFormat(CF_DIB, file.mid(14) + QByteArray(37, '\x7F'), nullptr);
    QImage qt;
    // Qt's reading of the complete file serves as the reference here, not the picture the file was
    // built from.
    ASSERT_TRUE(qt.loadFromData(file, "BMP"));
    EXPECT_TRUE(SamePixels(bitmap.Image(), qt));
}

TEST(SafetyBitmap, ReadDataSkipsTheLengthAndRegistrationsNest)
{
    const QImage picture = TestPicture(5, 5);
    const QByteArray file = BuildBmp(picture, {24, 40, 0, false, 0, false});
    TMemoryStream stream;
    const int32_t length = 12345; // not used
    stream.WriteBuffer(&length, 4);
    stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
    stream.SetPosition(0);
    TSafetyBitmap bitmap;
    bitmap.ReadData(stream);
    EXPECT_TRUE(SamePixels(bitmap.Image(), picture));
    // Reading ends exactly behind the file data, although the length in front says 12345.
    EXPECT_EQ(stream.Position(), stream.Size());

    // Initialisations are counted: after two of them the first finalisation changes nothing, and
    // the second removes the class.
    InitializeSafetyBitmap();
    InitializeSafetyBitmap();
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("cbm")), &TSafetyBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("bmp")), &TSafetyBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfClipboardFormat(CF_DIB), &TSafetyBitmap::StaticClassInfo());
    FinalizeSafetyBitmap();
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("cbm")), &TSafetyBitmap::StaticClassInfo());
    FinalizeSafetyBitmap();
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("cbm")), nullptr);
}

TEST(SafetyBitmap, AssignmentKeepsTheMaskAndSharedPixels)
{
    TSafetyBitmap source;
    WhiteAndBlue(source);
    source.SetTransparent(true);
    source.SetTransparentColor(clWhite);
    TBitmap mask;
    // Asking for the mask builds it, so the copy made below has a finished mask to take over.
    source.GetMask(&mask);
    EXPECT_FALSE(source.MaskedImage().MaskStale());
    EXPECT_TRUE(mask.Monochrome());
    // One bit per pixel, the leftmost in the highest bit: white, white, blue, blue gives 1100. The
    // row has four pixels, so the lower four bits are left out of the comparison.
    EXPECT_EQ(std::as_const(mask).ScanLine(0)[0] & 0xF0, 0xC0); // the two white pixels are set

    TSafetyBitmap copy;
    copy.Assign(&source);
    EXPECT_FALSE(copy.MaskedImage().MaskStale()); // nothing to rebuild
    TBitmap copiedMask;
    copy.GetMask(&copiedMask);
    // Equal handles prove that the mask was shared and not built a second time.
    EXPECT_EQ(copiedMask.Handle(), mask.Handle());

    // A bitmap sharing the pixels gives only its transparency settings.
    TBitmap sharer;
    // This plain bitmap takes over the pixels of copy. Its transparency settings are then changed
    // without touching a pixel, so assigning it back has only those settings to bring.
    sharer.Assign(&copy);
    sharer.SetTransparent(false);
    sharer.SetTransparentColor(clBlue);
    copy.Assign(&sharer);
    EXPECT_FALSE(copy.Transparent());
    // Only the 24 colour bits are compared; the top byte of the stored value is masked off.
    EXPECT_EQ(copy.TransparentColor() & 0xFFFFFF, clBlue);
    EXPECT_EQ(copy.Handle(), source.Handle());

    // Any change makes both parts stale again.
    copy.SetSize(5, 3);
    EXPECT_TRUE(copy.MaskedImage().MaskStale());
    EXPECT_TRUE(copy.MaskedImage().ImageStale());
}

TEST(SafetyBitmap, AMetafileIsDrawnIntoA24BitBitmapOfItsSize)
{
    // One inch by half an inch, the right half red (frame units: 10 per mm).
    metafiletest::TEmfWriter w;
    // Handle 1 becomes a solid red brush, and the null pen leaves out the outline. At 254 units to
    // the inch, the rectangle's left edge 127 is the middle of the picture.
    w.Record(EMR_CREATEBRUSHINDIRECT, {1, 0, clRed, 0});
    w.Record(EMR_SELECTOBJECT, {1});
    w.Record(EMR_SELECTOBJECT, {NULL_PEN});
    w.Record(EMR_RECTANGLE, {127, 0, 255, 128});
    TMetafile metafile;
    metafiletest::LoadMetafile(metafile, w.Finish(TRect{0, 0, 2540, 1270}));
    const int width = metafile.Width(), height = metafile.Height();
    ASSERT_GT(height, 4);

    TSafetyBitmap bitmap;
    // The old image differs from the expected one in format, size and colour and shares its pixels
    // with another bitmap, so anything carried over would be noticed.
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    bitmap.SetSize(2 * width, 2 * height);
    bitmap.Canvas()->Brush()->SetColor(clLime);
    bitmap.Canvas()->FillRect(TRect{0, 0, 2 * width, 2 * height});
    TBitmap sharer;
    sharer.Assign(&bitmap);

    bitmap.Assign(&metafile);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.Width(), width);
    EXPECT_EQ(bitmap.Height(), height);
    EXPECT_EQ(bitmap.Canvas()->Pixels(3 * width / 4, height / 2), clRed);
    // One pixel to the right of the middle, so that rounding of the edge does not matter.
    EXPECT_EQ(bitmap.Canvas()->Pixels(width / 2 + 1, 0), clRed);
    // Where the metafile draws nothing, nothing of the old image is left.
    EXPECT_NE(bitmap.Canvas()->Pixels(width / 4, height / 2), clLime);
    EXPECT_NE(bitmap.Canvas()->Pixels(width / 4, height / 2), clRed);
    // The sharer still has its lime pixels, so the metafile was not painted into the shared image.
    EXPECT_EQ(sharer.Canvas()->Pixels(width / 4, height / 2), clLime);
}

TEST(SafetyBitmap, TransparentDrawingLeavesTheTargetUnderTransparentPixels)
{
    TSafetyBitmap picture;
    WhiteAndBlue(picture);
    picture.SetTransparent(true);
    picture.SetTransparentColor(clWhite);
    TBitmap target;
    target.SetPixelFormat(TPixelFormat::pf24bit);
    target.SetSize(8, 6);
    TCanvas* canvas = target.Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(TRect{0, 0, 8, 6});
    // With this mode honoured, blue over red would come out as a mix of both. The expected plain
    // blue shows that the transparent drawing uses its own modes and restores the canvas's one
    // afterwards.
    canvas->SetCopyMode(cmSrcInvert);
    HDC dc = canvas->Handle();
    // GDI colours a monochrome blit with the text and background colours of the device context, so
    // these odd ones would show in the result if a mask were drawn with them.
    SetBkColor(dc, clLime);
    SetTextColor(dc, clYellow);
    // The 4 x 3 picture is doubled: target pixel (1, 1) falls on source pixel (0, 0) and (6, 4) on
    // (3, 2).
    canvas->StretchDraw(TRect{0, 0, 8, 6}, &picture);
    EXPECT_EQ(canvas->CopyMode(), cmSrcInvert);
    EXPECT_EQ(GetBkColor(dc), ColorToRGB(canvas->Brush()->Color())); // as the canvas set it before drawing
    EXPECT_EQ(canvas->Pixels(1, 1), clRed);  // under a white (transparent) pixel
    EXPECT_EQ(canvas->Pixels(6, 4), clBlue); // under a blue pixel
}

TEST(SafetyBitmap, DrawingThroughTheDIBStretchesTheVisiblePart)
{
    TSafetyBitmap picture;
    WhiteAndBlue(picture);
    TBitmap target;
    target.SetPixelFormat(TPixelFormat::pf24bit);
    target.SetSize(20, 6);
    TCanvas* canvas = target.Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(TRect{0, 0, 20, 6});
    // Four times wider than the bitmap, from x = -4: the part left of the target is not drawn.
    picture.DrawThroughDIB(*canvas, TRect{-4, 0, 12, 6});
    // Each source column is 4 pixels wide. The first covers -4 to -1 and is cut off, the second
    // gives white at 0 to 3, and the two blue ones fill 4 to 11; from 12 on the red remains.
    EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
    EXPECT_EQ(canvas->Pixels(3, 5), clWhite);
    EXPECT_EQ(canvas->Pixels(4, 0), clBlue);
    EXPECT_EQ(canvas->Pixels(11, 5), clBlue);
    EXPECT_EQ(canvas->Pixels(12, 0), clRed);

    // The same size takes one blit.
    TDIB dib;
    dib.AssignBitmap(&picture);
    // Source and destination are both 4 x 3, so columns 14 and 15 are white, 16 and 17 blue, and
    // 18 is already outside.
    dib.Draw(*canvas, TRect{14, 0, 18, 3}, TRect{0, 0, 4, 3});
    EXPECT_EQ(canvas->Pixels(15, 2), clWhite);
    EXPECT_EQ(canvas->Pixels(16, 0), clBlue);
    EXPECT_EQ(canvas->Pixels(18, 0), clRed);
}
