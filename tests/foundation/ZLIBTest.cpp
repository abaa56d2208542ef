/*
 * Tests a compressed container made of a 13-byte signature, a 4-byte payload size and a zlib
 * stream that starts at offset 17. Container builds one from bytes and Decompress reads it back,
 * header first and then payload, since the size from the header steers the second step. Further
 * tests feed in damaged data and wrong sizes to pin down which exception is raised and where the
 * stream position ends, and a fixture with a temporary folder covers the file functions.
 */
#include "foundation/UZLIB.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <limits>

using namespace vcl;

namespace {

// The length is given explicitly: 12 letters and the closing 0x1A byte.
const QByteArray Signature("ZLIBCompress\x1A", 13);

QByteArray Contents(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

// Rewinds after writing, because the functions under test read from the current position.
void Fill(TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

QByteArray Container(const QByteArray& payload, TCompressionLevel level = TCompressionLevel::clMax)
{
    TMemoryStream source, dest;
    Fill(source, payload);
    CompressStream(source, dest, level);
    return Contents(dest);
}

// Lowest byte first: 1000 is 0x3E8 and gives E8 03 00 00. Going through uint32_t keeps the shifts
// well defined for negative sizes.
QByteArray SizeField(int32_t size)
{
    const auto u = static_cast<uint32_t>(size);
    const char bytes[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    return QByteArray(bytes, 4);
}

// Deterministic bytes that deflate cannot shrink.
QByteArray Noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte, because the low bits of such a generator repeat after short periods
        // and would give deflate patterns to find.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Reads the header and the payload of Data; the payload read, and the position behind the zlib stream.
QByteArray Decompress(const QByteArray& data, int64_t* endPosition = nullptr)
{
    TMemoryStream source, dest;
    Fill(source, data);
    int32_t size = -1;
    // An assertion that returns cannot be used in a function with a result, so a missing header is
    // reported and the reading goes on with size -1.
    EXPECT_TRUE(ReadCompressedHeader(source, size));
    DecompressStream(source, dest, size);
    if (endPosition)
        *endPosition = source.Position();
    return Contents(dest);
}

} // namespace

TEST(ZLIBTest, ContainersRoundTripAtEveryLevel)
{
    const QByteArray payloads[] = {
        QByteArray("x"),
        QByteArray("ラベル面のデータ ").repeated(50),
        Noise(150000),          // several 64 KiB blocks each way
        QByteArray(300000, 0),  // expands more than a thousand-fold
    };
    const TCompressionLevel levels[] = {TCompressionLevel::clNone, TCompressionLevel::clFastest,
                                        TCompressionLevel::clDefault, TCompressionLevel::clMax};
    for (const QByteArray& payload : payloads) {
        for (TCompressionLevel level : levels) {
            SCOPED_TRACE(testing::Message() << "size " << payload.size() << ", level " << int(level));
            const QByteArray container = Container(payload, level);
            EXPECT_EQ(container.left(13), Signature);
            EXPECT_EQ(container.mid(13, 4), SizeField(static_cast<int32_t>(payload.size())));
            int64_t end = 0;
            // What follows the zlib stream is not read.
            EXPECT_EQ(Decompress(container + "TRAILER", &end), payload);
            // The reader may fetch input in blocks, but must leave the position right behind the
            // zlib stream, in front of TRAILER.
            EXPECT_EQ(end, container.size());
        }
    }
}

TEST(ZLIBTest, OneByteContainerIsTheHeaderAndAZlibStream)
{
    const QByteArray container = Container("A");
    unsigned char expected[64];
    uLongf expectedSize = sizeof(expected);
    // One-shot zlib output at level 9 has to match clMax byte for byte, which also fixes the
    // stream format.
    ASSERT_EQ(compress2(expected, &expectedSize, reinterpret_cast<const Bytef*>("A"), 1, 9), Z_OK);
    EXPECT_EQ(container, Signature + SizeField(1) + QByteArray(reinterpret_cast<const char*>(expected), int(expectedSize)));
}

TEST(ZLIBTest, CompressesOnlyTheRestOfTheSourceAndEmptyRestsRoundTrip)
{
    TMemoryStream source, dest;
    Fill(source, "skip:payload");
    // Skips the 5 bytes of "skip:". The remaining 7 are the payload, so reading ends at position
    // 12.
    source.SetPosition(5);
    CompressStream(source, dest, TCompressionLevel::clMax);
    EXPECT_EQ(source.Position(), 12);
    EXPECT_EQ(Decompress(Contents(dest)), QByteArray("payload"));

    const QByteArray empty = Container(QByteArray());
    EXPECT_EQ(empty.mid(13, 4), SizeField(0));
    EXPECT_EQ(Decompress(empty), QByteArray());
}

TEST(ZLIBTest, HeaderTest)
{
    struct Case {
        const char* name;
        QByteArray data;
        bool found;
        int64_t position; // after the test, from a start at 2
        int32_t size;     // from an initial 0x44332211
    };
    const QByteArray lead("..");
    // Offsets count the two lead bytes: 2 + 13 + 4 = 19 for a whole header. With two size bytes,
    // 05 00 replaces the low half of 0x44332211, giving 0x44330005 at position 17. Without a
    // signature, position and size stay as they were. The case with a zero byte shows that the
    // comparison does not stop there as a C string comparison would.
    const Case cases[] = {
        {"whole header", lead + Signature + SizeField(1000) + "data", true, 19, 1000},
        {"signature only", lead + Signature, true, 15, 0x44332211},
        {"two size bytes", lead + Signature + QByteArray("\x05\x00", 2), true, 17, 0x44330005},
        {"plain data", lead + QByteArray("TPF0 label face stream"), false, 2, 0x44332211},
        {"lower-case letters", lead + QByteArray("zlibcompress\x1A", 13) + SizeField(1), false, 2, 0x44332211},
        {"zero byte inside", lead + QByteArray("ZLIBComp\0ess\x1A", 13) + SizeField(1), false, 2, 0x44332211},
        {"short data", lead + Signature.left(12), false, 2, 0x44332211},
        {"nothing", lead, false, 2, 0x44332211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream stream;
        Fill(stream, c.data);
        stream.SetPosition(2);
        int32_t size = 0x44332211;
        EXPECT_EQ(ReadCompressedHeader(stream, size), c.found);
        EXPECT_EQ(stream.Position(), c.position);
        EXPECT_EQ(size, c.size);
    }
}

TEST(ZLIBTest, DamagedZlibStreamsRaiseDecompressionError)
{
    const QByteArray container = Container(Noise(5000));
    QByteArray garbled = container;
    // Offset 17 skips signature and size, so the change lands 100 bytes into the zlib stream.
    garbled[17 + 100] = static_cast<char>(garbled[17 + 100] ^ 0x55);
    QByteArray badChecksum = container;
    // The last byte belongs to the checksum that ends a zlib stream; the deflate data before it is
    // intact.
    badChecksum[badChecksum.size() - 1] = static_cast<char>(badChecksum[badChecksum.size() - 1] ^ 1);
    const QByteArray cases[] = {
        garbled,
        badChecksum,
        container.left(container.size() - 1),  // checksum cut short
        container.left(17 + 2000),              // deflate data cut short
        Signature + SizeField(10) + QByteArray(40, '\xFF'),
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.size());
        EXPECT_THROW(Decompress(data), EDecompressionError);
    }
    // Without any zlib data, the payload cannot be there.
    EXPECT_THROW(Decompress(container.left(17)), EReadError);
}

TEST(ZLIBTest, DeclaredSizeMustMatchThePayload)
{
    const QByteArray payload = Noise(1000);
    const QByteArray zlibStream = Container(payload).mid(17);
    struct Case {
        int32_t size;
        bool readError; // else a decompression error
    };
    // The payload has 1000 bytes. A larger size runs out of data and is a read error; a smaller
    // one leaves payload over, and that or a negative size is a decompression error.
    const Case cases[] = {
        {1001, true},
        {999, false},
        {1, false},
        {-5, false},
        {std::numeric_limits<int32_t>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TMemoryStream source, dest;
        Fill(source, zlibStream);
        // The exception type is a macro argument and cannot come from the table, so a flag chooses
        // between two checks.
        if (c.readError)
            EXPECT_THROW(DecompressStream(source, dest, c.size), EReadError);
        else
            EXPECT_THROW(DecompressStream(source, dest, c.size), EDecompressionError);
        // Part of the payload may have been written before the error, but no more than the real
        // 1000 bytes.
        EXPECT_LE(dest.Size(), 1000);
    }

    // A size far beyond what the data could hold is refused before anything is inflated.
    TMemoryStream source, dest;
    // Deflate expands by a factor of about 1032 at most, so the few compressed bytes of 300000
    // zeros cannot hold the size declared below.
    Fill(source, Container(QByteArray(300000, 0)).mid(17));
    EXPECT_THROW(DecompressStream(source, dest, std::numeric_limits<int32_t>::max()), EReadError);
    EXPECT_EQ(dest.Size(), 0);
}

TEST(ZLIBTest, SizeZeroCopiesNothing)
{
    TMemoryStream source, dest;
    Fill(source, "not zlib at all");
    // With size 0 the source is not even looked at: invalid data raises nothing and the position
    // stays at 0.
    DecompressStream(source, dest, 0);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(source.Position(), 0);
}

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with Dir at
// the end.
class ZLIBFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return Dir.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        // Closed when Put returns, so the bytes are on file before the function under test opens
        // it.
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Take(const QString& name) const
    {
        QFile file(PathOf(name));
        // A file that cannot be opened gives the same empty array as an empty file, so the tests
        // check for absence with QFile::exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
};

TEST_F(ZLIBFileTest, DecompressFileWritesThePayloadOfCompressedFilesOnly)
{
    const QByteArray payload = QByteArray("paper update ").repeated(100);
    Put("update.bin", Container(payload));
    Put("plain.txt", "plain text");
    Put("old.txt", "to be replaced");
    EXPECT_TRUE(IsCompressedFile(PathOf("update.bin")));
    EXPECT_FALSE(IsCompressedFile(PathOf("plain.txt")));

    DecompressFile(PathOf("update.bin"), PathOf("old.txt"));
    EXPECT_EQ(Take("old.txt"), payload);

    // A file without the signature is no error: the call returns and creates no target.
    DecompressFile(PathOf("plain.txt"), PathOf("new.txt"));
    EXPECT_FALSE(QFile::exists(PathOf("new.txt")));
}

TEST_F(ZLIBFileTest, MissingFilesRaiseFileOpenError)
{
    EXPECT_THROW(IsCompressedFile(PathOf("missing.bin")), EFOpenError);
    EXPECT_THROW(DecompressFile(PathOf("missing.bin"), PathOf("out.bin")), EFOpenError);
    // The target must not be created before the source has been opened, or a failed call would
    // leave an empty file.
    EXPECT_FALSE(QFile::exists(PathOf("out.bin")));
}
