/*
 * Checks a picture cache kept in one structured storage file. An item pairs a picture with the
 * size and time of its source file, and the cache stores it as a stream at a key derived from the
 * source path. The tests follow an item from stamp to stream and back, then see how the size limit
 * trims and compacts the file, and finally run look-ups, stores and maintenance in parallel.
 * Several tests prepare or inspect the file directly through TFileStorage, in a block of its own,
 * so that it is closed before the next user opens it.
 */
#include "PictureFixtures.h"

#include "imaging/UImageCache.h"

#include "support/TestBitmaps.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Limits are given in megabytes of this size, while GetFileSize and the trimming excess count
// bytes.
constexpr int64_t Megabyte = 1048576;

QByteArray FileBytes(const QString& name)
{
    // A file that cannot be opened gives the same empty result as an empty file.
    QFile file(vcl::ToNativePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    // WriteOnly truncates, so a second call replaces the contents. A failed assertion leaves just
    // this helper; the calling test runs on.
    QFile file(vcl::ToNativePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void SetModificationTime(const QString& name, timespec time)
{
    // The first entry is the access time, which is left alone, and the second the modification
    // time. The nanosecond field is needed because the tests tell apart times 100 ns from each
    // other.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(vcl::ToNativePath(name)).constData(), times, 0), 0);
}

void WriteStream(TDocStorage& node, const QString& name, const QByteArray& bytes)
{
    // The name may be a path through sub-storages, such as aa\xx\1.
    TDocStream stream(node, name, vcl::fmCreate);
    stream.WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}

// A stream of Size bytes, raw: the trimming and the limit look at sizes only.
void WriteStream(TDocStorage& node, const QString& name, qsizetype size)
{
    WriteStream(node, name, QByteArray(size, 'x'));
}

// Which of the paths name streams of the file.
QStringList ExistingStreams(const QString& fileName, const QStringList& paths)
{
    // The exclusive share mode means that a cache on the same file must be closed before this is
    // called.
    TFileStorage root(fileName, vcl::fmOpenRead | vcl::fmShareExclusive);
    QStringList found;
    for (const QString& path : paths)
        if (root.StreamExists(path))
            found << path;
    return found;
}

class ImageCacheTest : public ::testing::Test {
protected:
    // Gives the path in the form the cache code takes; the helpers turn it back with ToNativePath
    // before they hand it to Qt or the system.
    QString FileName(const QString& name) const { return vcl::FromNativePath(Folder.filePath(name)); }

    // An item holding a one-colour 24-bit bitmap.
    static void Paint(TImageCacheItem& item, int width, int height, vcl::TColor color)
    {
        item.Picture()->SetGraphic(Filled(width, height, color).get());
    }

    TSafeRegistrations Registrations;
    // Must stay above CacheFile: members are initialised in declaration order, and the initialiser
    // of CacheFile reads this folder through FileName. The directory and its files are removed
    // with the fixture, so tests share no cache file.
    QTemporaryDir Folder;
    const QString CacheFile = FileName(QStringLiteral("ImageCache.ic"));
};

} // namespace

TEST_F(ImageCacheTest, AnEntryIsVersionSizeTimeLowHalfFirstThenThePictureStream)
{
    TImageCacheItem item(nullptr);
    item.SetSize(0x11223344);
    item.SetTime(0x0102030405060708);
    item.Picture()->SetGraphic(PictureJpeg<TSafetyJPEGImage>().get());
    vcl::TMemoryStream stream;
    item.SaveToStream(stream);

    vcl::TMemoryStream picture;
    item.Picture()->SaveToStream(picture);
    // Four bytes of version 0, four of size and eight of time, each low byte first: 0x11223344 is
    // stored as 44 33 22 11. The length 16 is passed explicitly because the literal contains zero
    // bytes, at which a plain conversion would stop.
    const QByteArray header("\x00\x00\x00\x00\x44\x33\x22\x11\x08\x07\x06\x05\x04\x03\x02\x01", 16);
    EXPECT_EQ(BytesOf(stream), header + BytesOf(picture));

    stream.SetPosition(0);
    TImageCacheItem read(nullptr);
    read.LoadFromStream(stream);
    EXPECT_EQ(read.Size(), 0x11223344U);
    EXPECT_EQ(read.Time(), 0x0102030405060708);
    ASSERT_NE(read.Picture()->Graphic(), nullptr);
    EXPECT_EQ(read.Picture()->Graphic()->ClassType().ClassName(), QStringLiteral("TSafetyJPEGImage"));
    EXPECT_EQ(read.Picture()->Width(), 23);
    // Reading has to use up the entry exactly, with nothing left over.
    EXPECT_EQ(stream.Position(), stream.Size());

    // no picture: the picture stream is the one zero byte
    TImageCacheItem empty(nullptr);
    vcl::TMemoryStream emptyStream;
    empty.SaveToStream(emptyStream);
    // Sixteen zero bytes of header and one for the missing picture make 17.
    EXPECT_EQ(BytesOf(emptyStream), QByteArray(17, '\0'));
}

TEST_F(ImageCacheTest, AnEntryOfALaterVersionReadsEmptyAndAShortOneRaises)
{
    TImageCacheItem item(nullptr);
    // The item is filled first, so that the empty values below show a reset and not just a fresh
    // item.
    item.SetSize(5);
    item.SetTime(6);
    Paint(item, 4, 4, vcl::clRed);
    vcl::TMemoryStream stream;
    // The leading 1 is a version above the 0 that SaveToStream writes. Reading stops after those
    // four bytes, which is why the position ends at 4, and the item is emptied without an
    // exception.
    Fill(stream, QByteArray("\x01\x00\x00\x00garbage that is never read", 30));
    item.LoadFromStream(stream);
    EXPECT_EQ(item.Size(), 0U);
    EXPECT_EQ(item.Time(), 0);
    EXPECT_EQ(item.Picture()->Graphic(), nullptr);
    EXPECT_EQ(stream.Position(), 4);

    vcl::TMemoryStream shortEntry;
    // Version and size take eight of the ten bytes, leaving two for a time that needs eight.
    Fill(shortEntry, QByteArray(10, '\0'));
    EXPECT_THROW(item.LoadFromStream(shortEntry), vcl::EReadError);
}

TEST_F(ImageCacheTest, TheFileTimeIsTheLastWriteTimeIn100NanosecondStepsSince1601)
{
    const QString source = FileName(QStringLiteral("dog.jpg"));
    WriteFile(source, QByteArray(1234, 'j'));
    // The epoch of 1970 lies 116444736000000000 steps after 1601, and a second has 10000000 steps.
    // In the second case 1 s gives 10000000 and 123456789 ns give 1234567, together 11234567 on
    // top of the epoch.
    const struct {
        timespec time;
        int64_t fileTime;
    } cases[] = {
        {{0, 0}, 116444736000000000},                   // 1970-01-01 00:00 UTC
        {{1, 123456789}, 116444736011234567},           // the last 89 ns are cut off
        {{981173106, 789000000}, 126256467067890000},   // 2001-02-03 04:05:06.789 UTC
    };
    for (const auto& c : cases) {
        SetModificationTime(source, c.time);
        TImageCacheItem item(nullptr);
        // Without a picture here, the null graphic expected below would prove nothing.
        Paint(item, 2, 2, vcl::clRed);
        ASSERT_TRUE(item.ReadFileStamp(source));
        EXPECT_EQ(item.Time(), c.fileTime) << c.time.tv_sec;
        EXPECT_EQ(item.Size(), 1234U);
        EXPECT_EQ(item.Picture()->Graphic(), nullptr); // the stamp is taken for a new picture
    }

    // a missing file leaves the stamp alone
    TImageCacheItem item(nullptr);
    item.SetSize(7);
    item.SetTime(8);
    Paint(item, 2, 2, vcl::clRed);
    // Size and time survive the failed call, but the picture is dropped all the same.
    EXPECT_FALSE(item.ReadFileStamp(FileName(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(item.Size(), 7U);
    EXPECT_EQ(item.Time(), 8);
    EXPECT_EQ(item.Picture()->Graphic(), nullptr);
}

TEST_F(ImageCacheTest, AnEntryIsStaleWhenTheFilesSizeOrTimeChangesOrTheFileGoes)
{
    const QString source = FileName(QStringLiteral("dog.jpg"));
    WriteFile(source, QByteArray(100, 'j'));
    SetModificationTime(source, {1000000000, 500});
    TImageCacheItem item(nullptr);
    ASSERT_TRUE(item.ReadFileStamp(source));
    // A matching stamp is not enough: an item without a picture counts as stale.
    EXPECT_FALSE(item.IsUpToDate(source)); // no picture yet
    Paint(item, 2, 2, vcl::clRed);
    EXPECT_TRUE(item.IsUpToDate(source));

    // The stamp counts in 100 ns steps, so this is the smallest difference it can show.
    SetModificationTime(source, {1000000000, 600}); // 100 ns later
    EXPECT_FALSE(item.IsUpToDate(source));
    SetModificationTime(source, {1000000000, 500});
    EXPECT_TRUE(item.IsUpToDate(source));

    // Rewriting also moves the modification time, so it is put back to make the size the only
    // difference.
    WriteFile(source, QByteArray(101, 'j'));
    SetModificationTime(source, {1000000000, 500}); // the time as before, one byte more
    EXPECT_FALSE(item.IsUpToDate(source));

    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(source)));
    EXPECT_FALSE(item.IsUpToDate(source));
}

TEST_F(ImageCacheTest, KeysAreThePathsElementsWithDrivesSpelledOut)
{
    // Leading and doubled separators vanish and slashes become backslashes, since each path
    // element names one level of storage. A colon is not allowed in such names, so C: turns into
    // C?Drive, which also keeps equal paths on different drives apart.
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"\\home\\user\\dog.jpg", "home\\user\\dog.jpg"},
        {"/home/user/dog.jpg", "home\\user\\dog.jpg"},
        {"\\home\\\\user\\dog.jpg", "home\\user\\dog.jpg"},
        {"C:\\Data\\Illust\\dog.jpg", "C?Drive\\Data\\Illust\\dog.jpg"},
        {"D:\\Data\\Illust\\dog.jpg", "D?Drive\\Data\\Illust\\dog.jpg"},
        {"dog.jpg", "dog.jpg"},
        {"\\写真\\犬.jpg", "写真\\犬.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TImageCacheStorage::PathToKey(QString::fromUtf8(c.path)), QString::fromUtf8(c.key)) << c.path;
}

TEST_F(ImageCacheTest, EntriesAreStreamsAtTheirKeysAndOutliveTheCache)
{
    // The first two paths differ in the drive alone and must not share an entry.
    const QStringList paths{"C:\\a.jpg", "D:\\a.jpg", "\\home\\user\\dog.jpg"};
    {
        TImageCacheStorage cache;
        EXPECT_EQ(cache.Limit(), INT_MAX);
        // The second argument asks for read-only access; with false a missing file is created.
        cache.Open(CacheFile, false); // created
        for (int i = 0; i < paths.size(); ++i) {
            TImageCacheItem item(nullptr);
            // Size and width both follow the index, so an entry returned for the wrong path would
            // show.
            item.SetSize(uint32_t(i));
            Paint(item, 3 + i, 2, vcl::clBlue);
            cache.WriteItem(paths[i], item);
        }
    }
    EXPECT_EQ(ExistingStreams(CacheFile, {"C?Drive\\a.jpg", "D?Drive\\a.jpg", "home\\user\\dog.jpg"}).size(), 3);

    TImageCacheStorage cache;
    cache.Open(CacheFile, false); // opened again
    for (int i = 0; i < paths.size(); ++i) {
        TImageCacheItem item(nullptr);
        cache.ReadItem(paths[i], item);
        EXPECT_EQ(item.Size(), uint32_t(i)) << paths[i].toStdString();
        EXPECT_EQ(item.Picture()->Width(), 3 + i);
    }
    // no entry: the item stays as it was
    TImageCacheItem item(nullptr);
    item.SetSize(77);
    Paint(item, 5, 5, vcl::clRed);
    cache.ReadItem(QStringLiteral("E:\\a.jpg"), item);
    EXPECT_EQ(item.Size(), 77U);
    EXPECT_EQ(item.Picture()->Width(), 5);
}

TEST_F(ImageCacheTest, ANameTheFileCannotHoldFailsToWriteAndIsNeverFound)
{
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    TImageCacheItem item(nullptr);
    Paint(item, 2, 2, vcl::clRed);
    // Element names in a structured storage have at most 31 characters: 27 letters and the
    // extension .jpg just fit, 28 do not. The exclamation mark is a forbidden character at any
    // length.
    const QString longest = QStringLiteral("\\photos\\") + QString(27, u'a') + QStringLiteral(".jpg"); // 31
    const QString tooLong = QStringLiteral("\\photos\\") + QString(28, u'a') + QStringLiteral(".jpg"); // 32
    const QString bang = QStringLiteral("\\photos\\wow!.jpg");
    EXPECT_NO_THROW(cache.WriteItem(longest, item));
    for (const QString& path : {tooLong, bang}) {
        try {
            cache.WriteItem(path, item);
            // Reached when the write raises nothing, which would let a bad name pass unnoticed.
            ADD_FAILURE() << path.toStdString();
        } catch (const vcl::EOleSysError& e) {
            EXPECT_EQ(e.ErrorCode(), vcl::STG_E_INVALIDNAME);
        }
        TImageCacheItem read(nullptr);
        read.SetSize(9);
        // A look-up treats the impossible name as a miss: no exception, and the item keeps its
        // size of 9. Writing the same name raises.
        EXPECT_NO_THROW(cache.ReadItem(path, read));
        EXPECT_EQ(read.Size(), 9U);
    }
    // the cache goes on working
    TImageCacheItem read(nullptr);
    cache.ReadItem(longest, read);
    EXPECT_EQ(read.Picture()->Width(), 2);
}

TEST_F(ImageCacheTest, ADamagedEntryIsDeletedWhenItFailsToRead)
{
    {
        TFileStorage root(CacheFile, vcl::fmCreate);
        // version 0, a stamp, then a bitmap whose data is cut short
        WriteStream(root, QStringLiteral("C?Drive\\bad.jpg"),
                    QByteArray(16, '\0') + QByteArray("\x07TBitmap\xff\xff\x00\x00BM", 14));
    }
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    TImageCacheItem item(nullptr);
    // The failed read raises once and removes the stream as well, so the same entry cannot fail on
    // each later look-up.
    EXPECT_ANY_THROW(cache.ReadItem(QStringLiteral("C:\\bad.jpg"), item));
    EXPECT_NO_THROW(cache.ReadItem(QStringLiteral("C:\\bad.jpg"), item)); // gone: nothing to read
}

TEST_F(ImageCacheTest, WritesGoOnWhileTheFilesWholeMegabytesAreBelowTheLimit)
{
    {
        TFileStorage root(CacheFile, vcl::fmCreate);
        // About 1992294 bytes, which is one whole megabyte and so below the limit of 2, yet near
        // enough for one bitmap to cross it.
        WriteStream(root, QStringLiteral("padding"), qsizetype(1.9 * Megabyte));
    }
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    cache.SetLimit(2);
    ASSERT_LT(cache.GetFileSize(), 2 * Megabyte);
    ASSERT_GT(cache.GetFileSize(), 1.9 * Megabyte); // nothing was trimmed
    TImageCacheItem item(nullptr);
    Paint(item, 300, 200, vcl::clRed); // about 180 KB
    // The size is checked before the write and not after it. At one whole megabyte the entry is
    // accepted, although its 300 x 200 x 3 = 180000 bytes carry the file past 2097152; the next
    // write then finds two whole megabytes and is skipped.
    cache.WriteItem(QStringLiteral("\\first.bmp"), item);
    ASSERT_GE(cache.GetFileSize(), 2 * Megabyte);
    cache.WriteItem(QStringLiteral("\\second.bmp"), item); // silently not stored

    TImageCacheItem first(nullptr), second(nullptr);
    cache.ReadItem(QStringLiteral("\\first.bmp"), first);
    cache.ReadItem(QStringLiteral("\\second.bmp"), second);
    EXPECT_EQ(first.Picture()->Width(), 300);
    EXPECT_EQ(second.Picture()->Graphic(), nullptr);
}

TEST_F(ImageCacheTest, TrimmingTakesSubStoragesFirstInEnumerationOrderUntilTheExcessIsFreed)
{
    const QStringList all{"aa\\xx\\1", "aa\\2", "bb\\3", "4", "5"}; // 100 bytes each
    // The excess is the number of bytes still to free, lowered by the size of each stream that is
    // deleted singly, and it may end below zero. With 350, storage aa frees 200 and bb 100, then
    // stream 4 takes the remaining 50 to -50 and stream 5 stays. With 50, stream 2 goes along with
    // its storage uncounted, so the excess ends at -50 and not at -150.
    const struct {
        const char* name;
        int64_t excess;
        QStringList left;
        int64_t excessLeft;
        // True does not mean that the storage is empty: with an excess of 200 or 250 the streams 4
        // and 5 are still there.
        bool deletable;
    } cases[] = {
        {"nothing to free", 0, all, 0, false},
        // stream 1 frees it all; "aa" had its one sub-storage visited, so it goes with its
        // own stream 2, which was never looked at
        {"within the first storage", 50, {"bb\\3", "4", "5"}, -50, false},
        // "bb" is visited with nothing left to free and stays
        {"the first storage exactly", 200, {"bb\\3", "4", "5"}, 0, true},
        {"into the second storage", 250, {"4", "5"}, -50, true},
        {"into the streams of the root", 350, {"5"}, -50, false},
        {"everything", 500, {}, 0, true},
        {"more than everything", 600, {}, 100, true},
    };
    for (const auto& c : cases) {
        TTemporaryStorage root;
        for (const QString& path : all)
            WriteStream(root, path, 100);
        // The call changes its argument, so it gets a copy and the table stays as it is.
        int64_t excess = c.excess;
        EXPECT_EQ(TrimCacheStorage(root, excess), c.deletable) << c.name;
        EXPECT_EQ(excess, c.excessLeft) << c.name;
        QStringList left;
        for (const QString& path : all)
            if (root.StreamExists(path))
                left << path;
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST_F(ImageCacheTest, SettingALimitBelowTheFileSizeTrimsAndCompactsTheFile)
{
    {
        TFileStorage root(CacheFile, vcl::fmCreate);
        // Four streams of 600000 bytes exceed 2097152 by a little over 300000. Deleting the first
        // stream covers that, and 2.bmp goes with its storage, which leaves 1200000 bytes, or
        // about 1.15 megabytes.
        WriteStream(root, QStringLiteral("aa\\xx\\1.bmp"), 600000);
        WriteStream(root, QStringLiteral("aa\\2.bmp"), 600000);
        WriteStream(root, QStringLiteral("bb\\3.bmp"), 600000);
        WriteStream(root, QStringLiteral("4.bmp"), 600000);
    }
    {
        TImageCacheStorage cache;
        cache.Open(CacheFile, false);
        ASSERT_GT(cache.GetFileSize(), 2 * Megabyte);
        cache.SetLimit(2);
        EXPECT_EQ(cache.Limit(), 2);
        // the first storage went whole; the file holds only what is left
        EXPECT_LT(cache.GetFileSize(), 1.3 * Megabyte);
        // No working file with a dollar sign after the cache's name may remain once the compaction
        // is done.
        EXPECT_FALSE(QFile::exists(vcl::ToNativePath(CacheFile + u'$')));
        TImageCacheItem item(nullptr);
        Paint(item, 2, 2, vcl::clRed);
        cache.WriteItem(QStringLiteral("\\cc\\5.bmp"), item); // open read/write again
    }
    EXPECT_EQ(ExistingStreams(CacheFile, {"aa\\xx\\1.bmp", "aa\\2.bmp", "bb\\3.bmp", "4.bmp", "cc\\5.bmp"}),
              (QStringList{"bb\\3.bmp", "4.bmp", "cc\\5.bmp"}));
}

TEST_F(ImageCacheTest, ALimitBelowTheFileSizeCompactsEvenWhenNothingIsLeftToDelete)
{
    {
        // A large stream with a small one after it: once the large one goes, the file
        // keeps its size, and no element is left to trim.
        TFileStorage root(CacheFile, vcl::fmCreate);
        WriteStream(root, QStringLiteral("large"), qsizetype(1.5 * Megabyte));
        WriteStream(root, QStringLiteral("small"), 5000);
        root.DeleteElement(QStringLiteral("large"));
        root.DeleteElement(QStringLiteral("small"));
    }
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    ASSERT_GT(cache.GetFileSize(), Megabyte);
    // With no stream left, trimming has nothing to free. The drop from over a megabyte to under 64
    // KB can come from the compaction alone.
    cache.SetLimit(1);
    EXPECT_LT(cache.GetFileSize(), 64 * 1024);
}

TEST_F(ImageCacheTest, ALimitOfZeroEmptiesTheCacheAndStopsAllWriting)
{
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    TImageCacheItem item(nullptr);
    Paint(item, 300, 300, vcl::clRed);
    cache.WriteItem(QStringLiteral("\\a.bmp"), item);
    // Writing needs the whole megabytes to be below the limit, and not even an almost empty file,
    // at 0, is below 0.
    cache.SetLimit(0);
    // An empty storage file still has its header and directory, so the test sets an upper bound
    // and does not expect zero.
    EXPECT_LT(cache.GetFileSize(), 64 * 1024);
    cache.WriteItem(QStringLiteral("\\b.bmp"), item);
    for (const char* path : {"\\a.bmp", "\\b.bmp"}) {
        TImageCacheItem read(nullptr);
        cache.ReadItem(QString::fromUtf8(path), read);
        EXPECT_EQ(read.Picture()->Graphic(), nullptr) << path;
    }
}

TEST_F(ImageCacheTest, AFoldersReadOnlyCacheIsKeyedByBareNamesAndNeverChanges)
{
    const QString preview = FileName(QStringLiteral("Preview.ic"));
    {
        TImageCacheStorage cache;
        cache.Open(preview, false);
        TImageCacheItem item(nullptr);
        Paint(item, 400, 400, vcl::clGreen);
        cache.WriteItem(QStringLiteral("dog.bmp"), item);
    }
    EXPECT_EQ(ExistingStreams(preview, {"dog.bmp"}), QStringList{"dog.bmp"});
    // Taken after the writing cache has closed the file, as the reference for the comparison at
    // the end.
    const QByteArray before = FileBytes(preview);

    TImageCacheStorage cache;
    cache.Open(preview, true);
    EXPECT_TRUE(cache.ReadOnly());
    TImageCacheItem item(nullptr);
    cache.ReadItem(QStringLiteral("dog.bmp"), item);
    EXPECT_EQ(item.Picture()->Width(), 400);
    // On a read-only cache the new limit is remembered, but nothing is trimmed or compacted,
    // although 0 would empty a writable one.
    cache.SetLimit(0);
    EXPECT_EQ(cache.Limit(), 0);
    // a second reader shares the file
    TImageCacheStorage other;
    // Opened while the first reader still holds the file, so read-only access must not lock others
    // out.
    EXPECT_NO_THROW(other.Open(preview, true));
    EXPECT_EQ(FileBytes(preview), before);
    EXPECT_FALSE(QFile::exists(vcl::ToNativePath(preview + u'$')));
}

TEST_F(ImageCacheTest, ClearingEmptiesTheFileInPlaceAndKeepsTheLimit)
{
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    cache.SetLimit(50);
    TImageCacheItem item(nullptr);
    Paint(item, 300, 300, vcl::clRed);
    cache.WriteItem(QStringLiteral("\\a.bmp"), item);
    cache.Clear();
    EXPECT_EQ(cache.Limit(), 50);
    EXPECT_LT(cache.GetFileSize(), 64 * 1024);
    TImageCacheItem read(nullptr);
    cache.ReadItem(QStringLiteral("\\a.bmp"), read);
    EXPECT_EQ(read.Picture()->Graphic(), nullptr);
    // The same object goes on storing after the clearing, without another Open.
    cache.WriteItem(QStringLiteral("\\b.bmp"), item);
    cache.ReadItem(QStringLiteral("\\b.bmp"), read);
    EXPECT_EQ(read.Picture()->Width(), 300);
}

TEST_F(ImageCacheTest, LookUpsAndStoresOfTwoThreadsShareTheCacheWithLimitChangesAndClearing)
{
    TImageCacheStorage cache;
    cache.Open(CacheFile, false);
    // Each worker cycles through seven paths, so 400 rounds overwrite the same entries many times.
    constexpr int rounds = 400;
    std::atomic<bool> workersDone{false};
    std::atomic<int> failures{0};
    std::atomic<int> hits{0};

    // Each worker stores pictures of its own width under its own keys and reads them back:
    // a look-up finds either nothing or the worker's own picture.
    const auto work = [&](int worker) {
        // The width tells the workers apart: 10 for the first and 11 for the second. Any other
        // width in a look-up means mixed-up or torn data.
        TImageCacheItem stored(nullptr);
        stored.Picture()->SetGraphic(Filled(10 + worker, 6, vcl::clBlue).get());
        try {
            for (int i = 0; i < rounds; ++i) {
                const QString path = QStringLiteral("\\w%1\\%2.bmp").arg(worker).arg(i % 7);
                cache.WriteItem(path, stored);
                TImageCacheItem read(nullptr);
                cache.ReadItem(path, read);
                // An empty result is no failure here, because the maintenance thread may have
                // cleared the cache between the write and the read.
                if (read.Picture()->Graphic()) {
                    ++hits;
                    if (read.Picture()->Width() != 10 + worker)
                        ++failures;
                }
            }
        } catch (const std::exception&) {
            // An exception that left the thread function would end the whole program, so it is
            // counted and reported after the join.
            ++failures;
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    std::thread maintenance([&] {
        try {
            for (int i = 0; !workersDone; ++i) {
                // One round in three sets the limit to 0, which empties the cache and blocks
                // writing until the next round lifts it.
                cache.SetLimit(i % 3 == 0 ? 0 : INT_MAX);
                if (i % 5 == 0)
                    cache.Clear();
                std::this_thread::yield();
            }
        } catch (const std::exception&) {
            ++failures;
        }
    });
    first.join();
    second.join();
    // Set after both workers have finished, so that the limit changes and clearings last as long
    // as they do.
    workersDone = true;
    maintenance.join();
    EXPECT_EQ(failures, 0);

    // Without the maintenance every look-up finds what its worker has just stored.
    cache.SetLimit(INT_MAX);
    // The earlier hits depended on timing. The count starts again because now it must be exact:
    // two workers with 400 rounds each give 800. The limit was lifted first, as the maintenance
    // may have stopped at 0.
    hits = 0;
    std::thread third(work, 0);
    std::thread fourth(work, 1);
    third.join();
    fourth.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(hits, 2 * rounds);

    cache.SetLimit(INT_MAX);
    TImageCacheItem item(nullptr);
    Paint(item, 4, 4, vcl::clRed);
    cache.WriteItem(QStringLiteral("\\after.bmp"), item);
    TImageCacheItem read(nullptr);
    cache.ReadItem(QStringLiteral("\\after.bmp"), read);
    EXPECT_EQ(read.Picture()->Width(), 4);
}
