// The bytes our compound files are made of: header, red-black trees, DIFAT, and
// reading version 4 files and trees of any shape.

#include "CompoundFileTestSupport.h"

#include <functional>

using namespace cfbtest;

namespace {

// Marks an empty left, right or child link in a directory entry.
constexpr uint32_t noStream = 0xFFFFFFFF;

// Fill runs while the root is open. The inner scope then releases the root before the bytes are
// taken, so the raw view shows the finished file.
TRawFile WrittenFile(const std::function<void(IStorage&)>& fill)
{
    TMemoryFile file;
    {
        TIntf<IStorage> root;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(file.Medium.Get(), createNew, root), S_OK);
        fill(*root);
    }
    return TRawFile{file.Bytes()};
}

// Checks the tree below Node: names in order, no red node with a red child, the same
// number of black nodes on every path. Answers that number, or -1 after a failure.
int CheckTree(const TRawFile& raw, uint32_t node, QStringList& inOrder, int depth = 0)
{
    // An empty subtree adds no black nodes, so a leaf answers 1 when black and 0 when red.
    if (node == noStream)
        return 0;
    // The limit ends the walk when links form a loop. A valid tree of 100 names is at most 13
    // levels deep, so 64 is never reached by a correct one.
    if (depth > 64) {
        ADD_FAILURE() << "tree too deep";
        return -1;
    }
    // The colour byte is 1 for black and 0 for red.
    const bool black = raw.Bytes[raw.EntryOffset(node) + TRawFile::colorField] == 1;
    for (const int field : {TRawFile::leftField, TRawFile::rightField}) {
        const uint32_t child = raw.Field(node, field);
        if (!black && child != noStream && raw.Bytes[raw.EntryOffset(child) + TRawFile::colorField] == 0)
            ADD_FAILURE() << "red node " << node << " with a red child";
    }
    // Visiting left, node, right collects the names in tree order, which ExpectValidTree then
    // checks for sorting.
    const int left = CheckTree(raw, raw.Field(node, TRawFile::leftField), inOrder, depth + 1);
    inOrder << raw.EntryName(node);
    const int right = CheckTree(raw, raw.Field(node, TRawFile::rightField), inOrder, depth + 1);
    if (left != right)
        ADD_FAILURE() << "black heights " << left << " and " << right << " below " << node;
    // Only a path that is too deep gives -1, which passes up to the top. Unequal heights or two
    // reds in a row record a failure, and the walk goes on with the left count. For example, a
    // black node with two red leaves gets 0 from both sides and answers 1.
    return left < 0 || right < 0 ? -1 : left + (black ? 1 : 0);
}

// Storage is the directory index of the storage whose children are checked, with 0 for the root.
// An empty storage has no top node and passes with a count of 0.
void ExpectValidTree(const TRawFile& raw, uint32_t storage, int count)
{
    QStringList inOrder;
    const uint32_t top = raw.Field(storage, TRawFile::childField);
    if (top != noStream) {
        EXPECT_EQ(raw.Bytes[raw.EntryOffset(top) + TRawFile::colorField], 1) << "red top node";
    }
    EXPECT_GE(CheckTree(raw, top, inOrder), 0);
    EXPECT_EQ(inOrder.size(), count);
    // Each name must be strictly less than the next, so equal names fail as well as misplaced
    // ones.
    for (qsizetype i = 1; i < inOrder.size(); ++i)
        EXPECT_LT(cfb::CompareElementNames(inOrder[i - 1], inOrder[i]), 0) << inOrder[i].toStdString();
}

TEST(CompoundFileFormat, ANewFileHasAVersion3HeaderAFatSectorAndARootEntry)
{
    const TRawFile raw = WrittenFile([](IStorage&) {});
    // The three blocks are the header, the FAT sector and the directory sector.
    ASSERT_EQ(raw.Bytes.size(), 3 * 512);
    EXPECT_EQ(raw.Bytes.left(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(raw.U16(24), 0x3E);
    EXPECT_EQ(raw.U16(26), 3);
    EXPECT_EQ(raw.U16(28), 0xFFFE);
    // Sector sizes are stored as shifts: 1 << 9 is 512 bytes, and the 6 below gives mini sectors
    // of 64.
    EXPECT_EQ(raw.U16(30), 9);
    EXPECT_EQ(raw.U16(32), 6);
    EXPECT_EQ(raw.U32(40), 0u);
    EXPECT_EQ(raw.U32(44), 1u);
    EXPECT_EQ(raw.U32(56), 4096u);
    // 0xFFFFFFFE in these two fields means that there is no mini FAT and no DIFAT chain.
    EXPECT_EQ(raw.U32(60), 0xFFFFFFFEu);
    EXPECT_EQ(raw.U32(68), 0xFFFFFFFEu);
    EXPECT_EQ(raw.U32(72), 0u);
    EXPECT_EQ(raw.U32(76), 0u);
    EXPECT_EQ(raw.U32(80), 0xFFFFFFFFu);
    // The FAT describes its own sector too, with the special mark 0xFFFFFFFD. The directory is a
    // chain of one sector, so its entry is the end mark.
    EXPECT_EQ(raw.Fat(0), 0xFFFFFFFDu);
    EXPECT_EQ(raw.Fat(raw.U32(48)), 0xFFFFFFFEu);
    EXPECT_EQ(raw.EntryName(0), "Root Entry");
    EXPECT_EQ(raw.Bytes[raw.EntryOffset(0) + TRawFile::typeField], 5);
}

TEST(CompoundFileFormat, WritesValidRedBlackTreesForAnyNumberOfChildren)
{
    // The counts cover the small trees one by one and the step around 15, where four full levels
    // are complete.
    for (const int count : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 40, 100}) {
        SCOPED_TRACE(count);
        const TRawFile raw = WrittenFile([count](IStorage& root) {
            // 7919 and 1000 have no common factor, so the numbers differ for all i below 100. They
            // arrive unsorted and with different lengths: e0, e919, e838, e757.
            for (int i = 0; i < count; ++i)
                WriteStream(root, QString("e%1").arg((i * 7919) % 1000), "x");
        });
        ExpectValidTree(raw, 0, count);
    }
    const TRawFile afterRemovals = WrittenFile([](IStorage& root) {
        for (int i = 0; i < 30; ++i)
            WriteStream(root, QString("n%1").arg(i), "x");
        // This removes n0, n3 and so on up to n27, which is 10 of the 30 and leaves 20.
        for (int i = 0; i < 30; i += 3)
            root.DestroyElement(QString("n%1").arg(i));
    });
    ExpectValidTree(afterRemovals, 0, 20);
}

TEST(CompoundFileFormat, UsesTheDifatBeyond109FatSectorsAndMarksTheTablesSectors)
{
    // 7600000 bytes fill 14844 sectors of 512 bytes. At 128 entries to a FAT sector these need 116
    // FAT sectors, more than the 109 the header can list.
    const QByteArray big = Pattern(7600000, 11);
    TMemoryFile file;
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(file.Medium.Get(), createNew, root), S_OK);
        WriteStream(*root, "big", big);
    }
    const TRawFile raw{file.Bytes()};
    const uint32_t fatSectors = raw.U32(44);
    EXPECT_GT(fatSectors, 109u);
    // One DIFAT sector lists up to 127 further FAT sectors, so a single one is enough here.
    ASSERT_EQ(raw.U32(72), 1u);
    const uint32_t difat = raw.U32(68);
    // The DIFAT sector lists the FAT sectors beyond the header's 109, then ends the chain.
    const qsizetype difatAt = raw.SectorOffset(difat);
    // The DIFAT sector starts with the FAT sector of index 109, so the last one, of index
    // fatSectors - 1, is at position fatSectors - 110. With 117 FAT sectors that is position 7.
    const uint32_t lastFat = raw.U32(difatAt + 4 * (fatSectors - 110));
    EXPECT_EQ(raw.U32(difatAt + 508), 0xFFFFFFFEu);
    EXPECT_EQ(raw.Fat(lastFat), 0xFFFFFFFDu);
    EXPECT_EQ(raw.Fat(difat), 0xFFFFFFFCu);
    EXPECT_EQ(raw.Chain(raw.Field(raw.FindEntry("big"), TRawFile::startField)).size(), (big.size() + 511) / 512);
    TIntf<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readOnly, root), S_OK);
    EXPECT_EQ(ReadStream(*root, "big"), big);
}

// A version 4 file built by hand: 4096-byte sectors; FAT, directory, mini FAT, mini
// stream, then the two sectors of a regular stream.
QByteArray Version4File()
{
    constexpr uint32_t sector = 4096;
    // The header takes a whole block of 4096 bytes, so sector n starts at (n + 1) * 4096. The
    // directory in sector 1, for example, is at 2 * sector.
    TRawFile raw{QByteArray(7 * sector, '\0')};
    raw.Bytes.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    raw.Bytes[24] = 0x3E;
    raw.Bytes[26] = 4;
    raw.Bytes[28] = char(0xFE);
    raw.Bytes[29] = char(0xFF);
    raw.Bytes[30] = 12;
    raw.Bytes[32] = 6;
    // Version 4 counts its directory sectors here, while the version 3 header checked above holds
    // 0.
    raw.SetU32(40, 1);
    raw.SetU32(44, 1);
    raw.SetU32(48, 1);
    raw.SetU32(56, 4096);
    raw.SetU32(60, 2);
    raw.SetU32(64, 1);
    raw.SetU32(68, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        raw.SetU32(76 + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // Sectors 0 to 3 are the FAT itself, the directory, the mini FAT and the mini stream, each one
    // sector long. Sector 4 leads to 5, which ends the chain of "large".
    const uint32_t fat[] = {0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 5, 0xFFFFFFFE};
    for (uint32_t i = 0; i < sector / 4; ++i)
        raw.SetU32(sector + 4 * i, i < 6 ? fat[i] : 0xFFFFFFFF);
    // "small" has 100 bytes and so uses mini sectors 0 and 1. The first links to the second, and
    // the second ends the chain.
    for (uint32_t i = 0; i < sector / 4; ++i)
        raw.SetU32(3 * sector + 4 * i, i == 0 ? 1 : i == 1 ? 0xFFFFFFFE : 0xFFFFFFFF);
    // Writes one 128-byte directory entry. The name length counts bytes with the terminator, so
    // "sub" gives 8. Names are not cleared first, so an entry can take a name only where the bytes
    // are still zero.
    const auto entry = [&](uint32_t id, const QString& name, uint8_t type, uint32_t left, uint32_t right,
                           uint32_t child, uint32_t start, uint32_t size) {
        const qsizetype at = 2 * sector + 128 * id;
        for (qsizetype i = 0; i < name.size(); ++i) {
            raw.Bytes[at + 2 * i] = char(name[i].unicode());
            raw.Bytes[at + 2 * i + 1] = char(name[i].unicode() >> 8);
        }
        raw.Bytes[at + 64] = char((name.size() + 1) * 2);
        raw.Bytes[at + 66] = char(type);
        raw.Bytes[at + 67] = 1;
        raw.SetU32(at + 68, left);
        raw.SetU32(at + 72, right);
        raw.SetU32(at + 76, child);
        raw.SetU32(at + 116, start);
        raw.SetU32(at + 120, size);
    };
    // All 32 entries of the directory sector are first set up as unused with empty links, since a
    // link of 0 would point to the root entry.
    for (uint32_t id = 0; id < 32; ++id)
        entry(id, QString(), 0, noStream, noStream, noStream, 0, 0);
    // For the root entry, start and size describe the mini stream: sector 3, and 128 bytes for two
    // mini sectors.
    entry(0, "Root Entry", 5, noStream, noStream, 2, 3, 128);
    entry(1, "small", 2, noStream, noStream, noStream, 0, 100);
    // "large" is the top node, with "sub" on its left and "small" on its right. Shorter names sort
    // first, so "sub" comes before "large".
    entry(2, "large", 2, 3, 1, noStream, 4, 5000);
    entry(3, "sub", 1, noStream, noStream, 4, 0, 0);
    entry(4, "inner", 2, noStream, noStream, noStream, 0xFFFFFFFE, 0);
    const QByteArray small = Pattern(100, 1);
    const QByteArray large = Pattern(5000, 2);
    raw.Bytes.replace(4 * sector, small.size(), small);
    raw.Bytes.replace(5 * sector, large.size(), large);
    return raw.Bytes;
}

TEST(CompoundFileFormat, ReadsAndWritesVersion4Files)
{
    TMemoryFile file(Version4File());
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readOnly, root), S_OK);
        EXPECT_EQ(ElementNames(*root), QStringList({"sub", "large", "small"}));
        EXPECT_EQ(ReadStream(*root, "small"), Pattern(100, 1));
        EXPECT_EQ(ReadStream(*root, "large"), Pattern(5000, 2));
        TIntf<IStorage> sub;
        ASSERT_EQ(root->OpenStorage("sub", readOnly, sub), S_OK);
        EXPECT_EQ(ElementNames(*sub), QStringList({"inner"}));
    }
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readWrite, root), S_OK);
        TIntf<IStream> stream;
        ASSERT_EQ(root->OpenStream("small", readWrite, stream), S_OK);
        // The stream grows from 100 to 6100 bytes and passes the cutoff of 4096, so it has to move
        // from the mini stream to regular sectors. The last read below checks that the first 100
        // bytes came along.
        const QByteArray more = Pattern(6000, 3);
        ASSERT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), S_OK);
        ASSERT_EQ(stream->Write(more.constData(), uint32_t(more.size()), nullptr), S_OK);
        stream.Reset();
        WriteStream(*root, "added", Pattern(300, 4));
    }
    const TRawFile raw{file.Bytes()};
    // A change must keep the version and the sector size of the file it was made in.
    EXPECT_EQ(raw.U16(26), 4);
    EXPECT_EQ(raw.Bytes.size() % 4096, 0);
    TIntf<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readOnly, root), S_OK);
    EXPECT_EQ(ReadStream(*root, "small"), Pattern(100, 1) + Pattern(6000, 3));
    EXPECT_EQ(ReadStream(*root, "added"), Pattern(300, 4));
    EXPECT_EQ(ReadStream(*root, "large"), Pattern(5000, 2));
}

TEST(CompoundFileFormat, ReadsATreeOfAnyShapeAndWritesAValidOneAfterAChange)
{
    const QStringList names{"a", "b", "c", "d", "e"};
    TRawFile raw = WrittenFile([&](IStorage& root) {
        for (const QString& name : names)
            WriteStream(root, name, name.toLatin1());
    });
    // Relink the children as one chain to the left from the greatest name.
    std::vector<uint32_t> ids;
    for (const QString& name : names)
        ids.push_back(raw.FindEntry(name));
    raw.SetField(0, TRawFile::childField, ids.back());
    // Every left link names the next smaller element, giving e, d, c, b, a from the top down. The
    // order is still correct, but the tree is not balanced, which a reader has to accept.
    for (size_t i = 0; i < ids.size(); ++i) {
        raw.SetField(ids[i], TRawFile::leftField, i == 0 ? noStream : ids[i - 1]);
        raw.SetField(ids[i], TRawFile::rightField, noStream);
    }
    TMemoryFile file(raw.Bytes);
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readWrite, root), S_OK);
        EXPECT_EQ(ElementNames(*root), names);
        EXPECT_EQ(ReadStream(*root, "c"), QByteArray("c"));
        // Adding a sixth name makes the writer store the tree again, and the result must meet the
        // red-black rules the relinked one broke.
        WriteStream(*root, "f", "f");
    }
    ExpectValidTree(TRawFile{file.Bytes()}, 0, 6);
}

} // namespace
