/*
 * Exercises memory and file streams through the calls they share, and the conversion of backslash
 * paths. Contents are mostly checked by a second route, the memory block itself or a QFile, so a
 * stream does not merely confirm its own reading. TProbeStream shows how the memory block grows,
 * and FileStreamTest gives each test a temporary folder. The position carries over from call to
 * call, so the order of reads, writes and seeks within a test matters.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

// The cast is needed because Size is called on a const stream. QByteArray copies the bytes, so the
// result stays valid when the stream changes.
QByteArray Contents(const TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(const_cast<TMemoryStream&>(stream).Size()));
}

// The length comes from the terminating zero, which is not written itself. A text with a zero
// inside would be cut there.
void WriteText(TStream& stream, const char* text)
{
    stream.WriteBuffer(text, static_cast<int32_t>(qstrlen(text)));
}

// Shows the capacity and records every capacity that Realloc settled on.
class TProbeStream : public TMemoryStream {
public:
    using TMemoryStream::Capacity;
    std::vector<int64_t> Requested;

protected:
    // The capacity is passed by reference and the base call may change it, so it is recorded only
    // afterwards.
    void* Realloc(int64_t& newCapacity) override
    {
        void* block = TMemoryStream::Realloc(newCapacity);
        Requested.push_back(newCapacity);
        return block;
    }
};

class FileStreamTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return Dir.filePath(name); }
    // The same path written with "\" separators, as the system writes them.
    QString WindowsPathOf(const QString& name) const { return PathOf(name).replace(QLatin1Char('/'), QLatin1Char('\\')); }
    // ASSERT_TRUE leaves only this function, not the test that called it. The file is closed on
    // return, before a stream opens it.
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    QByteArray Take(const QString& name) const
    {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture for each test, and the folder is removed with it.
    QTemporaryDir Dir;
};

} // namespace

TEST(NativePath, TurnsBackslashesIntoSlashesOnly)
{
    // Existing slashes, the space and the Japanese text pass through unchanged.
    EXPECT_EQ(ToNativePath(QStringLiteral("\\opt\\x\\Data/画像\\a b.bmp")), QStringLiteral("/opt/x/Data/画像/a b.bmp"));
    EXPECT_EQ(ToNativePath(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
}

TEST(MemoryStream, WritingPastTheEndGrowsAndTheGapReadsAsZero)
{
    TMemoryStream stream;
    WriteText(stream, "abc");
    // Seeking past the end is allowed: 3 + 3 gives 6. The write there makes the size 8, and the
    // bytes at 3 to 5 read as zero.
    EXPECT_EQ(stream.Seek(3, TSeekOrigin::soCurrent), 6);
    WriteText(stream, "xy");
    EXPECT_EQ(stream.Size(), 8);
    EXPECT_EQ(stream.Position(), 8);
    EXPECT_EQ(Contents(stream), QByteArray("abc\0\0\0xy", 8));

    char buffer[16];
    EXPECT_EQ(stream.Read(buffer, 4), 0); // at the end
    // Three bytes before the end is offset 5, the last zero of the gap. Of the 16 bytes asked for,
    // 3 are left, and Read returns that number.
    stream.Seek(-3, TSeekOrigin::soEnd);
    EXPECT_EQ(stream.Read(buffer, 16), 3);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("\0xy", 3));
    // A negative position is accepted, but reading and writing there transfer nothing.
    stream.SetPosition(-1);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    EXPECT_EQ(stream.Write("q", 1), 0);
    // One byte is left at offset 7. Read would settle for it, while ReadBuffer raises unless it
    // gets the full count.
    stream.SetPosition(7);
    EXPECT_THROW(stream.ReadBuffer(buffer, 2), EReadError);
}

TEST(MemoryStream, SetSizeZeroFillsGrowthAndPullsThePositionBack)
{
    TMemoryStream stream;
    WriteText(stream, "abcdef");
    // The position was 6, past the new end, and is pulled back to 3. Growing again leaves it
    // there, and the two new bytes are zero instead of the old "de".
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    stream.SetSize(5);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(Contents(stream), QByteArray("abc\0\0", 5));
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(MemoryStream, GrowsThroughReallocInStepsOf8192Bytes)
{
    TProbeStream stream;
    std::vector<char> block(8193, 'z');
    stream.WriteBuffer(block.data(), 1);
    EXPECT_EQ(stream.Capacity(), 8192);
    // The total becomes 1 + 8192 = 8193 bytes, one more than the first step holds, so the capacity
    // goes to 16384.
    stream.WriteBuffer(block.data(), 8192);
    EXPECT_EQ(stream.Capacity(), 16384);
    EXPECT_EQ(stream.Requested, (std::vector<int64_t>{8192, 16384}));
    stream.Clear();
    EXPECT_EQ(stream.Capacity(), 0);
}

TEST(MemoryStream, LoadsAllOfTheSourceAndSavesAllOfItself)
{
    TMemoryStream source;
    WriteText(source, "hello");
    TMemoryStream copy;
    copy.LoadFromStream(source); // the source's position does not matter
    EXPECT_EQ(Contents(copy), QByteArray("hello"));
    EXPECT_EQ(copy.Position(), 0);

    TMemoryStream dest;
    WriteText(dest, ">>");
    copy.SetPosition(4); // nor does this stream's own
    // The target is not rewound: the data goes in at its position, behind the two bytes already
    // written.
    copy.SaveToStream(dest);
    EXPECT_EQ(Contents(dest), QByteArray(">>hello"));
}

TEST_F(FileStreamTest, MemoryStreamFilesAcceptBackslashPaths)
{
    TMemoryStream stream;
    // The space also ends the hex escape. The letters d and a that follow are hex digits and would
    // otherwise be taken into it.
    WriteText(stream, "\x82\xa0 data");
    stream.SaveToFile(WindowsPathOf(QStringLiteral("m.bin")));
    EXPECT_EQ(Take(QStringLiteral("m.bin")), QByteArray("\x82\xa0 data"));

    TMemoryStream loaded;
    loaded.LoadFromFile(PathOf(QStringLiteral("m.bin")));
    EXPECT_EQ(Contents(loaded), QByteArray("\x82\xa0 data"));
}

TEST_F(FileStreamTest, FailuresNameTheFile)
{
    const QString missing = PathOf(QStringLiteral("missing.txt"));
    // Written with backslashes on purpose: the message must quote the name as the caller gave it,
    // not the converted path.
    const QString noFolder = WindowsPathOf(QStringLiteral("nofolder\\new.txt"));
    const struct { QString name; uint16_t mode; bool create; } cases[] = {
        {noFolder, fmCreate, true},
        {Dir.path(), fmCreate, true},                             // a folder
        {missing, fmOpenRead, false},
        {missing, fmOpenWrite | fmShareExclusive, false},           // opening never creates
        {missing, fmOpenReadWrite | fmShareDenyNone, false},
        {Dir.path(), fmOpenRead, false},                           // a folder
    };
    for (const auto& c : cases) {
        try {
            TFileStream stream(c.name, c.mode);
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << c.name.toStdString() << " mode " << c.mode;
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.create);
            EXPECT_EQ(e.Message(), QStringLiteral("ファイル %1 を作成できません").arg(c.name));
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.create);
            EXPECT_EQ(e.Message(), QStringLiteral("ファイル %1 を開けません").arg(c.name));
        }
    }
    EXPECT_FALSE(QFile::exists(missing));
    Put(QStringLiteral("x"), "x");
    EXPECT_THROW(TFileStream(PathOf(QStringLiteral("x")), 3), EFOpenError); // no such access mode
}

TEST_F(FileStreamTest, AccessModesDecideWhatCanBeDone)
{
    Put(QStringLiteral("f"), "0123456789");
    char buffer[4];
    {
        TFileStream stream(PathOf(QStringLiteral("f")), fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(stream.Size(), 10);
        // Write reports that no bytes were written, and WriteBuffer turns the same shortfall into
        // an exception.
        EXPECT_EQ(stream.Write("x", 1), 0);
        EXPECT_THROW(stream.WriteBuffer("x", 1), EWriteError);
        EXPECT_THROW(stream.SetSize(2), EWriteError);
    }
    {
        TFileStream stream(PathOf(QStringLiteral("f")), fmOpenWrite);
        EXPECT_EQ(stream.Read(buffer, 4), 0);
        // Offset 8 of 10, so "AB" replaces "89".
        stream.Seek(-2, TSeekOrigin::soEnd);
        WriteText(stream, "AB");
    }
    EXPECT_EQ(Take(QStringLiteral("f")), QByteArray("01234567AB")); // write access keeps the contents
    {
        TFileStream stream(PathOf(QStringLiteral("f")), fmOpenReadWrite);
        stream.ReadBuffer(buffer, 4);
        EXPECT_EQ(QByteArray(buffer, 4), QByteArray("0123"));
        // Reading and writing share one position. The read left it at 4, so "xy" replaces "45" and
        // the position becomes 6.
        WriteText(stream, "xy");
        // The position 6 would still fit into 7 bytes, yet a file stream ends up at the new end. A
        // memory stream stays where it was.
        stream.SetSize(7);
        EXPECT_EQ(stream.Position(), 7);
        // 7 - 8 would lie before the start, so Seek answers -1 and leaves the position alone.
        EXPECT_EQ(stream.Seek(-8, TSeekOrigin::soCurrent), -1);
        EXPECT_EQ(stream.Position(), 7);
    }
    EXPECT_EQ(Take(QStringLiteral("f")), QByteArray("0123xy6"));
    {
        TFileStream stream(WindowsPathOf(QStringLiteral("f")), fmCreate);
        EXPECT_EQ(stream.Size(), 0); // creating empties an existing file
        WriteText(stream, "new");
        // A stream opened with fmCreate can read back what it has written.
        stream.SetPosition(0);
        stream.ReadBuffer(buffer, 3);
        EXPECT_EQ(QByteArray(buffer, 3), QByteArray("new"));
    }
    EXPECT_EQ(Take(QStringLiteral("f")), QByteArray("new"));
}
