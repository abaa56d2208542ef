#include "PictureFixtures.h"

#include "imaging/UPictureEx.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using vcl::TBitmap;
using vcl::TGraphic;
using vcl::TMemoryStream;

namespace {

// Counts the picture's OnChange calls and the change notices its listeners receive.
struct TChangeCounter {
    explicit TChangeCounter(TPictureEx& picture)
        : Picture(picture), Listener([this, &picture](vcl::TObject* sender, const vcl::TGUID& id) {
              if (id == NID_Changed && sender == &picture)
                  ++Notices;
          })
    {
        picture.OnChange = [this](vcl::TObject*) { ++OnChanges; };
        Listener.Attach(vcl::Supports<IBroadcaster>(&picture).Get());
    }
    ~TChangeCounter() { Picture.OnChange = nullptr; }
    TPictureEx& Picture;
    TListener Listener;
    int Notices = 0;
    int OnChanges = 0;
};

QByteArray Saved(const TPictureEx& picture)
{
    TMemoryStream stream;
    picture.SaveToStream(stream);
    return BytesOf(stream);
}

QByteArray ShortString(const QByteArray& text)
{
    return char(text.size()) + text;
}

int32_t LengthAt(const QByteArray& bytes, qsizetype offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.constData() + offset, 4);
    return value;
}

class PictureEx : public ::testing::Test {
protected:
    TSafeRegistrations Registrations;
};

} // namespace

TEST_F(PictureEx, AnEmptyPictureIsOneZeroByteAndReadsBackEmpty)
{
    TPictureEx empty;
    EXPECT_EQ(Saved(empty), QByteArray(1, '\0'));

    TPictureEx target;
    target.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    TMemoryStream stream;
    Fill(stream, QByteArray(1, '\0') + "rest");
    target.LoadFromStream(stream);
    EXPECT_EQ(target.Graphic(), nullptr);
    EXPECT_EQ(stream.Position(), 1);
}

TEST_F(PictureEx, GraphicsRoundTripByteForByteUnderTheirClassNames)
{
    struct TCase {
        QByteArray ClassName;
        std::unique_ptr<TGraphic> Graphic;
        QByteArray DataStart; // what the graphic's data begins with behind its length
    };
    TCase cases[] = {
        {"TSafetyBitmap", PictureBitmap<TSafetyBitmap>(), "BM"},
        {"TBitmap", PictureBitmap<TBitmap>(), "BM"},
        {"TSafetyJPEGImage", PictureJpeg<TSafetyJPEGImage>(), "\xFF\xD8"},
        {"TJPEGImage", PictureJpeg<::TJPEGImage>(), "\xFF\xD8"},
    };
    for (const TCase& c : cases) {
        TPictureEx picture;
        picture.SetGraphic(c.Graphic.get());
        const QByteArray bytes = Saved(picture);
        const qsizetype dataOffset = 1 + c.ClassName.size() + 4;
        ASSERT_TRUE(bytes.startsWith(ShortString(c.ClassName))) << c.ClassName.toStdString();
        EXPECT_EQ(LengthAt(bytes, 1 + c.ClassName.size()), bytes.size() - dataOffset) << c.ClassName.toStdString();
        EXPECT_EQ(bytes.mid(dataOffset, 2), c.DataStart) << c.ClassName.toStdString();

        TPictureEx copy;
        TMemoryStream stream;
        Fill(stream, bytes + "tail");
        copy.LoadFromStream(stream);
        ASSERT_NE(copy.Graphic(), nullptr) << c.ClassName.toStdString();
        EXPECT_EQ(copy.Graphic()->ClassName(), QString::fromLatin1(c.ClassName));
        EXPECT_EQ(stream.Position(), bytes.size()) << c.ClassName.toStdString();
        EXPECT_EQ(Saved(copy), bytes) << c.ClassName.toStdString();
    }
}

TEST_F(PictureEx, TheStoredNameTJPEGImageReadsAsTheSafeJpeg)
{
    TPictureEx picture;
    picture.SetGraphic(PictureJpeg<vcl::TJPEGImage>().get());
    TMemoryStream stream;
    Fill(stream, Saved(picture));
    TPictureEx copy;
    copy.LoadFromStream(stream);
    EXPECT_NE(dynamic_cast<TSafetyJPEGImage*>(copy.Graphic()), nullptr);
}

TEST_F(PictureEx, AnUnknownClassReadsEmptyWithTheStreamJustBehindItsName)
{
    TPictureEx picture;
    picture.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    TChangeCounter counter(picture);
    TMemoryStream stream;
    Fill(stream, ShortString("TNoSuchGraphic") + QByteArray("\x04\0\0\0abcd", 8));
    EXPECT_NO_THROW(picture.LoadFromStream(stream));
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(stream.Position(), 15);
    EXPECT_EQ(counter.Notices, 1);
}

TEST_F(PictureEx, BrokenGraphicDataRaisesAndKeepsThePreviousGraphic)
{
    TPictureEx picture;
    picture.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    const TGraphic* before = picture.Graphic();
    const QByteArray cases[] = {
        ShortString("TSafetyBitmap") + QByteArray("\x10\0\0\0BMjunkjunkjunk", 18), // not a bitmap
        ShortString("TSafetyBitmap") + QByteArray("\x10\0", 2),                    // length cut short
        ShortString("TSafetyJPEGImage") + QByteArray("\x04\0\0\0abcd", 8),        // not JFIF
        ShortString("TJPEGImage") + QByteArray("\xFF\xFF\xFF\x7F\xFF\xD8", 6),    // longer than the stream
        ShortString("TSafetyBitmap").left(5),                                      // name cut short
    };
    for (const QByteArray& bytes : cases) {
        TMemoryStream stream;
        Fill(stream, bytes);
        EXPECT_THROW(picture.LoadFromStream(stream), vcl::Exception) << bytes.toHex().toStdString();
        EXPECT_EQ(picture.Graphic(), before);
    }
}

TEST_F(PictureEx, GetSafetyBitmapDropsAJpegAndKeepsASafetyBitmap)
{
    TPictureEx picture;
    picture.SetGraphic(PictureJpeg<TSafetyJPEGImage>().get());
    TChangeCounter counter(picture);
    TGraphic* bitmap = picture.GetSafetyBitmap();
    ASSERT_NE(dynamic_cast<TSafetyBitmap*>(bitmap), nullptr);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(counter.OnChanges, 0) << "OnChange is held back";
    EXPECT_EQ(counter.Notices, 1) << "listeners are told";
    EXPECT_TRUE(picture.OnChange) << "OnChange is restored";
    EXPECT_EQ(picture.GetSafetyBitmap(), bitmap);

    picture.SetGraphic(PictureBitmap<TBitmap>().get());
    EXPECT_NE(dynamic_cast<TSafetyBitmap*>(picture.GetSafetyBitmap()), nullptr) << "a platform bitmap is replaced";
}

TEST_F(PictureEx, GetSafetyJPEGKeepsEveryJpegAndReplacesOtherGraphics)
{
    TPictureEx picture;
    TGraphic* jpeg = picture.GetSafetyJPEG();
    ASSERT_NE(dynamic_cast<TSafetyJPEGImage*>(jpeg), nullptr);
    EXPECT_TRUE(jpeg->Empty());

    picture.SetGraphic(PictureJpeg<vcl::TJPEGImage>().get());
    const TGraphic* platformJpeg = picture.Graphic();
    EXPECT_EQ(picture.GetSafetyJPEG(), platformJpeg);

    picture.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    TChangeCounter counter(picture);
    EXPECT_NE(dynamic_cast<TSafetyJPEGImage*>(picture.GetSafetyJPEG()), nullptr);
    EXPECT_EQ(counter.OnChanges, 0);
    EXPECT_EQ(counter.Notices, 1);
}

TEST_F(PictureEx, AssignKeepsTheGraphicObjectOfTheSameClassButNotOfAJpeg)
{
    TPictureEx source;
    source.SetImageID(QStringLiteral("C:\\pictures\\a.bmp"));
    source.SetStorageID(QStringLiteral("storage-7"));
    source.SetGraphic(PictureBitmap<TSafetyBitmap>(5, 4).get());
    TPictureEx target;
    target.SetGraphic(PictureBitmap<TSafetyBitmap>(2, 2).get());
    const TGraphic* kept = target.Graphic();
    TChangeCounter counter(target);
    target.Assign(&source);
    EXPECT_EQ(target.Graphic(), kept);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(target.ImageID(), source.ImageID());
    EXPECT_EQ(target.StorageID(), source.StorageID());
    EXPECT_GE(counter.Notices, 1);

    source.SetGraphic(PictureJpeg<TSafetyJPEGImage>(6, 3).get());
    target.SetGraphic(PictureJpeg<TSafetyJPEGImage>().get());
    const TGraphic* jpeg = target.Graphic();
    target.Assign(&source);
    EXPECT_NE(target.Graphic(), jpeg) << "JPEG images are copied into a new graphic";
    EXPECT_EQ(target.Width(), 6);
}

TEST_F(PictureEx, AssignOfEmptyAndMixedPictures)
{
    TPictureEx target;
    TPictureEx empty;
    {
        TChangeCounter counter(target);
        target.Assign(&empty);
        EXPECT_EQ(counter.Notices + counter.OnChanges, 0) << "both empty: nothing changes";
    }
    vcl::TPicture plain;
    plain.SetGraphic(PictureBitmap<TBitmap>(3, 3).get());
    target.SetImageID(QStringLiteral("kept"));
    target.Assign(&plain);
    ASSERT_NE(target.Graphic(), nullptr);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.ImageID(), QStringLiteral("kept")) << "a plain picture carries no identifiers";

    target.Assign(&empty);
    EXPECT_EQ(target.Graphic(), nullptr);
}

TEST_F(PictureEx, ChangedRunsOnceAtATimeAndRecoversFromAFailingHandler)
{
    TPictureEx picture;
    TChangeCounter counter(picture);
    picture.OnChange = [&](vcl::TObject*) {
        ++counter.OnChanges;
        picture.SetGraphic(PictureBitmap<TSafetyBitmap>(2, 2).get()); // changes again from inside
    };
    picture.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    EXPECT_EQ(counter.OnChanges, 1);
    EXPECT_EQ(counter.Notices, 1);

    picture.OnChange = [](vcl::TObject*) { throw vcl::Exception(QStringLiteral("handler failed")); };
    EXPECT_THROW(picture.SetGraphic(nullptr), vcl::Exception);
    picture.OnChange = nullptr;
    picture.SetGraphic(PictureBitmap<TSafetyBitmap>().get());
    EXPECT_EQ(counter.Notices, 2) << "a failed change does not leave the guard set";
}

TEST_F(PictureEx, TheClipboardGivesItsFirstPictureFormat)
{
    const QByteArray dibOf2x2 = [] {
        vcl::HPALETTE palette;
        uint16_t format = 0;
        QByteArray data;
        PictureBitmap<TBitmap>(2, 2)->SaveToClipboardFormat(format, data, palette);
        return data;
    }();
    const QByteArray dibOf4x1 = [] {
        vcl::HPALETTE palette;
        uint16_t format = 0;
        QByteArray data;
        PictureBitmap<TBitmap>(4, 1)->SaveToClipboardFormat(format, data, palette);
        return data;
    }();
    vcl::TClipboard& clipboard = *vcl::Clipboard();
    const struct {
        uint16_t First;
        uint16_t Second;
        int Width; // the first one's
        const char* ClassName;
    } cases[] = {
        {vcl::CF_DIB, vcl::CF_BITMAP, 2, "TSafetyBitmap"}, // CF_DIB is the safety bitmap's
        {vcl::CF_BITMAP, vcl::CF_DIB, 2, "TBitmap"},
    };
    for (const auto& c : cases) {
        clipboard.Open();
        clipboard.SetAsData(c.First, dibOf2x2);
        clipboard.SetAsData(c.Second, dibOf4x1);
        clipboard.Close();
        ASSERT_EQ(clipboard.Formats(), (std::vector<uint16_t>{c.First, c.Second}));
        TPictureEx picture;
        picture.Assign(&clipboard);
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->ClassName(), QString::fromLatin1(c.ClassName));
        EXPECT_EQ(picture.Width(), c.Width);
    }
    clipboard.Clear();
    TPictureEx picture;
    EXPECT_THROW(picture.Assign(&clipboard), vcl::EInvalidGraphic);
}
