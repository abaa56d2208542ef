// Storage and stream semantics of our compound files.

#include "CompoundFileTestSupport.h"

#include "platform/core/OleError.h"
#include "platform/storage/CompoundFileInterfaces.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace cfbtest;

namespace {

class CompoundFile : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(CompoundFile, WritesNestedElementsAndReadsThemBack)
{
    const QString file = PathOf("nested.cfb");
    // Compound files keep streams shorter than 4096 bytes in 64-byte mini sectors and the rest in
    // ordinary sectors. The sizes sit on both sides of each limit, with an empty stream and one
    // spanning many sectors besides.
    const std::vector<qsizetype> sizes{0, 1, 63, 64, 4095, 4096, 4097, 70000};
    {
        // Locals are released in reverse order, inner first and root last, so the file is closed
        // before it is opened again below.
        TIntf<IStorage> root = CreateStorageFile(file);
        TIntf<IStorage> outer = SubStorage(*root, "外側", true);
        TIntf<IStorage> inner = SubStorage(*outer, "内側", true);
        for (size_t i = 0; i < sizes.size(); ++i)
            WriteStream(*inner, QString("s%1").arg(i), Pattern(sizes[i], int(i)));
        WriteStream(*root, "top", Pattern(5000, 99));
    }
    TIntf<IStorage> root = OpenStorageFile(file);
    EXPECT_EQ(ReadStream(*root, "top"), Pattern(5000, 99));
    TIntf<IStorage> outer;
    ASSERT_EQ(root->OpenStorage("外側", readOnly, outer), S_OK);
    TIntf<IStorage> inner;
    ASSERT_EQ(outer->OpenStorage("内側", readOnly, inner), S_OK);
    const std::vector<STATSTG> elements = Elements(*inner);
    ASSERT_EQ(elements.size(), sizes.size());
    // s0 to s7 have equal length and rising digits, so enumeration order matches the order of
    // writing and i indexes both vectors.
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(elements[i].pwcsName, QString("s%1").arg(i));
        EXPECT_EQ(elements[i].type, STGTY_STREAM);
        EXPECT_EQ(elements[i].cbSize, uint64_t(sizes[i]));
        EXPECT_EQ(ReadStream(*inner, elements[i].pwcsName), Pattern(sizes[i], int(i)));
    }
    const std::vector<STATSTG> top = Elements(*root);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].pwcsName, "外側");
    EXPECT_EQ(top[0].type, STGTY_STORAGE);
    EXPECT_EQ(top[1].pwcsName, "top");
    EXPECT_EQ(top[1].type, STGTY_STREAM);
}

TEST_F(CompoundFile, EnumeratesShorterNamesFirstThenByUpperCase)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("order.cfb"));
    for (const QString name : {"ccc", "b", "Ｂ", "aa", "A", "ab", "Ab2"})
        WriteStream(*root, name, QByteArray("x"));
    // Length decides first, then the upper-cased characters: b compares as B and follows A, the
    // full-width Ｂ (U+FF22) has the highest code of the one-character names, and Ab2 counts as
    // AB2, ahead of CCC.
    EXPECT_EQ(ElementNames(*root), QStringList({"A", "b", "Ｂ", "aa", "ab", "Ab2", "ccc"}));
}

TEST_F(CompoundFile, NamesAreCheckedAndMatchedWithoutRegardToCase)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("names.cfb"));
    TIntf<IStream> stream;
    // A directory entry has room for 32 UTF-16 units including the terminator, so 32 characters
    // are one too many while the 31 used below just fit. The others are an empty name and names
    // with one forbidden character each.
    for (const QString& bad : {QString(), QString(32, 'n'), QString("a\\b"), QString("a/b"), QString("a:b"), QString("a!")}) {
        EXPECT_EQ(root->CreateStream(bad, createNew, stream), STG_E_INVALIDNAME) << bad.toStdString();
        EXPECT_EQ(root->OpenStream(bad, readOnly, stream), STG_E_INVALIDNAME) << bad.toStdString();
    }
    WriteStream(*root, QString(31, 'n'), "long");
    WriteStream(*root, "Data", "payload");
    EXPECT_EQ(ReadStream(*root, "DATA"), QByteArray("payload"));
    EXPECT_EQ(root->CreateStream("dATA", readWrite, stream), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->OpenStream("missing", readOnly, stream), STG_E_FILENOTFOUND);
    TIntf<IStorage> storage;
    EXPECT_EQ(root->OpenStorage("Data", readOnly, storage), STG_E_FILENOTFOUND);
}

TEST_F(CompoundFile, AnElementIsOpenOnceAtATime)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("once.cfb"));
    TIntf<IStream> first;
    ASSERT_EQ(root->CreateStream("s", createNew, first), S_OK);
    TIntf<IStream> second;
    EXPECT_EQ(root->OpenStream("s", readOnly, second), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->CreateStream("s", createNew, second), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->RenameElement("s", "t"), STG_E_ACCESSDENIED);
    TIntf<IStorage> storage = SubStorage(*root, "st", true);
    TIntf<IStorage> again;
    EXPECT_EQ(root->OpenStorage("st", readWrite, again), STG_E_ACCESSDENIED);
    first.Reset();
    storage.Reset();
    EXPECT_EQ(root->OpenStream("s", readOnly, second), S_OK);
    EXPECT_EQ(root->OpenStorage("st", readWrite, again), S_OK);
}

TEST_F(CompoundFile, DestroyingRemovesEverythingBelowAndRevertsOpenObjects)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("destroy.cfb"));
    TIntf<IStorage> a = SubStorage(*root, "A", true);
    TIntf<IStorage> b = SubStorage(*a, "B", true);
    WriteStream(*b, "deep", Pattern(9000, 1));
    TIntf<IStream> open;
    ASSERT_EQ(b->OpenStream("deep", readWrite, open), S_OK);
    // Open objects do not hold back destruction, though they do hold back RenameElement. The test
    // keeps its references, but they have lost what they stood for, as the STG_E_REVERTED results
    // from open and b show.
    ASSERT_EQ(root->DestroyElement("A"), S_OK);
    uint32_t read = 0;
    char buffer[4];
    EXPECT_EQ(open->Read(buffer, 4, &read), STG_E_REVERTED);
    EXPECT_EQ(b->CreateStream("x", createNew, open), STG_E_REVERTED);
    EXPECT_TRUE(Elements(*root).empty());
    EXPECT_EQ(root->DestroyElement("A"), STG_E_FILENOTFOUND);
    // The name is free again and holds nothing of the old storage.
    TIntf<IStorage> fresh = SubStorage(*root, "A", true);
    EXPECT_TRUE(Elements(*fresh).empty());
}

TEST_F(CompoundFile, ReleasingAStorageRevertsWhatWasOpenedBelowIt)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("release.cfb"));
    TIntf<IStorage> sub = SubStorage(*root, "sub", true);
    TIntf<IStream> stream;
    ASSERT_EQ(sub->CreateStream("s", createNew, stream), S_OK);
    // The stream outlives its parent only as a reference: once sub is released it is reverted, so
    // writing fails instead of reaching the file.
    sub.Reset();
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_REVERTED);
    // The name is free at once, although the test still holds the reverted stream. Releasing root
    // then reverts sub in the same way, one level up.
    ASSERT_EQ(root->OpenStorage("sub", readWrite, sub), S_OK);
    root.Reset();
    STATSTG stat;
    EXPECT_EQ(sub->Stat(stat, STATFLAG_NONAME), STG_E_REVERTED);
}

TEST_F(CompoundFile, RenamesElements)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("rename.cfb"));
    WriteStream(*root, "old", "contents");
    WriteStream(*root, "other", "x");
    EXPECT_EQ(root->RenameElement("old", "other"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->RenameElement("missing", "new"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->RenameElement("old", "新しい名前"), S_OK);
    // The only element matching OTHER is the one being renamed, so this is a change of case and
    // not a collision.
    EXPECT_EQ(root->RenameElement("other", "OTHER"), S_OK);
    // Both names are five characters long, so the character codes decide and O comes before 新.
    EXPECT_EQ(ElementNames(*root), QStringList({"OTHER", "新しい名前"}));
    EXPECT_EQ(ReadStream(*root, "新しい名前"), QByteArray("contents"));
}

TEST_F(CompoundFile, MovesAndCopiesElementsBetweenStorages)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("move.cfb"));
    TIntf<IStorage> from = SubStorage(*root, "from", true);
    TIntf<IStorage> to = SubStorage(*root, "to", true);
    WriteStream(*from, "s", Pattern(6000, 3));
    TIntf<IStorage> tree = SubStorage(*from, "tree", true);
    WriteStream(*tree, "leaf", "leaf");
    tree.Reset();

    EXPECT_EQ(from->MoveElementTo("s", to.Get(), "moved", STGMOVE_MOVE), S_OK);
    EXPECT_EQ(ElementNames(*from), QStringList({"tree"}));
    EXPECT_EQ(ReadStream(*to, "moved"), Pattern(6000, 3));
    // A copy takes the whole subtree and leaves the source in place, hence tree is still listed in
    // from and leaf can be read below copy.
    EXPECT_EQ(from->MoveElementTo("tree", to.Get(), "copy", STGMOVE_COPY), S_OK);
    EXPECT_EQ(ElementNames(*from), QStringList({"tree"}));
    TIntf<IStorage> copy = SubStorage(*to, "copy", false);
    EXPECT_EQ(ReadStream(*copy, "leaf"), QByteArray("leaf"));
    copy.Reset();

    EXPECT_EQ(to->MoveElementTo("moved", to.Get(), "copy", STGMOVE_MOVE), STG_E_FILEALREADYEXISTS);
    // Unlike RenameElement, a move onto the element's own name in other case is refused. A truly
    // different name in the same storage, as in the next call, works as a rename.
    EXPECT_EQ(to->MoveElementTo("moved", to.Get(), "MOVED", STGMOVE_MOVE), STG_E_ACCESSDENIED);
    EXPECT_EQ(to->MoveElementTo("moved", to.Get(), "renamed", STGMOVE_MOVE), S_OK);
    EXPECT_EQ(ElementNames(*to), QStringList({"copy", "renamed"}));
    EXPECT_EQ(root->MoveElementTo("to", to.Get(), "inside", STGMOVE_MOVE), STG_E_ACCESSDENIED);
    EXPECT_EQ(to->MoveElementTo("missing", from.Get(), "x", STGMOVE_MOVE), STG_E_FILENOTFOUND);
    EXPECT_EQ(to->MoveElementTo("renamed", from.Get(), "x", 7), STG_E_INVALIDFLAG);
}

TEST_F(CompoundFile, CopiesAWholeStorageIntoAnotherFileMergingStorages)
{
    const CLSID clsid = Guid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    TIntf<IStorage> source = CreateStorageFile(PathOf("source.cfb"));
    ASSERT_EQ(source->SetClass(clsid), S_OK);
    WriteStream(*source, "same", "new contents");
    TIntf<IStorage> shared = SubStorage(*source, "shared", true);
    WriteStream(*shared, "fromSource", "s");
    shared.Reset();

    TIntf<IStorage> dest = CreateStorageFile(PathOf("dest.cfb"));
    // This is longer than its replacement, so leftover bytes would show if the copy wrote over the
    // old stream without cutting it to the 12 bytes of the new contents.
    WriteStream(*dest, "same", Pattern(10000, 5));
    TIntf<IStorage> existing = SubStorage(*dest, "shared", true);
    WriteStream(*existing, "fromDest", "d");
    existing.Reset();
    WriteStream(*dest, "untouched", "u");

    // Streams of the same name are replaced, storages of the same name are merged, elements known
    // only to dest remain, and the source's class id goes along.
    ASSERT_EQ(source->CopyTo(dest.Get()), S_OK);
    EXPECT_EQ(ElementNames(*dest), QStringList({"same", "shared", "untouched"}));
    EXPECT_EQ(ReadStream(*dest, "same"), QByteArray("new contents"));
    TIntf<IStorage> merged = SubStorage(*dest, "shared", false);
    EXPECT_EQ(ElementNames(*merged), QStringList({"fromDest", "fromSource"}));
    STATSTG stat;
    ASSERT_EQ(dest->Stat(stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, clsid);

    TIntf<IStorage> child = SubStorage(*source, "child", true);
    // A copy into its own descendant would keep adding to what is still to be copied. That
    // destination and the source itself are both refused.
    EXPECT_EQ(source->CopyTo(child.Get()), STG_E_ACCESSDENIED);
    EXPECT_EQ(source->CopyTo(source.Get()), STG_E_ACCESSDENIED);
}

TEST_F(CompoundFile, AReadOnlyRootRefusesEveryChange)
{
    const QString file = PathOf("readonly.cfb");
    {
        TIntf<IStorage> root = CreateStorageFile(file);
        WriteStream(*root, "s", "contents");
        SubStorage(*root, "sub", true);
    }
    TIntf<IStorage> root = OpenStorageFile(file, readOnly);
    TIntf<IStream> stream;
    TIntf<IStorage> storage;
    EXPECT_EQ(root->CreateStream("n", createNew, stream), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->CreateStorage("n", createNew, storage), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->OpenStream("s", readWrite, stream), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->OpenStorage("sub", readWrite, storage), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->DestroyElement("s"), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->RenameElement("s", "t"), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->SetClass(CLSID()), STG_E_ACCESSDENIED);
    ASSERT_EQ(root->OpenStream("s", readOnly, stream), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(stream->SetSize(0), STG_E_ACCESSDENIED);
    EXPECT_EQ(ReadAll(*stream), QByteArray("contents"));
}

TEST_F(CompoundFile, ChecksOpenModes)
{
    const QString file = PathOf("modes.cfb");
    TIntf<IStorage> root;
    struct TCase {
        bool Create;
        uint32_t Mode;
        HRESULT Expected;
    };
    // Malformed combinations, such as creating without write access or writing while denying only
    // other writers, give STG_E_INVALIDFLAG. STGM_TRANSACTED and STGM_PRIORITY are well-formed
    // requests that are not supported and give STG_E_INVALIDFUNCTION.
    const TCase cases[] = {
        {true, STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_CREATE, STG_E_INVALIDFLAG},
        {true, STGM_READWRITE | STGM_SHARE_DENY_WRITE | STGM_CREATE, STG_E_INVALIDFLAG},
        {true, 3 | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {true, STGM_READWRITE | 0x50, STG_E_INVALIDFLAG},
        {true, createNew | STGM_TRANSACTED, STG_E_INVALIDFUNCTION},
        {false, STGM_READ | STGM_SHARE_DENY_NONE, STG_E_INVALIDFLAG},
        {false, STGM_READWRITE | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {false, readOnly | STGM_CREATE, STG_E_INVALIDFLAG},
        {false, readOnly | STGM_PRIORITY, STG_E_INVALIDFUNCTION},
    };
    for (const TCase& c : cases) {
        // The file is first created after the loop, so the opening rows also show that the mode is
        // judged before the file is looked for; otherwise they would give STG_E_FILENOTFOUND.
        const HRESULT result = c.Create ? StgCreateDocfile(file, c.Mode, root) : StgOpenStorage(file, c.Mode, root);
        EXPECT_EQ(result, c.Expected) << std::hex << c.Mode;
        EXPECT_FALSE(root);
    }
    root = CreateStorageFile(file);
    TIntf<IStream> stream;
    // Elements have checks of their own: STGM_DELETEONRELEASE, which StgCreateDocfile accepts for
    // a file, is not available for a stream, and STGM_CREATE is refused both with read access and
    // on opening.
    EXPECT_EQ(root->CreateStream("s", STGM_READWRITE | STGM_SHARE_DENY_NONE, stream), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->CreateStream("s", readOnly | STGM_CREATE, stream), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->CreateStream("s", createNew | STGM_DELETEONRELEASE, stream), STG_E_INVALIDFUNCTION);
    WriteStream(*root, "s", "x");
    EXPECT_EQ(root->OpenStream("s", readWrite | STGM_CREATE, stream), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->OpenStream("s", STGM_READ | STGM_SHARE_DENY_WRITE, stream), S_OK);
}

TEST_F(CompoundFile, ReportsFileErrors)
{
    TIntf<IStorage> root;
    EXPECT_EQ(StgOpenStorage(PathOf("missing.cfb"), readOnly, root), STG_E_FILENOTFOUND);
    EXPECT_EQ(StgCreateDocfile(PathOf("no/such/dir/x.cfb"), createNew, root), STG_E_PATHNOTFOUND);
    EXPECT_EQ(StgIsStorageFile(PathOf("missing.cfb")), STG_E_FILENOTFOUND);
    QFile text(PathOf("text.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(2000, 'x'));
    text.close();
    EXPECT_EQ(StgIsStorageFile(PathOf("text.txt")), S_FALSE);
    // A file that exists but is no compound file gives this code on opening. The creation below
    // gives it for another reason: without STGM_CREATE no existing file is replaced.
    EXPECT_EQ(StgOpenStorage(PathOf("text.txt"), readOnly, root), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgCreateDocfile(PathOf("text.txt"), readWrite, root), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(QFileInfo(PathOf("text.txt")).size(), 2000);
    EXPECT_EQ(StgOpenStorage(FDir.path(), readOnly, root), STG_E_ACCESSDENIED);
    EXPECT_FALSE(root);
}

TEST_F(CompoundFile, CreateReplacesAFileAndDeleteOnReleaseRemovesIt)
{
    const QString file = PathOf("replace.cfb");
    {
        TIntf<IStorage> root = CreateStorageFile(file);
        WriteStream(*root, "big", Pattern(50000, 1));
    }
    EXPECT_EQ(StgIsStorageFile(file), S_OK);
    {
        TIntf<IStorage> root = CreateStorageFile(file);
        EXPECT_TRUE(Elements(*root).empty());
    }
    // The empty file consists of a header, one FAT sector and one directory sector of 512 bytes
    // each, 1536 in all; none of the 50000 old bytes remain.
    EXPECT_EQ(QFileInfo(file).size(), 3 * 512);
    {
        TIntf<IStorage> scratch;
        ASSERT_EQ(StgCreateDocfile(file, createNew | STGM_DELETEONRELEASE, scratch), S_OK);
        WriteStream(*scratch, "s", "x");
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(CompoundFile, StreamsSeekResizeAndFillGapsWithZeros)
{
    TIntf<IStorage> root = CreateStorageFile(PathOf("stream.cfb"));
    TIntf<IStream> stream;
    ASSERT_EQ(root->CreateStream("s", createNew, stream), S_OK);
    uint64_t position = 0;
    // A position beyond the end is allowed. The write at 10 then brings the length to 12, and the
    // bytes 0 to 9 that were skipped read as zeros.
    EXPECT_EQ(stream->Seek(10, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position, 10u);
    ASSERT_EQ(stream->Write("ab", 2, nullptr), S_OK);
    EXPECT_EQ(ReadAll(*stream), QByteArray(10, '\0') + "ab");
    EXPECT_EQ(stream->Seek(-3, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 9u);
    EXPECT_EQ(stream->Seek(-10, STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);

    // Across the cutoff and back, the contents stay.
    const QByteArray data = Pattern(4000, 7);
    ASSERT_EQ(stream->SetSize(0), S_OK);
    // The last good seek left the position at 9, so without rewinding the data would begin after a
    // gap of nine zeros.
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write(data.constData(), uint32_t(data.size()), nullptr), S_OK);
    // 4000 lies below the 4096-byte cutoff, 9000 above it and 100 below it again, so the data has
    // to move between mini sectors and ordinary ones twice. The 5000 added bytes must read as
    // zeros.
    ASSERT_EQ(stream->SetSize(9000), S_OK);
    EXPECT_EQ(ReadAll(*stream), data + QByteArray(5000, '\0'));
    ASSERT_EQ(stream->SetSize(100), S_OK);
    EXPECT_EQ(ReadAll(*stream), data.left(100));

    char buffer[16];
    uint32_t read = 99;
    ASSERT_EQ(stream->Seek(95, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer), &read), S_OK);
    EXPECT_EQ(read, 5u);
    // At the end of the stream a read still succeeds, and only the count of 0 tells that nothing
    // came.
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer), &read), S_OK);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream->SetSize(uint64_t(1) << 32), STG_E_MEDIUMFULL);
}

TEST_F(CompoundFile, FreedSectorsAreReusedSoRepeatedEditsDoNotGrowTheFile)
{
    const QString file = PathOf("reuse.cfb");
    // Each round opens the file and releases it at the end, so the next one has to find the freed
    // space from what the file records.
    const auto editOnce = [&](int round) {
        TIntf<IStorage> root = OpenStorageFile(file, readWrite);
        WriteStream(*root, "big", Pattern(200000 + round * 100, round));
        WriteStream(*root, "small", Pattern(3000 - round, round));
        TIntf<IStorage> scratch = SubStorage(*root, "scratch", true);
        // The lengths run from 0 to 5700 bytes, so the first 14 streams (up to 3900) lie below the
        // cutoff and the rest, from 4200, above it. Both kinds of space are freed when scratch is
        // destroyed.
        for (int i = 0; i < 20; ++i)
            WriteStream(*scratch, QString::number(i), Pattern(i * 300, round));
        scratch.Reset();
        ASSERT_EQ(root->DestroyElement("scratch"), S_OK);
    };
    // The returned root is released at once; if it were held, its exclusive mode would block
    // editOnce.
    CreateStorageFile(file);
    editOnce(0);
    const qint64 sizeAfterFirst = QFileInfo(file).size();
    for (int round = 1; round < 8; ++round)
        editOnce(round);
    // big needs 391 sectors of 512 bytes in round 0 and 392 in round 7, so one sector of growth is
    // genuine. The allowance of two leaves no room for a sector lost in every round.
    EXPECT_LE(QFileInfo(file).size(), sizeAfterFirst + 2 * 512);
    TIntf<IStorage> root = OpenStorageFile(file);
    EXPECT_EQ(ReadStream(*root, "big"), Pattern(200700, 7));
    EXPECT_EQ(ReadStream(*root, "small"), Pattern(2993, 7));
}

TEST_F(CompoundFile, KeepsClassIdsStateBitsAndStorageTimes)
{
    const QString file = PathOf("meta.cfb");
    const CLSID clsid = Guid("{0F0E0D0C-0B0A-0908-0706-050403020100}");
    const FILETIME created = FILETIME::FromValue(130000000000000000ULL);
    // FILETIME counts units of 100 ns, so this is 1.2345678 seconds after created, and rounding to
    // coarser times would show.
    const FILETIME modified = FILETIME::FromValue(130000000012345678ULL);
    {
        TIntf<IStorage> root = CreateStorageFile(file);
        TIntf<IStorage> sub = SubStorage(*root, "sub", true);
        ASSERT_EQ(sub->SetClass(clsid), S_OK);
        ASSERT_EQ(sub->SetStateBits(0xF0F0, 0xFFFF), S_OK);
        // Only bits in the mask change: 0xF0F0 has its low byte replaced by 0x0F, giving 0xF00F,
        // while the high byte stays.
        ASSERT_EQ(sub->SetStateBits(0x000F, 0x00FF), S_OK);
        sub.Reset();
        ASSERT_EQ(root->SetElementTimes("sub", &created, nullptr, &modified), S_OK);
    }
    TIntf<IStorage> root = OpenStorageFile(file);
    const std::vector<STATSTG> elements = Elements(*root);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].clsid, clsid);
    EXPECT_EQ(elements[0].grfStateBits, 0xF00Fu);
    EXPECT_EQ(elements[0].ctime, created);
    EXPECT_EQ(elements[0].mtime, modified);
}

TEST_F(CompoundFile, RootModificationTimeMovesExactlyWhenTheFileChanges)
{
    const QString file = PathOf("stamp.cfb");
    TIntf<IStorage> root = CreateStorageFile(file);
    STATSTG before;
    STATSTG after;
    // Settles the changes due to creation first, so that a later move of the time can only stem
    // from WriteStream.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(root->Stat(before, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(before.pwcsName, file);
    EXPECT_EQ(before.type, STGTY_STORAGE);
    // The reported mode holds access and sharing; STGM_CREATE, with which the root was made, is
    // not part of it.
    EXPECT_EQ(before.grfMode, readWrite);
    ASSERT_EQ(root->Stat(after, STATFLAG_NONAME), S_OK);
    EXPECT_TRUE(after.pwcsName.isEmpty());
    // No change lies between the two Stat calls, so the times must be equal; after the write,
    // EXPECT_GT demands a strictly later one.
    EXPECT_EQ(after.mtime, before.mtime);
    WriteStream(*root, "s", "x");
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(root->Stat(after, STATFLAG_NONAME), S_OK);
    EXPECT_GT(after.mtime.Value(), before.mtime.Value());
}

TEST_F(CompoundFile, WorksOnAMemoryMedium)
{
    TIntf<ILockBytes> memory;
    ASSERT_EQ(CreateILockBytesOnMemory(memory), S_OK);
    EXPECT_EQ(StgIsStorageILockBytes(memory.Get()), S_FALSE);
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(memory.Get(), createNew, root), S_OK);
        TIntf<IStorage> sub = SubStorage(*root, "作業", true);
        WriteStream(*sub, "data", Pattern(12345, 2));
    }
    // The bytes outlive the root because memory still holds the medium.
    EXPECT_EQ(StgIsStorageILockBytes(memory.Get()), S_OK);
    TIntf<IStorage> root;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(memory.Get(), readWrite, root), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(StgOpenStorageOnILockBytes(memory.Get(), readOnly, root), S_OK);
    TIntf<IStorage> sub;
    ASSERT_EQ(root->OpenStorage("作業", readOnly, sub), S_OK);
    EXPECT_EQ(ReadStream(*sub, "data"), Pattern(12345, 2));
}

TEST(OleError, OleCheckRaisesTheCodeWithAJapaneseMessage)
{
    // S_FALSE is a success code, so OleCheck hands it back instead of throwing.
    EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
    try {
        OleCheck(STG_E_FILENOTFOUND);
        FAIL() << "no exception";
    } catch (const EOleError& e) {
        const auto* sysError = dynamic_cast<const EOleSysError*>(&e);
        ASSERT_NE(sysError, nullptr);
        EXPECT_EQ(sysError->ErrorCode(), STG_E_FILENOTFOUND);
        EXPECT_EQ(e.ClassName(), "EOleSysError");
        EXPECT_EQ(e.Message(), "指定されたファイルが見つかりません。 (エラー コード: 80030002)");
    }
    // A code without a text of its own gets a general message, still followed by the code in hex.
    // A text given by the caller, as in the next check, is used unchanged.
    EXPECT_EQ(EOleSysError(static_cast<HRESULT>(0x80041234u)).Message(),
              "OLE エラーが発生しました。 (エラー コード: 80041234)");
    EXPECT_EQ(EOleSysError("独自", E_FAIL).Message(), "独自");
}

} // namespace
