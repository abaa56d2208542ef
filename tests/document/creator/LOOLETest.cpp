/*
 * Checks the object that carries embedded OLE data: keeping the data unchanged, choosing a picture
 * to paint, and refusing damaged input, editing and pasting. Builders make the picture formats in
 * memory, which are wrapped in a compound storage and then in the data block the object reads.
 * Loading and storing that raw block goes straight to the object, while the streaming helpers take
 * the route through its properties. Painting is judged by sampling a few points of a rendered
 * page.
 */
#include "document/creator/TestImageObjects.h"
#include "document/objects/TestOLEObjects.h"

#include "document/objects/ULOOLE.h"

#include "support/ApplicationFixture.h"
#include "support/MetafileRecords.h"

#include "controls/FMessage.h"
#include "controls/ULabelEx.h"

#include "platform/core/MemoryStream.h"
#include "platform/core/OleError.h"
#include "platform/storage/CompoundFile.h"
#include "platform/ui/Clipboard.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using streamtest::Short;
using streamtest::Written;

namespace {

class LOOLETest : public ImageObjectFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the layout classes are then registered before a test
        // body streams any object.
        ImageObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
};

// These colours carry no alpha byte, so they compare equal only to page pixels that are delivered
// without one.
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Grey = 0x808080;
using oletest::DVASPECT_CONTENT;
using oletest::DVASPECT_ICON;
using oletest::OleData;
using oletest::Presentation;
using oletest::Storage;
using oletest::U32;

void Load(TLOOLE& ole, const QByteArray& data)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    // Writing leaves the position at the end, so without going back to the start there would be
    // nothing to read.
    stream.SetPosition(0);
    ole.ReadData(stream);
}

QByteArray StoredData(const TLOOLE& ole)
{
    vcl::TMemoryStream stream;
    ole.WriteData(stream);
    // The byte array makes its own copy, which is needed because the stream's memory goes away on
    // return.
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

// A metafile's records without its placeable header: the form presentations keep.
QByteArray RedWindowsMetafile()
{
    metafiletest::TWmfWriter w;
    w.Record(0x020B, {0, 0});              // window origin
    // Record parameters of this format come with Y before X, hence 100 before 200.
    w.Record(0x020C, {100, 200});          // window extent 200 x 100
    w.Record(0x02FC, {0, 0x00FF, 0, 0});   // red brush
    w.Record(0x02FA, {5, 0, 0, 0, 0});     // null pen
    // Objects are selected by the order of their creation: 0 is the brush, 1 the pen.
    w.Record(0x012D, {0});
    w.Record(0x012D, {1});
    // The order is bottom, right, top, left. With a null pen the right and bottom edges stay
    // unpainted, so 201 x 101 is needed to cover 200 x 100.
    w.Record(0x041B, {101, 201, 0, 0});    // the whole window
    // The placeable header is 22 bytes long, and cutting it off leaves the standard metafile
    // header followed by the records.
    return w.Finish({0, 0, 200, 100}, 1440).mid(22);
}

QByteArray BlueDib()
{
    const auto picture = PictureOf(8, 4, [](int, int) { return vcl::clBlue; });
    uint16_t format = 0;
    QByteArray data;
    vcl::HPALETTE palette;
    // The graphic chooses the clipboard format itself and reports it through the first argument.
    // The check after it makes sure the bytes really are a DIB before a caller labels them so.
    picture->Graphic()->SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, vcl::CF_DIB);
    return data;
}

QByteArray GreenEnhancedMetafile()
{
    metafiletest::TEmfWriter w;
    w.Record(39, {1, 0, vcl::clLime, 0});            // brush in slot 1
    w.Record(37, {1});                               // selected
    // The high bit marks a stock object. The value doesn't fit a signed 32-bit integer, so the
    // braces need the explicit cast.
    w.Record(37, {static_cast<int32_t>(0x80000008)}); // null pen
    // One unit larger than 200 x 100 for the same reason as in the Windows metafile: the null pen
    // leaves the last column and row out.
    w.Record(43, {0, 0, 201, 101});                  // rectangle
    return w.Finish({0, 0, 2000, 1000});
}

} // namespace

TEST_F(LOOLETest, TheEmbeddedObjectsDataComesBackByteForByte)
{
    // The literal is split after the control character because a hex escape takes all hex digits
    // that follow, and the C of the name would be swallowed. The explicit length of 4 keeps the
    // zero bytes in the content.
    const QByteArray storage = Storage({{QStringLiteral("\x01" "CompObj"), QByteArray("\x01\xFE\x00\x00", 4)},
                                        {QStringLiteral("\x02" "OlePres000"),
                                         Presentation(vcl::CF_DIB, BlueDib())},
                                        {QStringLiteral("Workbook/Sheet1"), QByteArray(3000, 'x')}});
    // Extra bytes follow the storage, so that the comparison covers them as well: they must come
    // back with the data but not count as part of the storage.
    const QByteArray data = OleData(storage, QByteArray("tail", 4));
    TLOOLE ole(nullptr);
    Load(ole, data);
    ole.SetLogRect({50, 60, 550, 310});
    ASSERT_TRUE(ole.HasObject());
    EXPECT_EQ(ole.ObjectStorage(), storage);
    const QByteArray bytes = Written(ole);
    EXPECT_TRUE(bytes.contains(Short("Data")));
    const auto read = ReadBack<TLOOLE>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(StoredData(*read), data);
    EXPECT_EQ(read->LogRect(), (vcl::TRect{50, 60, 550, 310}));
    EXPECT_NE(read->Presentation(), nullptr);
    // A copy holds the same data, its own presentation, and keeps it when the source goes.
    auto copy = std::make_unique<TLOOLE>(nullptr);
    {
        // The source lives only in this block. The comparison after it would fail if the copy
        // merely referred to the source's data, and the differing pointers show that the picture
        // isn't shared either.
        TLOOLE source(nullptr);
        Load(source, data);
        copy->Assign(&source);
        EXPECT_NE(copy->Presentation(), source.Presentation());
    }
    EXPECT_EQ(StoredData(*copy), data);
    // Copying an empty object empties the target; an empty object writes no data.
    TLOOLE empty(nullptr);
    // The target still holds an object at this point, so assigning an empty one has to clear it,
    // not leave it alone.
    copy->Assign(&empty);
    EXPECT_FALSE(copy->HasObject());
    const QByteArray plain = Written(empty);
    EXPECT_FALSE(plain.contains(Short("Data")));
    const auto readEmpty = ReadBack<TLOOLE>(plain);
    ASSERT_NE(readEmpty, nullptr);
    EXPECT_FALSE(readEmpty->HasObject());
}

TEST_F(LOOLETest, DataOfAnotherSignatureOrCutShortIsRefusedAndTheObjectKept)
{
    const QByteArray storage = Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_DIB, BlueDib())}});
    TLOOLE ole(nullptr);
    Load(ole, OleData(storage));
    QByteArray wrongSignature = OleData(storage);
    // Only the first four bytes change and the rest stays well formed, so the refusal can only
    // come from the signature.
    wrongSignature.replace(0, 4, "CDOC");
    // Caught by hand because the message text is checked too, not only the type. The added failure
    // covers the case where nothing is thrown.
    try {
        Load(ole, wrongSignature);
        ADD_FAILURE() << "no error";
    } catch (const vcl::EOleError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("不正なストリーム フォーマット"));
    }
    // Data that ends early is a read error, not a format error. One missing byte is enough, and
    // the bare signature passes the first check but has nothing after it.
    EXPECT_THROW(Load(ole, OleData(storage).chopped(1)), vcl::EReadError);
    EXPECT_THROW(Load(ole, QByteArray("BDOC", 4)), vcl::EReadError);
    // After three failed loads the first data is still there in full, so a load may replace the
    // object's state only once everything has been read.
    EXPECT_EQ(StoredData(ole), OleData(storage));
    EXPECT_NE(ole.Presentation(), nullptr);
}

TEST_F(LOOLETest, TheStoredPictureOrAPlaceholderIsPaintedIntoTheRectangle)
{
    // A valid storage that holds no presentation stream at all, to bring out the placeholder.
    const QByteArray noPicture = Storage({{QStringLiteral("\x01" "Ole"), QByteArray(20, '\0')}});
    const struct {
        const char* name;
        QByteArray data;
        QRgb inside;  // colour well inside the rectangle
        QRgb frame;   // colour on its left edge, half way down
        QRgb diagonal; // on its diagonal, clear of the caption
    } cases[] = {
        {"Windows metafile",
         OleData(Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_METAFILEPICT, RedWindowsMetafile())}})),
         0xFF0000, 0xFF0000, 0xFF0000},
        {"bitmap", OleData(Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_DIB, BlueDib())}})),
         0x0000FF, 0x0000FF, 0x0000FF},
        {"enhanced metafile",
         OleData(Storage({{QStringLiteral("\x02" "OlePres000"),
                           Presentation(vcl::CF_ENHMETAFILE, GreenEnhancedMetafile())}})),
         0x00FF00, 0x00FF00, 0x00FF00},
        // The first drawable presentation of the content counts; an icon does not.
        {"icon, then bitmap",
         OleData(Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_DIB, BlueDib(), DVASPECT_ICON)},
                          {QStringLiteral("\x02" "OlePres001"), Presentation(vcl::CF_METAFILEPICT, RedWindowsMetafile())}})),
         0xFF0000, 0xFF0000, 0xFF0000},
        {"no presentation", OleData(noPicture), White, Grey, Grey},
        {"only an icon",
         OleData(Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_DIB, BlueDib(), DVASPECT_ICON)}})),
         White, Grey, Grey},
        {"damaged picture",
         OleData(Storage({{QStringLiteral("\x02" "OlePres000"), Presentation(vcl::CF_DIB, QByteArray(30, '\x7F'))}})),
         White, Grey, Grey},
        {"no compound file", OleData(QByteArray(600, 'z')), White, Grey, Grey},
    };
    for (const auto& c : cases) {
        TLOOLE ole(nullptr);
        // Loading has to succeed for all of these, even for 600 bytes that are no storage. Content
        // that can't be drawn shows up only when painting, as the placeholder.
        Load(ole, c.data);
        ole.SetLogRect({100, 100, 500, 300});
        TScaledPage page(600, 400, 2);
        page.Draw(ole);
        // The diagonal falls 200 over a width of 400, so at x = 140 it is at 100 + 40 / 2 = 120,
        // the third sample. The first sample, (150, 250), keeps 25 away from both diagonals, which
        // pass x = 150 at 125 and 275.
        EXPECT_EQ(page.At(150, 250), c.inside) << c.name;
        EXPECT_EQ(page.At(100, 200), c.frame) << c.name;
        EXPECT_EQ(page.At(140, 120), c.diagonal) << c.name;
        // Three points 40 outside the left, right and bottom edges show that the picture is
        // confined to its rectangle.
        EXPECT_EQ(page.At(60, 200), White) << c.name;
        EXPECT_EQ(page.At(540, 200), White) << c.name;
        EXPECT_EQ(page.At(300, 340), White) << c.name;
    }
    // Without an embedded object nothing is painted.
    TLOOLE empty(nullptr);
    empty.SetLogRect({100, 100, 500, 300});
    TScaledPage page(600, 400, 2);
    page.Draw(empty);
    // These are the points where the placeholder would show its grey frame and diagonal, so the
    // empty object doesn't even draw that.
    EXPECT_EQ(page.At(100, 200), White);
    EXPECT_EQ(page.At(140, 120), White);
}

TEST_F(LOOLETest, EditingAndPastingAreRefusedWithAMessage)
{
    const auto answer = [](std::vector<QString>& captions) {
        // The handler runs later, while the message is open, so it stores the text through a
        // reference to a list that outlives it. It has to be set up before the call that opens the
        // message, and again for the second one.
        WhenModal([&captions](QWidget* modal) {
            auto* form = dynamic_cast<TfrmMessage*>(modal);
            ASSERT_NE(form, nullptr);
            captions.push_back(form->Label1->Caption());
            form->BitBtn1->click();
        });
    };
    TLOOLE ole(nullptr);
    std::vector<QString> captions;
    answer(captions);
    ole.EditObject();
    answer(captions);
    // Both calls show a message, but editing then returns normally while pasting ends in an abort
    // exception, so a caller doesn't go on with an object that has no content.
    EXPECT_THROW(ole.PasteFromClipboard(), vcl::EAbort);
    // Stops here if a message failed to appear, since the lines below index both entries.
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_TRUE(captions[0].contains(QStringLiteral("編集することはできません")));
    EXPECT_TRUE(captions[1].contains(QStringLiteral("埋め込むことはできません")));
    EXPECT_FALSE(ole.HasObject());
}
