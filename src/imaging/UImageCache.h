#pragma once
// The persistent image cache: thumbnails of image files kept in one compound file, one
// stream per source file, with the source file's size and last-write time so that a
// changed file is noticed. The program's own cache is opened read-write and trimmed to a
// size limit; a folder's ready-made cache ("Preview.ic") is opened read-only and keyed by
// bare file names.
//
// A cache entry's stream, little-endian: the version (int32, written as 0; a reader that
// finds more than 0 reads an empty entry), the size (uint32), the time (the FILETIME's low,
// then high 32 bits), then the picture stream of TPictureEx.
//
// The program's cache is shared by the thumbnail thread and the GUI thread: every public
// operation of TImageCacheStorage holds the object's one lock for its whole length.

#include "imaging/UPictureEx.h"

#include "foundation/UDocFile.h"

#include "platform/core/Component.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

// What the directory tells of a file: its size in bytes and its last-write time as a
// FILETIME value (100-ns intervals since 1601-01-01 UTC).
struct TFileStamp {
    int64_t Size = 0;
    int64_t Time = 0;
};
// The stamp of the file (a path in the system's form), or nothing when it is not found.
std::optional<TFileStamp> FindFileStamp(const QString& path);

class TImageCacheItem : public vcl::TComponent {
    VCL_CLASS(TImageCacheItem, vcl::TComponent)

    explicit TImageCacheItem(vcl::TComponent* owner);
    ~TImageCacheItem() override;

    // Whether the picture is not empty and the file is found with the recorded size
    // (low 32 bits) and last-write time.
    bool IsUpToDate(const QString& path) const;
    // Clears the picture; when the file is found records its size and time and answers
    // true, otherwise answers false and keeps Size and Time.
    bool ReadFileStamp(const QString& path);

    // The cache entry at the stream's position.
    void SaveToStream(vcl::TStream& stream) const;
    // A version above 0 gives an empty entry (Size and Time 0) and reads nothing more.
    void LoadFromStream(vcl::TStream& stream);

    TPictureEx* Picture() const { return FPicture.get(); }
    void SetPicture(const vcl::TPicture* value);
    // The source file's size in bytes, low 32 bits.
    uint32_t Size() const { return FSize; }
    void SetSize(uint32_t value) { FSize = value; }
    // The source file's last-write time as a FILETIME value.
    int64_t Time() const { return FTime; }
    void SetTime(int64_t value) { FTime = value; }

private:
    std::unique_ptr<TPictureEx> FPicture;
    uint32_t FSize = 0;
    int64_t FTime = 0;
};

class TImageCacheStorage : public vcl::TObject {
    VCL_CLASS(TImageCacheStorage, vcl::TObject)

    // No file yet; no limit.
    TImageCacheStorage();
    ~TImageCacheStorage() override;

    // Opens FileName (the system's path form): read-only and denying writers, else
    // read/write and exclusive when the file exists, else a new file. Raises
    // EOleSysError when the file cannot be opened.
    void Open(const QString& fileName, bool readOnly);
    // Empties the cache in place: the file is deleted and a new, empty one is opened
    // read/write under the same name. The limit stays.
    void Clear();

    // The cache file's size on disk, 0 when it does not exist.
    int64_t GetFileSize();
    // The entry's stream path for a file: every "/" becomes "\", every ":" becomes
    // "?Drive", and empty element names (a leading or doubled separator) are dropped, so
    // "\home\u\dog.jpg" and "/home/u/dog.jpg" are the stream dog.jpg in the storage u in
    // the storage home at the root, and "C:\Data\dog.jpg" is C?Drive\Data\dog.jpg.
    static QString PathToKey(const QString& path);

    // Loads the file's entry into Item; without an entry Item stays as it was. An entry
    // that fails to read is deleted and the failure raised again.
    void ReadItem(const QString& path, TImageCacheItem& item);
    // Stores Item as the file's entry, replacing one there, while the file's whole
    // megabytes are below the limit (otherwise nothing is written). A name the compound
    // file cannot hold (more than 31 characters, "!") raises EOleSysError.
    void WriteItem(const QString& path, const TImageCacheItem& item);
    // Limit := Megabytes. On a writable cache whose file is larger, entries are deleted
    // until the excess is freed and the file is compacted.
    void SetLimit(int megabytes);

    int Limit() const { return FLimit; }
    const QString& FileName() const { return FFileName; }
    bool ReadOnly() const { return FReadOnly; }

private:
    // The steps of the operations above, with the lock held.
    void OpenStorage();
    int64_t FileSizeOnDisk() const;
    // Rewrites the file through a copy of its contents, which leaves out the space of
    // deleted elements. When the copy cannot take the file's place, the file is kept
    // uncompacted and the failure raised.
    void Compact();

    std::mutex FLock;
    std::unique_ptr<TFileStorage> FStorage;
    int FLimit;
    QString FFileName;
    bool FReadOnly = false;
};

// Deletes the elements of Storage, in enumeration order and sub-storages first, until
// the sizes of the deleted streams exceed Excess, which goes down by them. True when the
// storage may be deleted by its parent: every sub-storage was visited and, when its own
// streams were reached, every one was deleted.
bool TrimCacheStorage(TDocStorage& storage, int64_t& excess);
