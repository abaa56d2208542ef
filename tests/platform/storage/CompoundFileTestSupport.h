/*
 * Gives the tests two ways to look at a compound file. The free functions work through the storage
 * interfaces, record failures with Google Test and hand back open objects, contents or element
 * lists. The two structs go below the interfaces: TMemoryFile keeps a medium's bytes within reach,
 * and TRawFile reads and alters such bytes by following the format's own tables, from the header
 * to the FAT and along sector chains to the directory entries.
 */
#pragma once
// Helpers of the compound-file tests: modes, patterned contents, and whole-stream
// reading and writing through the storage interfaces.

#include "platform/storage/CompoundFile.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace cfbtest {

using namespace vcl;

inline constexpr uint32_t readWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t readOnly = STGM_READ | STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t createNew = STGM_CREATE | readWrite;

// Size bytes that differ with Seed and position.
inline QByteArray Pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 2166136261u ^ uint32_t(seed);
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 16777619u + 0x9E3779B9u;
        // Takes the top byte, as the low bits of such a multiply-and-add sequence repeat after few
        // steps. A shorter pattern equals the beginning of a longer one with the same seed.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

inline TIntf<IStorage> CreateStorageFile(const QString& fileName)
{
    TIntf<IStorage> root;
    EXPECT_EQ(StgCreateDocfile(fileName, createNew, root), S_OK);
    return root;
}

inline TIntf<IStorage> OpenStorageFile(const QString& fileName, uint32_t mode = readOnly)
{
    TIntf<IStorage> root;
    EXPECT_EQ(StgOpenStorage(fileName, mode, root), S_OK);
    return root;
}

inline TIntf<IStorage> SubStorage(IStorage& parent, const QString& name, bool create)
{
    TIntf<IStorage> storage;
    const HRESULT result =
        create ? parent.CreateStorage(name, createNew, storage) : parent.OpenStorage(name, readWrite, storage);
    EXPECT_EQ(result, S_OK) << name.toStdString();
    return storage;
}

// Replaces a stream of that name, as createNew includes STGM_CREATE. A failed ASSERT leaves only
// this function, and the calling test goes on.
inline void WriteStream(IStorage& storage, const QString& name, const QByteArray& contents)
{
    TIntf<IStream> stream;
    ASSERT_EQ(storage.CreateStream(name, createNew, stream), S_OK) << name.toStdString();
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(contents.constData(), uint32_t(contents.size()), &written), S_OK);
    ASSERT_EQ(written, uint32_t(contents.size()));
}

// Rewinds before reading, so the caller's position does not matter; afterwards it is at the end.
// EXPECT is used since ASSERT cannot stand in a function that returns a value.
inline QByteArray ReadAll(IStream& stream)
{
    STATSTG stat;
    EXPECT_EQ(stream.Stat(stat, STATFLAG_NONAME), S_OK);
    QByteArray contents(qsizetype(stat.cbSize), '\0');
    uint32_t read = 0;
    EXPECT_EQ(stream.Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream.Read(contents.data(), uint32_t(contents.size()), &read), S_OK);
    EXPECT_EQ(read, uint32_t(contents.size()));
    return contents;
}

inline QByteArray ReadStream(IStorage& storage, const QString& name)
{
    TIntf<IStream> stream;
    EXPECT_EQ(storage.OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream), S_OK) << name.toStdString();
    return stream ? ReadAll(*stream) : QByteArray();
}

// The storage's elements in enumeration order.
inline std::vector<STATSTG> Elements(IStorage& storage)
{
    std::vector<STATSTG> elements;
    TIntf<IEnumSTATSTG> enumerator;
    EXPECT_EQ(storage.EnumElements(enumerator), S_OK);
    if (!enumerator)
        return elements;
    STATSTG stat;
    while (enumerator->Next(1, &stat, nullptr) == S_OK)
        elements.push_back(stat);
    return elements;
}

inline QStringList ElementNames(IStorage& storage)
{
    QStringList names;
    for (const STATSTG& stat : Elements(storage))
        names << stat.pwcsName;
    return names;
}

} // namespace cfbtest

#include "platform/storage/CompoundFileNames.h"
#include "platform/storage/internal/CompoundFileLockBytes.h"

namespace cfbtest {

// A memory medium that the test can look into.
struct TMemoryFile {
    TMemoryFile() : Medium(new TMemoryLockBytes()), Memory(static_cast<TMemoryLockBytes*>(Medium.Get())) {}
    explicit TMemoryFile(const QByteArray& bytes) : TMemoryFile()
    {
        Medium->WriteAt(0, bytes.constData(), uint32_t(bytes.size()), nullptr);
    }
    const QByteArray& Bytes() const { return Memory->Data(); }

    // Must stay ahead of Memory, which is initialized from it: members are set up in order of
    // declaration. Medium holds the reference that keeps the object alive, and Memory is a typed
    // view of the same object.
    TIntf<ILockBytes> Medium;
    TMemoryLockBytes* Memory;
};

// Field access to the bytes of a small compound file (one whose FAT the header lists
// whole), to look at and damage what the writer made.
struct TRawFile {
    QByteArray Bytes;

    uint16_t U16(qsizetype at) const { return uint16_t(uint8_t(Bytes[at]) | uint8_t(Bytes[at + 1]) << 8); }
    uint32_t U32(qsizetype at) const { return U16(at) | uint32_t(U16(at + 2)) << 16; }
    void SetU32(qsizetype at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Bytes[at + i] = char(value >> (8 * i));
    }
    uint32_t SectorSize() const { return 1u << U16(30); }
    // The header takes up the space before sector 0, hence the added one: with 512-byte sectors,
    // sector 0 starts at 512.
    qsizetype SectorOffset(uint32_t sector) const { return qsizetype(sector + 1) * SectorSize(); }
    // Where FAT sector Index lies: in the header's list, then in the DIFAT sectors.
    uint32_t FatSector(uint32_t index) const
    {
        if (index < 109)
            return U32(76 + 4 * index);
        const uint32_t perDifat = SectorSize() / 4 - 1;
        uint32_t difat = U32(68);
        // The last word of each DIFAT sector names the next one, leaving 127 entries in 512 bytes.
        // Index 236 becomes 127 after the header's 109, so one link is followed and entry 0 of the
        // second DIFAT sector is read.
        for (index -= 109; index >= perDifat; index -= perDifat)
            difat = U32(SectorOffset(difat) + 4 * perDifat);
        return U32(SectorOffset(difat) + 4 * index);
    }
    qsizetype FatOffset(uint32_t sector) const
    {
        const uint32_t perSector = SectorSize() / 4;
        return SectorOffset(FatSector(sector / perSector)) + 4 * (sector % perSector);
    }
    uint32_t Fat(uint32_t sector) const { return U32(FatOffset(sector)); }
    std::vector<uint32_t> Chain(uint32_t start) const
    {
        std::vector<uint32_t> chain;
        // Numbers from 0xFFFFFFFA up are markers such as end of chain. The limit of 100000 ends
        // the walk when damage has made the chain loop.
        for (uint32_t s = start; s < 0xFFFFFFFA && chain.size() < 100000; s = Fat(s))
            chain.push_back(s);
        return chain;
    }
    uint32_t EntryCount() const { return uint32_t(Chain(U32(48)).size() * SectorSize() / 128); }
    qsizetype EntryOffset(uint32_t id) const
    {
        const uint32_t perSector = SectorSize() / 128;
        // With 512-byte sectors, entry 5 is in the second sector of the directory chain, 128 bytes
        // in. An id beyond the chain makes at() throw.
        return SectorOffset(Chain(U32(48)).at(id / perSector)) + 128 * (id % perSector);
    }
    QString EntryName(uint32_t id) const
    {
        const qsizetype at = EntryOffset(id);
        QString name;
        // Offset 64 holds the name's length in bytes with its terminator: top has 8, so 8 / 2
        // gives 4 and the loop takes 3 characters.
        for (int i = 0; i + 1 < U16(at + 64) / 2; ++i)
            name += QChar(U16(at + 2 * i));
        return name;
    }
    uint32_t FindEntry(const QString& name) const
    {
        // Scans the slots by id, skipping unused ones of type 0, instead of following the sibling
        // links, so damaged links do not hinder it. The comparison is case-sensitive and the
        // lowest id wins.
        for (uint32_t id = 0; id < EntryCount(); ++id) {
            if (Bytes[EntryOffset(id) + 66] != 0 && EntryName(id) == name)
                return id;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return 0;
    }
    // Field offsets within an entry.
    static constexpr int typeField = 66, colorField = 67, leftField = 68, rightField = 72, childField = 76,
                         startField = 116, sizeField = 120;
    uint32_t Field(uint32_t id, int field) const { return U32(EntryOffset(id) + field); }
    void SetField(uint32_t id, int field, uint32_t value) { SetU32(EntryOffset(id) + field, value); }
};

} // namespace cfbtest
