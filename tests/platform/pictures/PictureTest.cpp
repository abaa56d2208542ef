/*
 * Checks how TPicture finds a graphic class, by extension, clipboard format or stored name, and
 * how it holds, streams and replaces its graphic. Registrations go through static functions of
 * TPicture and outlive a single picture, so the test that adds some also takes them away again.
 * Two bitmap subclasses stand in for an application's own formats. Files are written to temporary
 * folders, streams are kept in memory and examined byte by byte.
 */
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A bitmap class of the system's kind: its own C++ type, the class library's name.
class TOwnBitmap : public TBitmap {
    VCL_CLASS(TOwnBitmap, TBitmap)
};
// The registered name equals that of the base class, so ClassName() cannot tell the two apart; the
// tests use dynamic_cast or the class info address instead.
VCL_DEFINE_CLASS(TOwnBitmap, "TBitmap")

class TOwnerBitmap : public TOwnBitmap {
    VCL_CLASS(TOwnerBitmap, TOwnBitmap)
};
// A descendant under a name of its own, needed to see that unregistering TOwnBitmap reaches
// derived classes.
VCL_DEFINE_CLASS(TOwnerBitmap, "TOwnerBitmap")

// Registrations made by a test are removed again, whatever happens.
struct TRegistrationGuard {
    // Unregistering the base class also removes TOwnerBitmap, so one call is enough. The test
    // makes the same call itself on its normal path, so this one must cope with a class that is
    // already gone.
    ~TRegistrationGuard() { TPicture::UnregisterGraphicClass(&TOwnBitmap::StaticClassInfo()); }
};

// Only the size matters to the callers, so the pixels are left undrawn. The file lives as long as
// the temporary folder passed in.
QString WriteBitmapFile(const QTemporaryDir& dir, const QString& name)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(3, 2);
    const QString path = dir.filePath(name);
    bitmap.SaveToFile(path);
    return path;
}

} // namespace

TEST(Picture, TheClassLibrarysFormatsAreRegistered)
{
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("BMP")), &TBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("jpg")), &TJPEGImage::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("jpeg")), &TJPEGImage::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfClipboardFormat(CF_BITMAP), &TBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("xyz")), nullptr);
    EXPECT_EQ(GraphicClassOfName(QStringLiteral("TJPEGImage")), &TJPEGImage::StaticClassInfo());
}

TEST(Picture, TheNewestRegistrationWinsAndUnregisteringTakesDescendants)
{
    // Declared before the first registration, so that a failed check or an exception further down
    // still cleans up for the tests that follow.
    TRegistrationGuard guard;
    TPicture::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &TOwnBitmap::StaticClassInfo());
    // Registered with a leading dot and looked up below as "CBM": the dot is dropped and case does
    // not count.
    TPicture::RegisterFileFormat(QStringLiteral(".cbm"), QStringLiteral("Compressed"), &TOwnerBitmap::StaticClassInfo());
    TPicture::RegisterClipboardFormat(CF_DIB, &TOwnBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("bmp")), &TOwnBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("CBM")), &TOwnerBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfName(QStringLiteral("TBitmap")), &TOwnBitmap::StaticClassInfo())
        << "the stored name \"TBitmap\" resolves to the newest class of that name";

    QTemporaryDir dir;
    TPicture picture;
    picture.LoadFromFile(WriteBitmapFile(dir, QStringLiteral("a.BMP")));
    EXPECT_NE(dynamic_cast<TOwnBitmap*>(picture.Graphic()), nullptr);
    // The loaded object is a TOwnBitmap, yet it reports the shared name, which is also what a
    // picture stream would record.
    EXPECT_EQ(picture.Graphic()->ClassName(), QStringLiteral("TBitmap"));

    TPicture::UnregisterGraphicClass(&TOwnBitmap::StaticClassInfo());
    // The older registration for bmp was only hidden by the newer one and shows again. CF_DIB had
    // no other class behind it and finds nothing.
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("bmp")), &TBitmap::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("cbm")), nullptr) << "the descendant went too";
    EXPECT_EQ(GraphicClassOfClipboardFormat(CF_DIB), nullptr);
    EXPECT_EQ(GraphicClassOfClipboardFormat(CF_BITMAP), &TBitmap::StaticClassInfo());
}

TEST(Picture, LoadingKeepsThePictureWhenTheFileIsRefused)
{
    QTemporaryDir dir;
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };
    picture.LoadFromFile(WriteBitmapFile(dir, QStringLiteral("good.bmp")));
    EXPECT_EQ(changes, 1);
    TGraphic* before = picture.Graphic();
    try {
        // No such file exists, so the expected message also shows that the extension is judged
        // before the file is opened.
        picture.LoadFromFile(dir.filePath(QStringLiteral("picture.xyz")));
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("不明なピクチャ ファイルの拡張子です (.xyz)"));
    }
    {
        // The block closes the file before the picture tries to load it. Its extension is known,
        // so this time the content is what gets refused.
        TFileStream bad(dir.filePath(QStringLiteral("bad.bmp")), fmCreate);
        bad.WriteBuffer("not a bitmap", 12);
    }
    EXPECT_THROW(picture.LoadFromFile(dir.filePath(QStringLiteral("bad.bmp"))), EInvalidGraphic);
    // The same object must still be there, not just an equal one, and the two refused loads must
    // not have fired OnChange.
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(changes, 1);
    picture.Graphic()->SetWidth(9);
    EXPECT_EQ(changes, 2) << "changes of the graphic reach the picture";
}

TEST(Picture, PictureStreamsRecordTheClassNameThenTheData)
{
    TPicture picture;
    // Asking an empty picture for its bitmap creates one, so no graphic has to be set first.
    picture.Bitmap()->SetPixelFormat(TPixelFormat::pf8bit);
    picture.Bitmap()->SetSize(4, 3);
    TMemoryStream stream;
    picture.WriteData(stream);
    ASSERT_GT(stream.Size(), 8);
    EXPECT_EQ(stream.Memory()[0], 7);
    EXPECT_EQ(QByteArray(stream.Memory() + 1, 7), QByteArray("TBitmap"));
    int32_t length = 0;
    // The length starts at offset 8, after one length byte and the 7 letters of the name. The file
    // itself starts at 8 + 4 = 12, hence the 12 subtracted below.
    std::memcpy(&length, stream.Memory() + 8, 4);
    EXPECT_EQ(length, stream.Size() - 12) << "bitmaps write their length before the file";

    stream.SetPosition(0);
    TPicture copy;
    copy.ReadData(stream);
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Bitmap()->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(stream.Position(), stream.Size());

    TMemoryStream empty;
    TPicture none;
    none.WriteData(empty);
    EXPECT_EQ(empty.Size(), 1);

    // A class nobody registered: no graphic, its data left unread.
    TMemoryStream unknown;
    // The size is given because the text contains zero bytes: 1 length byte, 14 letters, 4 bytes
    // of data length and 4 of data make 23.
    unknown.WriteBuffer("\x0ETNoSuchGraphic\x04\0\0\0abcd", 23);
    unknown.SetPosition(0);
    // The bitmap read earlier is dropped as well. The position stops at 1 + 14 = 15, just behind
    // the name, because only the class would know how to read the rest.
    copy.ReadData(unknown);
    EXPECT_EQ(copy.Graphic(), nullptr);
    EXPECT_EQ(unknown.Position(), 15);
}

TEST(Picture, AssignCopiesTheGraphicAndBitmapReplacesOtherClasses)
{
    TPicture source;
    source.Bitmap()->SetSize(5, 5);
    TPicture copy;
    copy.Assign(&source);
    ASSERT_NE(copy.Graphic(), source.Graphic());
    EXPECT_TRUE(copy.Graphic()->Equals(source.Graphic()));
    TBitmap target;
    target.Assign(&source);
    EXPECT_EQ(target.Width(), 5);

    TJPEGImage jpeg;
    jpeg.Assign(source.Graphic());
    copy.SetGraphic(&jpeg);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(copy.Graphic()), nullptr);
    // Not a plain getter: the JPEG graphic is replaced by a new, empty bitmap, and its 5 x 5
    // picture is not converted.
    TBitmap* bitmap = copy.Bitmap();
    EXPECT_TRUE(bitmap->Empty()) << "asking for a bitmap drops a graphic of another class";
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Graphic(), nullptr);
}
