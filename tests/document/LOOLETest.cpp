/*
 * Checks how TLOOLE keeps an embedded object's bytes, shows a stored picture of it and refuses
 * editing and pasting. The helpers build the input in layers: a metafile or bitmap goes into
 * Presentation, its stream into Storage, and the resulting compound file into OleData, which Load
 * feeds to ReadData; StoredData takes the bytes out again through WriteData. Comparing the two
 * ends shows whether anything was lost. The painting test loads good, unusable and absent pictures
 * and probes single pixels of a drawn page.
 */
#include "TestImageObjects.h"

#include "document/ULOOLE.h"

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
        ImageObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
};

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Grey = 0x808080;
constexpr uint32_t DVASPECT_CONTENT = 1;
constexpr uint32_t DVASPECT_ICON = 4;

QByteArray U32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A presentation stream: the clipboard format by number, no target device, the aspect,
// index -1, no advise flags, the extent in 0.01 mm and the data.
QByteArray Presentation(uint32_t format, const QByteArray& data, uint32_t aspect = DVASPECT_CONTENT)
{
    // Ten fields of four bytes, so the data starts at offset 40. The third field, 4, is a length
    // that counts only itself, hence no target device follows. The extent 5000 x 2500 is 50 x 25
    // mm.
    return U32(0xFFFFFFFF) + U32(format) + U32(4) + U32(aspect) + U32(0xFFFFFFFF) + U32(0) + U32(0) + U32(5000)
        + U32(2500) + U32(static_cast<uint32_t>(data.size())) + data;
}

// A compound file holding the streams (a name with a "/" puts it in a sub-storage).
QByteArray Storage(const std::vector<std::pair<QString, QByteArray>>& streams)
{
    vcl::TIntf<vcl::ILockBytes> medium;
    vcl::CreateILockBytesOnMemory(medium);
    {
        // This block ends before the medium is measured, so by then the content is committed and
        // the root and its streams are released.
        vcl::TIntf<vcl::IStorage> root;
        constexpr uint32_t mode = vcl::STGM_CREATE | vcl::STGM_READWRITE | vcl::STGM_SHARE_EXCLUSIVE;
        EXPECT_EQ(vcl::StgCreateDocfileOnILockBytes(medium.Get(), mode, root), vcl::S_OK);
        for (const auto& [name, data] : streams) {
            vcl::TIntf<vcl::IStorage> parent = root;
            QString leaf = name;
            if (name.contains(u'/')) {
                // "Workbook/Sheet1" becomes stream Sheet1 in storage Workbook. The storage is
                // created anew for each such name, so give a sub-storage one stream only.
                EXPECT_EQ(root->CreateStorage(name.section(u'/', 0, 0), mode, parent), vcl::S_OK);
                leaf = name.section(u'/', 1);
            }
            vcl::TIntf<vcl::IStream> stream;
            EXPECT_EQ(parent->CreateStream(leaf, mode, stream), vcl::S_OK);
            uint32_t written = 0;
            stream->Write(data.constData(), static_cast<uint32_t>(data.size()), &written);
        }
        root->Commit(0);
    }
    vcl::STATSTG stat;
    medium->Stat(stat, vcl::STATFLAG_NONAME);
    QByteArray bytes(static_cast<qsizetype>(stat.cbSize), '\0');
    uint32_t read = 0;
    medium->ReadAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    return bytes;
}

// The stored form of an embedded object: "BDOC", the content aspect, the storage's size,
// the storage, and Trailer.
QByteArray OleData(const QByteArray& storage, const QByteArray& trailer = {})
{
    // The size counts the storage alone. With a storage of 1536 bytes the trailer starts at 12 +
    // 1536 = 1548, and only the end of the stream tells how long it is.
    return QByteArray("BDOC") + U32(DVASPECT_CONTENT) + U32(static_cast<uint32_t>(storage.size())) + storage + trailer;
}

void Load(TLOOLE& ole, const QByteArray& data)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    // Writing leaves the position at the end, and ReadData starts from the current position.
    stream.SetPosition(0);
    ole.ReadData(stream);
}

QByteArray StoredData(const TLOOLE& ole)
{
    vcl::TMemoryStream stream;
    ole.WriteData(stream);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

// A metafile's records without its placeable header: the form presentations keep.
QByteArray RedWindowsMetafile()
{
    metafiletest::TWmfWriter w;
    // Parameters stand in reverse order: the extent gives y before x, and the rectangle below
    // gives bottom, right, top, left. Its 201 and 101 are one past the window, as GDI leaves out
    // the right and bottom edge.
    w.Record(0x020B, {0, 0});              // window origin
    w.Record(0x020C, {100, 200});          // window extent 200 x 100
    w.Record(0x02FC, {0, 0x00FF, 0, 0});   // red brush
    w.Record(0x02FA, {5, 0, 0, 0, 0});     // null pen
    w.Record(0x012D, {0});
    w.Record(0x012D, {1});
    w.Record(0x041B, {101, 201, 0, 0});    // the whole window
    // The placeable header takes the first 22 bytes.
    return w.Finish({0, 0, 200, 100}, 1440).mid(22);
}

QByteArray BlueDib()
{
    const auto picture = PictureOf(8, 4, [](int, int) { return vcl::clBlue; });
    uint16_t format = 0;
    QByteArray data;
    vcl::HPALETTE palette;
    picture->Graphic()->SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, vcl::CF_DIB);
    return data;
}

QByteArray GreenEnhancedMetafile()
{
    metafiletest::TEmfWriter w;
    // Slot 0 stands for the metafile itself, so the first object is 1. The high bit in the second
    // selection marks a stock object, which needs no creation.
    w.Record(39, {1, 0, vcl::clLime, 0});            // brush in slot 1
    w.Record(37, {1});                               // selected
    w.Record(37, {static_cast<int32_t>(0x80000008)}); // null pen
    w.Record(43, {0, 0, 201, 101});                  // rectangle
    return w.Finish({0, 0, 2000, 1000});
}

} // namespace

TEST_F(LOOLETest, TheEmbeddedObjectsDataComesBackByteForByte)
{
    // The literal is split because C is a hex digit and would be read as part of the escape before
    // it. The length 4 is given because the data holds zeros. The two streams without a picture
    // must come back too, as must the trailer after the storage.
    const QByteArray storage = Storage({{QStringLiteral("\x01" "CompObj"), QByteArray("\x01\xFE\x00\x00", 4)},
                                        {QStringLiteral("\x02" "OlePres000"),
                                         Presentation(vcl::CF_DIB, BlueDib())},
                                        {QStringLiteral("Workbook/Sheet1"), QByteArray(3000, 'x')}});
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
        TLOOLE source(nullptr);
        Load(source, data);
        copy->Assign(&source);
        EXPECT_NE(copy->Presentation(), source.Presentation());
    }
    EXPECT_EQ(StoredData(*copy), data);
    // Copying an empty object empties the target; an empty object writes no data.
    TLOOLE empty(nullptr);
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
    wrongSignature.replace(0, 4, "CDOC");
    try {
        Load(ole, wrongSignature);
        ADD_FAILURE() << "no error";
    } catch (const vcl::EOleError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("不正なストリーム フォーマット"));
    }
    // One byte is missing from the length the header announces; the next case ends right after the
    // signature, before aspect and size.
    EXPECT_THROW(Load(ole, OleData(storage).chopped(1)), vcl::EReadError);
    EXPECT_THROW(Load(ole, QByteArray("BDOC", 4)), vcl::EReadError);
    // Three failed loads later the first object is intact, so ReadData may replace its state only
    // once everything has been read.
    EXPECT_EQ(StoredData(ole), OleData(storage));
    EXPECT_NE(ole.Presentation(), nullptr);
}

TEST_F(LOOLETest, TheStoredPictureOrAPlaceholderIsPaintedIntoTheRectangle)
{
    const QByteArray noPicture = Storage({{QStringLiteral("\x01" "Ole"), QByteArray(20, '\0')}});
    // A drawn picture fills the rectangle, so its three probes agree. The placeholder leaves the
    // inside white and draws a grey frame and diagonal, which tells it apart from both a picture
    // and nothing at all.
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
        // Loading must not throw in the last cases: bytes that are no compound file, or a picture
        // that cannot be read, still load, and painting falls back to the placeholder.
        Load(ole, c.data);
        ole.SetLogRect({100, 100, 500, 300});
        TScaledPage page(600, 400, 2);
        page.Draw(ole);
        // The diagonal of (100, 100)-(500, 300) falls 1 for 2 across: at x = 140 it is at 100 + 40
        // / 2 = 120. The inside probe (150, 250) is clear of both diagonals, which pass x = 150 at
        // 125 and 275. The last three probes lie 40 outside the left, right and bottom edges.
        EXPECT_EQ(page.At(150, 250), c.inside) << c.name;
        EXPECT_EQ(page.At(100, 200), c.frame) << c.name;
        EXPECT_EQ(page.At(140, 120), c.diagonal) << c.name;
        EXPECT_EQ(page.At(60, 200), White) << c.name;
        EXPECT_EQ(page.At(540, 200), White) << c.name;
        EXPECT_EQ(page.At(300, 340), White) << c.name;
    }
    // Without an embedded object nothing is painted.
    TLOOLE empty(nullptr);
    empty.SetLogRect({100, 100, 500, 300});
    TScaledPage page(600, 400, 2);
    page.Draw(empty);
    EXPECT_EQ(page.At(100, 200), White);
    EXPECT_EQ(page.At(140, 120), White);
}

TEST_F(LOOLETest, EditingAndPastingAreRefusedWithAMessage)
{
    // Arms a handler that runs while the message is open, notes its text and clicks the button to
    // end it. It must be set before the call that opens the message, as that call blocks, and
    // again for each message. captions is captured by reference and has to outlive both.
    const auto answer = [](std::vector<QString>& captions) {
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
    // Editing returns normally after its message, whereas pasting ends in EAbort, the VCL's silent
    // exception, so the caller's work stops without a second message.
    EXPECT_THROW(ole.PasteFromClipboard(), vcl::EAbort);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_TRUE(captions[0].contains(QStringLiteral("編集することはできません")));
    EXPECT_TRUE(captions[1].contains(QStringLiteral("埋め込むことはできません")));
    EXPECT_FALSE(ole.HasObject());
}
