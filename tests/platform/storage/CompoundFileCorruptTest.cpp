// Damaged and hostile compound files: each is refused with the storage error, and
// none crashes, hangs or makes the reader allocate without bound.

#include "CompoundFileTestSupport.h"

#include <QRandomGenerator>

#include <functional>

using namespace cfbtest;

namespace {

// Root: storage "sub" with the mini stream "inner", the mini stream "mini" and the
// regular stream "regular".
QByteArray SmallValidFile()
{
    // The three sizes place the streams differently. With 64-byte mini sectors and a cutoff of
    // 4096 bytes, "inner" takes 4 mini sectors, "mini" takes 2, and "regular" takes 10 sectors of
    // 512 bytes. Several damages rely on this placement.
    TMemoryFile file;
    TIntf<IStorage> root;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(file.Medium.Get(), createNew, root), S_OK);
    TIntf<IStorage> sub = SubStorage(*root, "sub", true);
    WriteStream(*sub, "inner", Pattern(200, 1));
    sub.Reset();
    WriteStream(*root, "mini", Pattern(100, 2));
    WriteStream(*root, "regular", Pattern(5000, 3));
    // Both storages are released before the bytes are taken, so the image holds all that was
    // written, with nothing left open on it.
    root.Reset();
    return file.Bytes();
}

// Each call opens a memory file of its own, so an attempt in readWrite mode cannot change the
// bytes the next attempt starts from. Callers look only at the result and at whether Root is set.
HRESULT OpenBytes(const QByteArray& bytes, uint32_t mode, TIntf<IStorage>& root)
{
    TMemoryFile file(bytes);
    return StgOpenStorageOnILockBytes(file.Medium.Get(), mode, root);
}

// Apply changes a raw copy of the valid file in place, and Expected is the result both open modes
// must give. Name appears only in failure messages.
struct TDamage {
    const char* Name;
    std::function<void(TRawFile&)> Apply;
    HRESULT Expected;
};

// Plain numbers are byte offsets in the header, such as 44 for the FAT sector count, 48 for the
// first directory sector and 60 for the first mini FAT sector. Entries in the directory are found
// by name, so these rows do not depend on the order in which the writer placed them.
const TDamage damages[] = {
    {"signature", [](TRawFile& f) { f.Bytes[0] = 'X'; }, STG_E_FILEALREADYEXISTS},
    {"short file", [](TRawFile& f) { f.Bytes.truncate(300); }, STG_E_INVALIDHEADER},
    {"major version", [](TRawFile& f) { f.Bytes[26] = 5; }, STG_E_INVALIDHEADER},
    {"sector shift", [](TRawFile& f) { f.Bytes[30] = 12; }, STG_E_INVALIDHEADER},
    {"byte order", [](TRawFile& f) { f.Bytes[28] = 0; }, STG_E_INVALIDHEADER},
    {"mini sector shift", [](TRawFile& f) { f.Bytes[32] = 7; }, STG_E_INVALIDHEADER},
    {"cutoff", [](TRawFile& f) { f.SetU32(56, 512); }, STG_E_INVALIDHEADER},
    {"FAT sector count", [](TRawFile& f) { f.SetU32(44, 0xFFFFFFFF); }, STG_E_DOCFILECORRUPT},
    {"FAT sector outside", [](TRawFile& f) { f.SetU32(76, 5000); }, STG_E_DOCFILECORRUPT},
    {"DIFAT chain outside",
     [](TRawFile& f) {
         // The header itself lists 109 FAT sectors, so a count of 110 forces the reader to follow
         // the DIFAT chain, whose first sector is given here as 90000.
         f.SetU32(44, 110);
         f.SetU32(68, 90000);
         f.SetU32(72, 1);
     },
     STG_E_DOCFILECORRUPT},
    {"DIFAT chain loops",
     [](TRawFile& f) {
         // Claims more FAT sectors than the file has room for behind one DIFAT sector
         // that points to itself.
         f.SetU32(44, 112);
         f.SetU32(68, 1);
         f.SetU32(72, 1);
         // The last four bytes of a 512-byte DIFAT sector, at offset 508, link to the next one.
         // Sector 1 now names itself.
         f.SetU32(f.SectorOffset(1) + 508, 1);
     },
     STG_E_DOCFILECORRUPT},
    {"directory outside", [](TRawFile& f) { f.SetU32(48, 70000); }, STG_E_DOCFILECORRUPT},
    {"directory chain loops", [](TRawFile& f) { f.SetU32(f.FatOffset(f.U32(48)), f.U32(48)); }, STG_E_DOCFILECORRUPT},
    {"directory chain hits a free sector", [](TRawFile& f) { f.SetU32(f.FatOffset(f.U32(48)), 0xFFFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"stream outside",
     [](TRawFile& f) { f.SetField(f.FindEntry("regular"), TRawFile::startField, 60000); }, STG_E_DOCFILECORRUPT},
    {"stream chain loops",
     [](TRawFile& f) {
         // The second sector of the chain is linked back to the first, giving start, next, start
         // and so on. The stream needs 10 sectors, so a second one exists.
         const uint32_t start = f.Field(f.FindEntry("regular"), TRawFile::startField);
         f.SetU32(f.FatOffset(f.Fat(start)), start);
     },
     STG_E_DOCFILECORRUPT},
    {"stream larger than its chain",
     [](TRawFile& f) { f.SetField(f.FindEntry("regular"), TRawFile::sizeField, 1 << 20); }, STG_E_DOCFILECORRUPT},
    {"stream size beyond the file",
     [](TRawFile& f) { f.SetField(f.FindEntry("regular"), TRawFile::sizeField, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
    {"streams share sectors",
     [](TRawFile& f) {
         // The header field at 48 is the first directory sector, so the stream claims sectors the
         // directory already owns.
         f.SetField(f.FindEntry("regular"), TRawFile::startField, f.U32(48));
     },
     STG_E_DOCFILECORRUPT},
    {"mini stream larger than its container",
     [](TRawFile& f) { f.SetField(0, TRawFile::sizeField, 64 * 1024); }, STG_E_DOCFILECORRUPT},
    {"mini chain loops",
     [](TRawFile& f) {
         // The entry of the first mini sector is made to point to itself. The valid file uses only
         // 6 mini sectors, so the entry lies in the first mini FAT sector, which holds 128.
         const uint32_t start = f.Field(f.FindEntry("mini"), TRawFile::startField);
         f.SetU32(f.SectorOffset(f.U32(60)) + 4 * start, start);
     },
     STG_E_DOCFILECORRUPT},
    {"mini sector beyond the mini stream",
     [](TRawFile& f) { f.SetField(f.FindEntry("mini"), TRawFile::startField, 100); }, STG_E_DOCFILECORRUPT},
    {"mini streams share sectors",
     [](TRawFile& f) {
         f.SetField(f.FindEntry("mini"), TRawFile::startField, f.Field(f.FindEntry("inner"), TRawFile::startField));
     },
     STG_E_DOCFILECORRUPT},
    {"tree loops",
     [](TRawFile& f) {
         const uint32_t top = f.Field(0, TRawFile::childField);
         f.SetField(top, TRawFile::leftField, top);
     },
     STG_E_DOCFILECORRUPT},
    {"storage is its own child",
     [](TRawFile& f) {
         // The child of "sub" is "inner", and its right link now leads back to "sub". A walk over
         // the children of "sub" would therefore meet "sub" itself, and descending into it would
         // never end.
         const uint32_t sub = f.FindEntry("sub");
         f.SetField(f.Field(sub, TRawFile::childField), TRawFile::rightField, sub);
     },
     STG_E_DOCFILECORRUPT},
    {"link outside the directory", [](TRawFile& f) { f.SetField(0, TRawFile::childField, 5000); },
     STG_E_DOCFILECORRUPT},
    {"link to a free entry", [](TRawFile& f) { f.SetField(f.FindEntry("sub"), TRawFile::childField, 7); },
     STG_E_DOCFILECORRUPT},
    {"unknown entry type", [](TRawFile& f) { f.Bytes[f.EntryOffset(f.FindEntry("mini")) + 66] = 7; },
     STG_E_DOCFILECORRUPT},
    {"first entry no root", [](TRawFile& f) { f.Bytes[f.EntryOffset(0) + 66] = 1; }, STG_E_DOCFILECORRUPT},
    {"name length", [](TRawFile& f) { f.Bytes[f.EntryOffset(f.FindEntry("mini")) + 64] = char(200); },
     STG_E_DOCFILECORRUPT},
    {"two elements of one name",
     [](TRawFile& f) {
         // "regular" becomes "MINI" beside "mini".
         const qsizetype at = f.EntryOffset(f.FindEntry("regular"));
         // The name is UTF-16 in little-endian order with its terminator, 10 bytes in all. The
         // tail of "regular" stays behind it, so the length at offset 64 must be set to 10 as
         // well.
         const char name[] = {'M', 0, 'I', 0, 'N', 0, 'I', 0, 0, 0};
         f.Bytes.replace(at, sizeof(name), QByteArray(name, sizeof(name)));
         f.Bytes[at + 64] = sizeof(name);
     },
     STG_E_DOCFILECORRUPT},
};

TEST(CompoundFileCorrupt, RefusesEachDamageWithTheStorageError)
{
    const QByteArray valid = SmallValidFile();
    TIntf<IStorage> root;
    // The undamaged file has to open first. Otherwise a refusal below could come from the file
    // itself and not from the damage.
    ASSERT_EQ(OpenBytes(valid, readOnly, root), S_OK);
    root.Reset();
    for (const TDamage& damage : damages) {
        // Each damage starts from a new copy, so the rows do not add up.
        TRawFile raw{valid};
        damage.Apply(raw);
        for (const uint32_t mode : {readOnly, readWrite}) {
            EXPECT_EQ(OpenBytes(raw.Bytes, mode, root), damage.Expected) << damage.Name;
            // A refused open must also leave Root empty, which lets the same variable serve the
            // next attempt.
            EXPECT_FALSE(root) << damage.Name;
        }
    }
}

TEST(CompoundFileCorrupt, SectorsATableClaimsBeyondTheEndDoNotMakeTheFileGrow)
{
    TRawFile raw{SmallValidFile()};
    const qsizetype size = raw.Bytes.size();
    // The file must end before sector 120 for the claim below to lie beyond its end. Entry 120
    // still fits in the first FAT sector, which has 128 entries.
    ASSERT_LT(size, 100 * 512);
    // 0xFFFFFFFE marks sector 120 as the end of a chain, so the table calls it used although the
    // file does not reach that far.
    raw.SetU32(raw.FatOffset(120), 0xFFFFFFFE);
    TMemoryFile file(raw.Bytes);
    {
        TIntf<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(file.Medium.Get(), readWrite, root), S_OK);
        WriteStream(*root, "added", "x");
    }
    // One byte of new data may cost one sector at most. A writer that appended after the highest
    // sector claimed as used would leave a file of more than 62464 bytes, which is 122 * 512.
    EXPECT_LE(file.Bytes().size(), size + 512);
}

// Opens, reads and changes whatever a damaged file lets through.
void Exercise(IStorage& storage, int depth)
{
    for (const STATSTG& element : Elements(storage)) {
        if (element.type == STGTY_STREAM) {
            TIntf<IStream> stream;
            if (storage.OpenStream(element.pwcsName, readWrite, stream) == S_OK) {
                // The size comes from the damaged directory, so the buffer is capped at 1 MiB
                // whatever the entry claims.
                QByteArray buffer(qsizetype(std::min<uint64_t>(element.cbSize, 1 << 20)), '\0');
                uint32_t read = 0;
                EXPECT_EQ(stream->Read(buffer.data(), uint32_t(buffer.size()), &read), S_OK);
                stream->Write("more", 4, nullptr);
                // The new size is at least 4100, above the mini stream cutoff. A stream of 100
                // bytes goes to 4150 and has to leave the mini stream, one of 5000 grows to 6600,
                // and one above 8200 shrinks. The results of Write and SetSize are not checked.
                stream->SetSize(element.cbSize / 2 + 4100);
            }
        } else if (depth < 8) {
            // The depth limit ends the recursion even if damage makes storages nest without end.
            TIntf<IStorage> sub;
            if (storage.OpenStorage(element.pwcsName, readWrite, sub) == S_OK)
                Exercise(*sub, depth + 1);
        }
    }
    WriteStream(storage, "added", Pattern(5000, depth));
}

TEST(CompoundFileCorrupt, RandomDamageIsRefusedOrReadSafely)
{
    const QByteArray valid = SmallValidFile();
    // The fixed seed repeats the same 400 rounds on every run, so a failing round can be
    // reproduced.
    QRandomGenerator random(20261219);
    const HRESULT allowed[] = {S_OK, STG_E_FILEALREADYEXISTS, STG_E_INVALIDHEADER, STG_E_DOCFILECORRUPT};
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = valid;
        // A round replaces 1 to 8 bytes. About three in four fall in the first 2048 bytes, which
        // are the header and sectors 0 to 2. A new byte may equal the old one, so S_OK is among
        // the allowed results.
        const int flips = 1 + random.bounded(8);
        for (int i = 0; i < flips; ++i) {
            // Most damage goes to the header, the tables and the directory.
            const qsizetype at = random.bounded(4) == 0 ? random.bounded(bytes.size()) : random.bounded(2048);
            bytes[at] = char(random.bounded(256));
        }
        TMemoryFile file(bytes);
        TIntf<IStorage> root;
        const HRESULT result = StgOpenStorageOnILockBytes(file.Medium.Get(), readWrite, root);
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), result), std::end(allowed))
            << std::hex << result;
        if (root)
            Exercise(*root, 0);
    }
}

} // namespace
