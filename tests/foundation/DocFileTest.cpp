/*
 * Exercises the compound-file layer through its public classes: root storages on a named or a
 * scratch file, nodes and streams opened by backslash paths, and the name lists kept inside such
 * files. Most tests write through one object and read back through another, so a result has to
 * have reached the storage and not just a cache. Streams and files are opened exclusively unless a
 * share mode says otherwise, which is why so many tests close things in inner blocks before
 * opening them again. Expected failures are compared by OLE error code, through a helper that
 * turns the exception into a value.
 */
#include "foundation/UDocFile.h"

#include "foundation/Pathutil.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/text/DateTime.h"

#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vcl::fmCreate;
using vcl::fmOpenRead;
using vcl::fmOpenReadWrite;

// The length is taken up to the first zero byte, so stream images with embedded zeros are built
// with an explicit size instead.
QByteArray Bytes(const char* text)
{
    return QByteArray(text);
}

void WriteStream(TDocStorage& node, const QString& name, const QByteArray& contents)
{
    // Creating a stream also makes the storages missing on its path, so a test can write to
    // "A\\B\\s" in an empty root. The stream closes on return, which lets a later ReadStream open
    // the same name.
    TDocStream stream(node, name, fmCreate);
    stream.WriteBuffer(contents.constData(), int32_t(contents.size()));
}

QByteArray ReadStream(TDocStorage& node, const QString& name)
{
    TDocStream stream(node, name, fmOpenRead);
    // The buffer is sized from the stream, so ReadBuffer asks for exactly what is there and the
    // result also suits an empty stream.
    QByteArray contents(qsizetype(stream.Size()), '\0');
    stream.ReadBuffer(contents.data(), int32_t(contents.size()));
    return contents;
}

// The whole of a stream that is open.
QByteArray Contents(vcl::TStream& stream)
{
    // A list leaves its stream wherever the last write ended, so reading starts from an explicit
    // 0. Afterwards the position is at the end.
    stream.SetPosition(0);
    QByteArray contents(qsizetype(stream.Size()), '\0');
    stream.ReadBuffer(contents.data(), int32_t(contents.size()));
    return contents;
}

QStringList StorageNames(TDocStorage& node)
{
    vcl::TStringList list;
    node.GetStorageNames(list);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

// A stream whose every read fails.
class TUnreadableStream : public vcl::TStream {
public:
    int32_t Read(void*, int32_t) override { throw vcl::EReadError(QStringLiteral("unreadable")); }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t, vcl::TSeekOrigin) override { return 0; }
};

// The OLE error code that Action raises, or S_OK when it raises none.
template <class Action>
vcl::HRESULT RaisedCode(Action action)
{
    // Other exception types pass through and fail the test, so S_OK means that nothing was raised.
    // Tests that compare with EXPECT_NE against S_OK demand an OLE error without fixing which one.
    try {
        action();
    } catch (const vcl::EOleSysError& e) {
        return e.ErrorCode();
    }
    return vcl::S_OK;
}

// Deterministic bytes.
QByteArray Pattern(qsizetype size, int seed)
{
    // Leaving the array uninitialized is fine because the loop writes each byte before it is read.
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 2166136261u ^ uint32_t(seed);
    for (char& c : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, so the same size and seed give the same bytes on
        // each platform. The top byte is used because the low bits of such a sequence repeat after
        // short periods.
        state = state * 16777619u + 0x9E3779B9u;
        c = char(state >> 24);
    }
    return bytes;
}

// Each test gets its own fixture and therefore its own scratch folder, deleted with it. File names
// need to be unique just within one test, and directory listings there show nothing but what that
// test left.
class DocFile : public ::testing::Test {
protected:
    // A file of the scratch folder, in the system's path form.
    QString FileName(const QString& name) const { return vcl::FromNativePath(FDir.filePath(name)); }

    QTemporaryDir FDir;
};

} // namespace

TEST(DocFileModes, FileModeToSTGM)
{
    // The low hex digit passes through, and so does the second, except that a 0 there becomes 1:
    // 0x0002 gives 0x12, while 0x0042 stays 0x42. 0xFFFF is a case of its own and gives 0x1012.
    const struct { uint16_t mode; uint32_t flags; } cases[] = {
        {0x0000, 0x10}, {0x0001, 0x11}, {0x0002, 0x12}, {0x0010, 0x10}, {0x0012, 0x12},
        {0x0020, 0x20}, {0x0021, 0x21}, {0x0030, 0x30}, {0x0040, 0x40}, {0x0042, 0x42},
        {0xFFFF, 0x1012},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileModeToSTGM(c.mode), c.flags) << std::hex << c.mode;
}

TEST_F(DocFile, NodesReuseTheOpenStoragesOfSharedPaths)
{
    TTemporaryStorage root;
    auto abc = std::make_unique<TDocStorage>(root, QStringLiteral("A\\B\\C"), true);
    // Each storage may be open only once: these opens work only by sharing A and B.
    auto ab = std::make_unique<TDocStorage>(root, QStringLiteral("A\\B"), false);
    // Names match without regard to case, so this reaches the storage already open as A\B. The
    // node still reports the path as it was spelled by its caller.
    TDocStorage ab2(root, QStringLiteral("a\\b"), false);
    EXPECT_EQ(ab->Storage(), ab2.Storage());
    EXPECT_EQ(ab2.Path(), QStringLiteral("a\\b"));
    // The root lists one entry per node in the order of opening, not one per storage: ab and ab2
    // both appear although they share a storage. The root itself is not in the list.
    const std::vector<TDocStorage*> opened{abc.get(), ab.get(), &ab2};
    EXPECT_EQ(root.Storages(), opened);

    // The nodes that opened the storages go first. A and B must stay open for ab2, which the write
    // through ab2 and the read from the root then prove.
    abc.reset();
    ab.reset();
    WriteStream(ab2, QStringLiteral("s"), Bytes("kept"));
    EXPECT_EQ(ReadStream(root, QStringLiteral("A\\B\\s")), Bytes("kept"));
    // Opening a stream by path uses a node of its own for the stream's storage. Those of the two
    // helper calls have left the list again, so ab2 is alone.
    const std::vector<TDocStorage*> left{&ab2};
    EXPECT_EQ(root.Storages(), left);
}

TEST_F(DocFile, PathsResolveAgainstTheNode)
{
    TTemporaryStorage root;
    TDocStorage abc(root, QStringLiteral("A\\B\\C"), true);
    // Starting from A\B\C, "..\\..\\X\\.\\Y\\" climbs to A, then adds X and Y; the dot and the
    // trailing backslash vanish, giving A\X\Y. A leading backslash starts at the root instead of
    // the node.
    const struct { const char16_t* name; const char16_t* path; } cases[] = {
        {u"..\\..\\X\\.\\Y\\", u"A\\X\\Y"},
        {u"\\Z", u"Z"},
        {u"D", u"A\\B\\C\\D"},
        {u"..", u"A\\B"},
    };
    for (const auto& c : cases) {
        TDocStorage node(abc, QString::fromUtf16(c.name), true);
        EXPECT_EQ(node.Path(), QString::fromUtf16(c.path));
    }
    // The node lies three levels deep, so the fourth step up would leave the root. That is a path
    // error, raised as EPathUtil and not as an OLE error.
    EXPECT_THROW(TDocStorage(abc, QStringLiteral("..\\..\\..\\.."), false), EPathUtil);
}

TEST_F(DocFile, CreatingNodesMakesOnlyTheMissingStorages)
{
    const QString file = FileName(QStringLiteral("tree.dat"));
    {
        TFileStorage root(file, fmCreate);
        TDocStorage a(root, QStringLiteral("A"), true);
        WriteStream(root, QStringLiteral("S"), Bytes("stream"));
        // A exists and is open through a, so this shares it and adds just B and C beneath it.
        TDocStorage abc(root, QStringLiteral("A\\B\\C"), true);
        // The stream S also lies in the root but is left out, since the listing covers storages
        // alone.
        EXPECT_EQ(StorageNames(root), QStringList{QStringLiteral("A")});
        TDocStorage ab(root, QStringLiteral("A\\B"), false);
        EXPECT_EQ(StorageNames(ab), QStringList{QStringLiteral("C")});
        // Without the create argument a missing storage is an error and nothing is made.
        EXPECT_EQ(RaisedCode([&] { TDocStorage(root, QStringLiteral("Missing"), false); }), vcl::STG_E_FILENOTFOUND);
        // A stream of the name is never replaced by a storage.
        EXPECT_EQ(RaisedCode([&] { TDocStorage(root, QStringLiteral("S\\X"), true); }), vcl::STG_E_FILEALREADYEXISTS);
        EXPECT_EQ(ReadStream(root, QStringLiteral("S")), Bytes("stream"));
    }
    TFileStorage readOnly(file, fmOpenRead);
    // A itself can be opened in the read-only root; it is making New that fails. The exact code is
    // left open, but the attempt must raise and leave no storage behind.
    EXPECT_NE(RaisedCode([&] { TDocStorage(readOnly, QStringLiteral("A\\New"), true); }), vcl::S_OK);
    EXPECT_FALSE(readOnly.StorageExists(QStringLiteral("A\\New")));
}

TEST_F(DocFile, FileStorageCreateReplacesTheFile)
{
    const QString file = FileName(QStringLiteral("old.dat"));
    {
        TFileStorage root(file, fmCreate);
        WriteStream(root, QStringLiteral("Old"), Bytes("x"));
    }
    // The first root is closed by its block, so the exclusive create here finds the file free. The
    // old contents must be gone, not merged with the new ones.
    TFileStorage root(file, fmCreate);
    EXPECT_FALSE(root.StreamExists(QStringLiteral("Old")));
    // The root reports the same flags as file mode 0x0002 would give, with no trace of the
    // creation.
    EXPECT_EQ(root.Mode(), 0x12u);
    TDocStorage sub(root, QStringLiteral("Sub"), true);
    TDocStorage again(sub, QString(), false);
    WriteStream(again, QStringLiteral("s"), Bytes("y"));
    // What was written through again turns up under Sub, so again stands for the storage of sub
    // itself and shares it.
    EXPECT_EQ(ReadStream(root, QStringLiteral("Sub\\s")), Bytes("y"));
}

TEST_F(DocFile, OpeningMissingOrForeignFilesRaises)
{
    const QString text = FileName(QStringLiteral("plain.txt"));
    // FileName yields the system path form, while QFile needs the native one, hence the
    // conversion.
    QFile plain(vcl::ToNativePath(text));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("no compound file");
    plain.close();
    EXPECT_EQ(RaisedCode([&] { TFileStorage(FileName(QStringLiteral("none.dat")), fmOpenRead); }),
              vcl::STG_E_FILENOTFOUND);
    EXPECT_NE(RaisedCode([&] { TFileStorage(text, fmOpenRead); }), vcl::S_OK);
    const QString file = FileName(QStringLiteral("doc.dat"));
    // This root stays open to the end of the test. It holds the file exclusively, so the second
    // open below fails even though it merely wants to read.
    TFileStorage open(file, fmCreate);
    EXPECT_EQ(RaisedCode([&] { TFileStorage(file, fmOpenRead); }), vcl::STG_E_SHAREVIOLATION);

    // The check gets its answer although the file is held open exclusively. Three results must be
    // told apart: S_OK for a compound file, S_FALSE for some other file and an error code for a
    // missing one.
    EXPECT_EQ(StgIsStorageFile(file), vcl::S_OK);
    EXPECT_EQ(StgIsStorageFile(text), vcl::S_FALSE);
    EXPECT_EQ(StgIsStorageFile(FileName(QStringLiteral("none.dat"))), vcl::STG_E_FILENOTFOUND);
}

TEST_F(DocFile, DeleteElement)
{
    TTemporaryStorage root;
    WriteStream(root, QStringLiteral("A\\B\\s"), Bytes("1"));
    WriteStream(root, QStringLiteral("A\\t"), Bytes("2"));
    // A missing last name is an ordinary false, but a missing storage on the way to it raises, as
    // the next line shows.
    EXPECT_FALSE(root.DeleteElement(QStringLiteral("X")));
    EXPECT_EQ(RaisedCode([&] { root.DeleteElement(QStringLiteral("Missing\\X")); }), vcl::STG_E_FILENOTFOUND);
    {
        // The deletion goes through a node while the root looks on: both share the open storage A,
        // so the root sees the change at once. The block closes the node before A itself is
        // deleted.
        TDocStorage a(root, QStringLiteral("A"), false);
        EXPECT_TRUE(a.DeleteElement(QStringLiteral("t")));
        EXPECT_FALSE(root.StreamExists(QStringLiteral("A\\t")));
    }
    // Deleting a storage takes everything beneath it along, here B and its stream s.
    EXPECT_TRUE(root.DeleteElement(QStringLiteral("A")));
    EXPECT_FALSE(root.StorageExists(QStringLiteral("A")));
    EXPECT_FALSE(root.StreamExists(QStringLiteral("A\\B\\s")));
    // The existence tests, deletions and failed opens above have left no node registered with the
    // root.
    EXPECT_TRUE(root.Storages().empty());
}

TEST_F(DocFile, ExistenceTestsNeverRaise)
{
    const QString file = FileName(QStringLiteral("exists.dat"));
    {
        TFileStorage root(file, fmCreate);
        WriteStream(root, QStringLiteral("Dir\\Stream"), Bytes("s"));
    }
    // Both modes are tried because a read-only root opens its elements with other access. The
    // answers must not depend on it.
    for (const uint16_t mode : {fmOpenReadWrite, fmOpenRead}) {
        TFileStorage root(file, mode);
        // The last case runs a path through a stream as if it were a storage. Like a missing
        // parent it counts as not existing and raises nothing.
        const struct { const char16_t* name; bool stream, storage; } cases[] = {
            {u"Dir\\Stream", true, false},
            {u"dir\\STREAM", true, false},
            {u"Dir", false, true},
            {u"Missing", false, false},
            {u"Missing\\Stream", false, false},
            {u"Dir\\Stream\\Below", false, false},
        };
        for (const auto& c : cases) {
            const QString name = QString::fromUtf16(c.name);
            EXPECT_EQ(root.StreamExists(name), c.stream) << name.toStdString();
            EXPECT_EQ(root.StorageExists(name), c.storage) << name.toStdString();
        }
        // A stream open elsewhere cannot be opened now.
        TDocStream open(root, QStringLiteral("Dir\\Stream"), fmOpenRead);
        // False therefore means that the stream cannot be opened at present, not that the name is
        // free. Creating a stream on the strength of this answer would be wrong.
        EXPECT_FALSE(root.StreamExists(QStringLiteral("Dir\\Stream")));
        EXPECT_EQ(RaisedCode([&] { TDocStream(root, QStringLiteral("Dir\\Stream"), fmOpenRead); }),
                  vcl::STG_E_ACCESSDENIED);
    }
}

TEST_F(DocFile, ElementNamesAreAppendedInEnumerationOrder)
{
    TTemporaryStorage root;
    WriteStream(root, QStringLiteral("s1"), Bytes("1"));
    // Sub is created between the two streams, so each listing has to pick out its own kind.
    TDocStorage sub(root, QStringLiteral("Sub"), true);
    WriteStream(root, QStringLiteral("s2"), Bytes("2"));
    vcl::TStringList streams;
    // The entry present beforehand must survive: the method appends and leaves clearing to the
    // caller.
    streams.Add(QStringLiteral("before"));
    root.GetStreamNames(streams);
    EXPECT_EQ(streams.Text(), QStringLiteral("before\r\ns1\r\ns2\r\n"));
    vcl::TStringList storages;
    root.GetStorageNames(storages);
    EXPECT_EQ(storages.Text(), QStringLiteral("Sub\r\n"));
}

TEST_F(DocFile, MoveElementRenamesAndMoves)
{
    TTemporaryStorage root;
    WriteStream(root, QStringLiteral("A\\s"), Bytes("contents"));
    TDocStorage b(root, QStringLiteral("B"), true);
    root.MoveElement(QStringLiteral("A\\s"), QStringLiteral("A\\t"));
    EXPECT_FALSE(root.StreamExists(QStringLiteral("A\\s")));
    EXPECT_EQ(ReadStream(root, QStringLiteral("A\\t")), Bytes("contents"));

    b.MoveElement(QStringLiteral("..\\A\\t"), QStringLiteral("u"));
    EXPECT_FALSE(root.StreamExists(QStringLiteral("A\\t")));
    EXPECT_EQ(ReadStream(root, QStringLiteral("B\\u")), Bytes("contents"));

    WriteStream(root, QStringLiteral("B\\v"), Bytes("other"));
    // An existing target is not overwritten.
    EXPECT_NE(RaisedCode([&] { root.MoveElement(QStringLiteral("B\\u"), QStringLiteral("B\\v")); }), vcl::S_OK);
    // A missing target storage is not created here, unlike when a stream is created. After both
    // refusals the source must still be complete.
    EXPECT_EQ(RaisedCode([&] { root.MoveElement(QStringLiteral("B\\u"), QStringLiteral("Missing\\u")); }),
              vcl::STG_E_FILENOTFOUND);
    EXPECT_EQ(ReadStream(root, QStringLiteral("B\\u")), Bytes("contents"));
}

TEST_F(DocFile, StreamReadWriteSeekAndSize)
{
    const QString file = FileName(QStringLiteral("stream.dat"));
    {
        TFileStorage root(file, fmCreate);
        TDocStream stream(root, QStringLiteral("Deep\\er\\s"), fmCreate);
        // The position is followed from here: 6 after the write, 6 - 2 = 4 from the end, then 3.
        // From 3 a read of 8 bytes finds just the three bytes "def".
        EXPECT_EQ(stream.Write("abcdef", 6), 6);
        EXPECT_EQ(stream.Seek(-2, vcl::TSeekOrigin::soEnd), 4);
        EXPECT_EQ(stream.Seek(-1, vcl::TSeekOrigin::soCurrent), 3);
        char buffer[8] = {};
        EXPECT_EQ(stream.Read(buffer, 8), 3);    // a short read
        EXPECT_EQ(QByteArray(buffer, 3), Bytes("def"));
        // Setting the size also moves the position to the new end, first 0 and then 100. The three
        // bytes written next land behind it, which makes the 103 found after reopening.
        stream.SetSize(0);
        EXPECT_EQ(stream.Position(), 0);
        stream.SetSize(100);
        EXPECT_EQ(stream.Position(), 100);
        EXPECT_EQ(stream.Size(), 100);
        EXPECT_EQ(stream.Write("end", 3), 3);
        EXPECT_THROW(stream.Seek(-1, vcl::TSeekOrigin::soBeginning), vcl::EOleSysError);
    }
    TFileStorage root(file, fmOpenRead);
    TDocStream stream(root, QStringLiteral("Deep\\er\\s"), fmOpenRead);
    EXPECT_EQ(stream.Size(), 103);
    // Counts of 0 never reach the stream, which would refuse a write.
    EXPECT_EQ(stream.Write("x", 0), 0);
    EXPECT_EQ(stream.Read(nullptr, 0), 0);
    EXPECT_THROW(stream.Write("x", 1), vcl::EOleSysError);
    // A missing stream and a missing storage on its path give the same code, so callers cannot
    // tell the two apart by it.
    EXPECT_EQ(RaisedCode([&] { TDocStream(root, QStringLiteral("Deep\\missing"), fmOpenRead); }),
              vcl::STG_E_FILENOTFOUND);
    EXPECT_EQ(RaisedCode([&] { TDocStream(root, QStringLiteral("Nowhere\\s"), fmOpenRead); }),
              vcl::STG_E_FILENOTFOUND);
}

TEST_F(DocFile, CreatingAStreamReplacesOne)
{
    TTemporaryStorage root;
    WriteStream(root, QStringLiteral("s"), Bytes("a long first version"));
    TDocStream stream(root, QStringLiteral("s"), fmCreate);
    // The 20 bytes of the first version are gone, so creation truncates and does not just rewind.
    EXPECT_EQ(stream.Size(), 0);
    // A stream directly in the root still has a node of its own. That node has no path and shares
    // the root's storage.
    EXPECT_EQ(stream.Storage()->Path(), QString());
    EXPECT_EQ(stream.Storage()->Storage(), root.Storage());
}

// The stream holds the next number in four bytes, lowest first, then the names, each ended by CR
// LF. One new name makes 4 + 9 + 2 = 15 bytes. The number is kept apart from the entries so that
// deleting them cannot bring an old name back.
TEST_F(DocFile, NameListStreamBytes)
{
    TTemporaryStorage root;
    {
        TDocNameList list(root, QStringLiteral("NameList"));
        // Opening a list creates its stream, but nothing is written until the first change.
        EXPECT_EQ(Contents(*list.Stream()), QByteArray());
        EXPECT_EQ(list.AddNew(), 0);
        EXPECT_EQ(Contents(*list.Stream()), QByteArray("\x01\0\0\0NameList0\r\n", 15));
        EXPECT_EQ(list.GetPath(0), QStringLiteral("NameList0"));
    }
    {
        TDocNameList list(root, QStringLiteral("Sheets\\NameList"));
        list.AddNew();
        list.AddNew();
        list.AddNew();
        // Index and number part ways here: of the names 0, 1 and 2 the middle one goes, so index 1
        // now means NameList2. The stream is 4 + 11 + 11 = 26 bytes long.
        list.Delete(1);
        EXPECT_EQ(list.NextNumber(), 3);
        EXPECT_EQ(list.Prefix(), QStringLiteral("NameList"));
        EXPECT_EQ(list.GetPath(1), QStringLiteral("Sheets\\NameList2"));
        EXPECT_EQ(Contents(*list.Stream()), QByteArray("\x03\0\0\0NameList0\r\nNameList2\r\n", 26));
        // Clearing drops the names but keeps the number, so four bytes remain. The next block
        // reopens the list and still finds 3.
        list.Clear();
        EXPECT_EQ(Contents(*list.Stream()), QByteArray("\x03\0\0\0", 4));
    }
    {
        TDocNameList list(root, QStringLiteral("Sheets\\NameList"));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.NextNumber(), 3);
        // A name given by the caller does not use up a number: the stream below still begins with
        // 3.
        list.Add(QStringLiteral("表"));
    }
    TDocNameList reloaded(root, QStringLiteral("Sheets\\NameList"));
    EXPECT_EQ(reloaded.Strings(0), QStringLiteral("表"));
    // Names are stored in Shift-JIS, where this character is the bytes 95 5C. The second equals an
    // ASCII backslash, so a path must be split as text and not in its encoded form.
    EXPECT_EQ(Contents(*reloaded.Stream()), QByteArray("\x03\0\0\0\x95\x5C\r\n", 8));
}

TEST_F(DocFile, NameListReadsAnyLineEnd)
{
    TTemporaryStorage root;
    // CR, LF and CR LF each end a line, and a last line without an end counts too. In the second
    // case the text stops at the zero byte, so y is lost. In the third the number has two of its
    // four bytes; the others count as zero, giving 0x105 and no names.
    const struct { QByteArray bytes; int32_t next; const char* text; } cases[] = {
        {QByteArray("\x07\0\0\0a\rb\nc\r\nd", 12), 7, "a\r\nb\r\nc\r\nd\r\n"},
        {QByteArray("\x02\x01\0\0x\r\n\0y\r\n", 10), 0x102, "x\r\n"},
        {QByteArray("\x05\x01", 2), 0x105, ""},
    };
    for (const auto& c : cases) {
        WriteStream(root, QStringLiteral("List"), c.bytes);
        TDocNameList list(root, QStringLiteral("List"));
        EXPECT_EQ(list.NextNumber(), c.next);
        EXPECT_EQ(list.Text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(list.Loading());
    }
}

TEST_F(DocFile, GeneratedNamesAreNeverReused)
{
    TTemporaryStorage root;
    TDocStreamList list(root, QStringLiteral("Faces\\NameList"));
    // AddNew returns the index of the new entry, and OpenStream then creates the element it names.
    // The returned stream lives until the end of the statement, so it is closed before the next
    // round.
    for (int i = 0; i < 2; ++i)
        list.OpenStream(list.AddNew(), fmCreate)->WriteBuffer("face", 4);
    EXPECT_TRUE(list.StreamExists(0));
    // Removes the stream and its entry together, so NameList1 moves to index 0.
    list.DeleteStream(0);
    EXPECT_FALSE(root.StreamExists(QStringLiteral("Faces\\NameList0")));
    // The result 1 is the index, not the number: the new entry is NameList2, and NameList0 is not
    // handed out again.
    EXPECT_EQ(list.AddNew(), 1);
    EXPECT_EQ(list.Text(), QStringLiteral("NameList1\r\nNameList2\r\n"));
    EXPECT_EQ(list.NextNumber(), 3);
    EXPECT_TRUE(list.StreamExists(0));
    EXPECT_FALSE(list.StreamExists(1));    // named, not created
    // An index past the end is answered with false, but a negative one raises.
    EXPECT_FALSE(list.StreamExists(2));
    EXPECT_THROW(list.StreamExists(-1), vcl::EStringListError);
    list.DeleteElement(1);                 // no such element: passed over
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(DocFile, AnEntryThatIsAPathNamesNothing)
{
    // A damaged list whose entries would reach the list's own storage, its parent or
    // an element elsewhere.
    TTemporaryStorage root;
    WriteStream(root, QStringLiteral("Other"), Bytes("other"));
    WriteStream(root, QStringLiteral("Sheet\\Face"), Bytes("face"));
    // The lines after the four number bytes are: a blank one, ".", "..", "..\\Other" and "Face".
    // Entries 0 to 3 must not be followed as paths; entry 4 is a proper name.
    WriteStream(root, QStringLiteral("Sheet\\NameList"), QByteArray("\0\0\0\0\r\n.\r\n..\r\n..\\Other\r\nFace\r\n", 29));
    {
        // The block matters: the list holds its stream open, and the stream list below needs to
        // open the same one.
        TDocStorageList storages(root, QStringLiteral("Sheet\\NameList"));
        ASSERT_EQ(storages.Count(), 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(RaisedCode([&] { storages.OpenStorage(i, true); }), vcl::STG_E_INVALIDNAME) << i;
    }
    TDocStreamList streams(root, QStringLiteral("Sheet\\NameList"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(streams.Strings(i).toStdString());
        EXPECT_FALSE(streams.StreamExists(i));
        EXPECT_EQ(RaisedCode([&] { streams.OpenStream(i, fmOpenRead); }), vcl::STG_E_INVALIDNAME);
        // With such an entry this does nothing and raises nothing. The checks at the end show that
        // Other and Face were left alone.
        streams.DeleteElement(i);
    }
    EXPECT_TRUE(streams.StreamExists(4));
    // DeleteStream must drop the entry even if it names no element; otherwise the count would
    // never fall and the loop would not end.
    while (streams.Count() > 1)
        streams.DeleteStream(0);
    EXPECT_EQ(streams.Text(), QStringLiteral("Face\r\n"));
    EXPECT_EQ(ReadStream(root, QStringLiteral("Other")), Bytes("other"));
    EXPECT_EQ(ReadStream(root, QStringLiteral("Sheet\\Face")), Bytes("face"));
}

TEST_F(DocFile, StorageListOpensAndDeletesStorages)
{
    TTemporaryStorage root;
    TDocStorageList list(root, QStringLiteral("Albums\\NameList"));
    const int index = list.AddNew();
    {
        // The owning pointer closes the album at the end of the block, before DeleteStorage
        // removes it.
        std::unique_ptr<TDocStorage> album = list.OpenStorage(index, true);
        EXPECT_EQ(album->Path(), QStringLiteral("Albums\\NameList0"));
        WriteStream(*album, QStringLiteral("Page"), Bytes("p"));
    }
    // AddNew adds NameList1 without making a storage, so opening without create fails. The entry
    // stays and is the one left after the deletion.
    EXPECT_EQ(RaisedCode([&] { list.OpenStorage(list.AddNew(), false); }), vcl::STG_E_FILENOTFOUND);
    list.DeleteStorage(0);
    EXPECT_FALSE(root.StorageExists(QStringLiteral("Albums\\NameList0")));
    EXPECT_EQ(list.Text(), QStringLiteral("NameList1\r\n"));
}

TEST_F(DocFile, NameListOnAReadOnlyRoot)
{
    const QString file = FileName(QStringLiteral("lists.dat"));
    {
        TFileStorage root(file, fmCreate);
        TDocNameList list(root, QStringLiteral("NameList"));
        list.AddNew();
    }
    TFileStorage root(file, fmOpenRead);
    // On a writable root a missing list is created when opened; here that is impossible, so the
    // constructor raises.
    EXPECT_EQ(RaisedCode([&] { TDocNameList(root, QStringLiteral("Other")); }), vcl::STG_E_FILENOTFOUND);
    TDocNameList list(root, QStringLiteral("NameList"));
    EXPECT_EQ(list.Text(), QStringLiteral("NameList0\r\n"));
    EXPECT_THROW(list.AddNew(), vcl::EOleSysError);
    // The failed addition ended its update: the next change is announced again.
    int changing = 0;
    // Set after the first failure, so the counter sees the second addition alone.
    list.OnChanging = [&](vcl::TObject*) { ++changing; };
    EXPECT_THROW(list.Add(QStringLiteral("x")), vcl::EOleSysError);
    EXPECT_EQ(changing, 1);
}

TEST_F(DocFile, AFailedLoadLeavesTheNameListWritable)
{
    TTemporaryStorage root;
    TDocNameList list(root, QStringLiteral("NameList"));
    TUnreadableStream unreadable;
    EXPECT_THROW(list.LoadFromStream(unreadable), vcl::EReadError);
    // The loading state has to end by way of the exception too.
    EXPECT_FALSE(list.Loading());
    list.AddNew();
    // The new name reached the stream, so the failed load has not left saving switched off.
    // Numbering starts at 0 as in a fresh list.
    EXPECT_EQ(Contents(*list.Stream()), QByteArray("\x01\0\0\0NameList0\r\n", 15));
}

TEST_F(DocFile, WorkingCopyRoundTrip)
{
    const QString file = FileName(QStringLiteral("document.dat"));
    // Compound files keep streams below 4096 bytes in a shared small-block area. At 70000 bytes
    // this one uses ordinary sectors, while the one-byte Header takes the other route.
    const QByteArray big = Pattern(70000, 1);
    QString scratchName;
    {
        TTemporaryStorage work;
        vcl::STATSTG stat;
        // The default flag asks for the name as well, which is the path of the scratch file. It is
        // kept in order to check after the block that the file was deleted.
        ASSERT_EQ(work.Storage()->Stat(stat, vcl::STATFLAG_DEFAULT), vcl::S_OK);
        scratchName = stat.pwcsName;
        EXPECT_TRUE(QFileInfo(scratchName).fileName().startsWith(QStringLiteral("kzt")));
        EXPECT_EQ(QFileInfo(scratchName).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        WriteStream(work, QStringLiteral("Header"), Bytes("h"));
        WriteStream(work, QStringLiteral("Sheets\\NameList0\\Big"), big);
        // Saving writes a copy and leaves work attached to its scratch file, so Later goes there
        // and must not show up in the saved document.
        work.SaveToFile(file);
        WriteStream(work, QStringLiteral("Later"), Bytes("not saved"));
        EXPECT_EQ(ReadStream(work, QStringLiteral("Header")), Bytes("h"));    // still open and writable
    }
    EXPECT_FALSE(QFile::exists(scratchName));

    TTemporaryStorage copy;
    WriteStream(copy, QStringLiteral("Replaced"), Bytes("r"));
    // Loading replaces the whole contents and does not merge: Replaced must be gone.
    copy.LoadFromFile(file);
    EXPECT_FALSE(copy.StreamExists(QStringLiteral("Replaced")));
    EXPECT_FALSE(copy.StreamExists(QStringLiteral("Later")));
    EXPECT_EQ(ReadStream(copy, QStringLiteral("Header")), Bytes("h"));
    EXPECT_EQ(ReadStream(copy, QStringLiteral("Sheets\\NameList0\\Big")), big);
    // The file itself was closed again.
    TFileStorage reopened(file, fmOpenReadWrite);

    // A load that fails to open its source must do so before the present contents are discarded.
    EXPECT_EQ(RaisedCode([&] { copy.LoadFromFile(FileName(QStringLiteral("missing.dat"))); }),
              vcl::STG_E_FILENOTFOUND);
    EXPECT_EQ(ReadStream(copy, QStringLiteral("Header")), Bytes("h"));
}

TEST_F(DocFile, AWorkingCopyReadsAFileOtherReadersHoldButNotOneBeingWritten)
{
    const QString file = FileName(QStringLiteral("shared.dat"));
    {
        TFileStorage made(file, fmCreate);
        WriteStream(made, QStringLiteral("Header"), Bytes("h"));
    }
    TTemporaryStorage copy;
    {
        // Denying just writers lets the load open the file beside this reader. The writer further
        // down gives no share mode, which means exclusive, so there the load is refused.
        TFileStorage reader(file, vcl::fmOpenRead | vcl::fmShareDenyWrite);
        copy.LoadFromFile(file);
        EXPECT_EQ(ReadStream(copy, QStringLiteral("Header")), Bytes("h"));
        EXPECT_EQ(ReadStream(reader, QStringLiteral("Header")), Bytes("h"));
    }
    TFileStorage writer(file, fmOpenReadWrite);
    EXPECT_EQ(RaisedCode([&] { copy.LoadFromFile(file); }), vcl::STG_E_SHAREVIOLATION);
}

TEST_F(DocFile, SavingOverAnExistingFile)
{
    const QString file = FileName(QStringLiteral("saved.dat"));
    {
        TFileStorage old(file, fmCreate);
        WriteStream(old, QStringLiteral("Old"), Bytes("old"));
    }
    // The permissions are narrowed to the owner so that a replacement made with default ones would
    // differ. They are read back because Qt may report further flags than those set.
    QFile::setPermissions(vcl::ToNativePath(file), QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions permissions = QFile::permissions(vcl::ToNativePath(file));
    TTemporaryStorage work;
    WriteStream(work, QStringLiteral("New"), Bytes("new"));
    {
        // A file open elsewhere is not replaced.
        TFileStorage reader(file, vcl::fmShareDenyWrite);
        EXPECT_EQ(RaisedCode([&] { work.SaveToFile(file); }), vcl::STG_E_SHAREVIOLATION);
        EXPECT_EQ(ReadStream(reader, QStringLiteral("Old")), Bytes("old"));
    }
    work.SaveToFile(file);
    // The listing shows that neither the refused save nor the successful one left a temporary file
    // beside the document.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("saved.dat")});
    EXPECT_EQ(QFile::permissions(vcl::ToNativePath(file)), permissions);
    TFileStorage saved(file, fmOpenRead);
    EXPECT_FALSE(saved.StreamExists(QStringLiteral("Old")));
    EXPECT_EQ(ReadStream(saved, QStringLiteral("New")), Bytes("new"));
}

TEST_F(DocFile, AFailedSaveKeepsThePreviousFile)
{
    const QString file = FileName(QStringLiteral("kept.dat"));
    const QByteArray previous = Pattern(20000, 2);
    {
        TTemporaryStorage first;
        WriteStream(first, QStringLiteral("Data"), previous);
        first.SaveToFile(file);
    }
    TTemporaryStorage work;
    // The 1048576 bytes go to the scratch file before the limit is set. The limit of 262144 bytes
    // then strikes during the save, when part of the output may already be written.
    WriteStream(work, QStringLiteral("Data"), Pattern(1 << 20, 3));
    {
        const TFileSizeLimit diskFull(256 * 1024);
        EXPECT_EQ(RaisedCode([&] { work.SaveToFile(file); }), vcl::STG_E_MEDIUMFULL);
    }
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.dat")});
    TFileStorage kept(file, fmOpenRead);
    EXPECT_EQ(ReadStream(kept, QStringLiteral("Data")), previous);
}

TEST_F(DocFile, ChangeDetection)
{
    const QString file = FileName(QStringLiteral("changes.dat"));
    {
        TFileStorage root(file, fmCreate);
        EXPECT_FALSE(root.IsModified());
        // The time stamp is the file's modification time in UTC.
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        const vcl::TDateTime now = vcl::EncodeDate(utc.date().year(), utc.date().month(), utc.date().day()) +
                                   vcl::EncodeTime(utc.time().hour(), utc.time().minute(), utc.time().second(), 0);
        // Dates are counted in days, so 60 / 86400 allows one minute between creating the file and
        // reading the clock.
        EXPECT_NEAR(root.TimeStamp(), now, 60.0 / 86400);
        WriteStream(root, QStringLiteral("s"), Bytes("1"));
        EXPECT_TRUE(root.IsModified());
        // Asked twice because the question itself must not reset the state.
        EXPECT_TRUE(root.IsModified());
        // False records the present state as the one to compare with; true sets the stamp to 0,
        // which makes the storage count as modified.
        root.SaveTimeStamp(false);
        EXPECT_FALSE(root.IsModified());
        root.SaveTimeStamp(true);
        EXPECT_EQ(root.TimeStamp(), 0);
        EXPECT_TRUE(root.IsModified());
    }
    TTemporaryStorage work;
    EXPECT_FALSE(work.IsModified());
    work.LoadFromFile(file);
    EXPECT_FALSE(work.IsModified());
    {
        TDocStream stream(work, QStringLiteral("s"), fmOpenReadWrite);
        EXPECT_FALSE(work.IsModified());    // opening changes nothing
        stream.WriteBuffer("2", 1);
    }
    EXPECT_TRUE(work.IsModified());
    // Saving makes the present contents the new reference, even under another name than the one
    // loaded.
    work.SaveToFile(FileName(QStringLiteral("copy.dat")));
    EXPECT_FALSE(work.IsModified());
}

TEST_F(DocFile, ANodeThatOutlivesItsRootIsCutLoose)
{
    auto root = std::make_unique<TTemporaryStorage>();
    auto node = std::make_unique<TDocStorage>(*root, QStringLiteral("A"), true);
    root.reset();
    // The root clears the back pointer of nodes still alive, so they do not keep a dangling one.
    // Opening below such a node then raises a defined error.
    EXPECT_EQ(node->Root(), nullptr);
    EXPECT_EQ(RaisedCode([&] { TDocStorage(*node, QStringLiteral("B"), true); }), vcl::STG_E_REVERTED);
    // Done by hand so that destroying a node without a root is visibly part of the test.
    node.reset();
}
