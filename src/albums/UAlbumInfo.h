#pragma once
// The album store: albums (a title, an artist and a track list) kept one component stream
// each in the storage "Albums" of a compound file, all loaded while the store is open and
// written back album by album. FormatAlbumText turns an album into label text lines.
//
// Writes are safe: an album is written under "~" + its name at the root first, and only a
// complete copy replaces the old stream (then the file is committed); opening finishes a
// complete leftover or drops it. A stream that does not read as an album is moved to the
// root storage "Damaged" under its name and the other albums open; its number is never
// given out again.

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TDocStorage;
class TFileStorage;

class TTrackInfo : public vcl::TCollectionItem {
    VCL_CLASS(TTrackInfo, vcl::TCollectionItem)

    using vcl::TCollectionItem::TCollectionItem;

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    const QString& Artist() const { return FArtist; }
    void SetArtist(const QString& value) { FArtist = value; }
    // The playing time as display text ("4:05"), never parsed.
    const QString& Time() const { return FTime; }
    void SetTime(const QString& value) { FTime = value; }
    const QString& Album() const { return FAlbum; }
    void SetAlbum(const QString& value) { FAlbum = value; }

    // From another TTrackInfo: the four texts.
    void Assign(const vcl::TPersistent* source) override;

private:
    QString FTitle;
    QString FArtist;
    QString FTime;
    QString FAlbum;
};

class TTracks : public vcl::TCollection {
    VCL_CLASS(TTracks, vcl::TCollection)

    explicit TTracks(vcl::TPersistent* owner = nullptr);

    // EListError out of range.
    TTrackInfo* GetItem(int index) const { return static_cast<TTrackInfo*>(Items(index)); }
    TTrackInfo* Add() { return static_cast<TTrackInfo*>(vcl::TCollection::Add()); }
    // Removes the track at Index; an index outside the list removes nothing.
    void Delete(int index);
    // A new empty track at Index, a copy of Source when given.
    TTrackInfo* Insert(int index, const TTrackInfo* source = nullptr);
};

class TAlbumInfo : public vcl::TComponent {
    VCL_CLASS(TAlbumInfo, vcl::TComponent)

    explicit TAlbumInfo(vcl::TComponent* owner = nullptr);
    ~TAlbumInfo() override;

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    const QString& Artist() const { return FArtist; }
    void SetArtist(const QString& value) { FArtist = value; }
    int TrackCount() const { return FTracks->Count(); }
    TTracks* Tracks() const { return FTracks.get(); }
    void SetTracks(const TTracks* value) { FTracks->Assign(value); }

    // From another TAlbumInfo: title, artist and a copy of the tracks.
    void Assign(const vcl::TPersistent* source) override;
    // Empties the texts and removes every track.
    void Clear();
    // Equal texts (case counting) and equal tracks in the same order.
    bool IsSame(const TAlbumInfo& other) const;

private:
    QString FTitle;
    QString FArtist;
    std::unique_ptr<TTracks> FTracks;
};

// Registers TAlbumInfo with the class registry (once; later calls do nothing).
void RegisterAlbumClasses();

class TAlbums {
public:
    // Opens or creates the store file (a path in the system's form). Errors of the
    // compound file propagate.
    TAlbums(const QString& fileName, bool readOnly);
    ~TAlbums();
    TAlbums(const TAlbums&) = delete;
    TAlbums& operator=(const TAlbums&) = delete;

    int GetCount() const { return static_cast<int>(FEntries.size()); }
    // The loaded album at Index, owned by the store; EListError out of range.
    TAlbumInfo* GetAlbum(int index) const;
    // The stream name of the album at Index.
    const QString& GetName(int index) const;
    // Writes Album at Index; an index out of range appends it.
    void StoreAlbum(const TAlbumInfo& album, int index);
    // Writes Album as a new album at Index (0 to count - 1); the albums from Index on
    // move one place back. EListError out of range, before anything changes.
    void InsertAlbum(const TAlbumInfo& album, int index);
    void DeleteAlbum(int index);
    // How many unreadable albums the opening moved to "Damaged".
    int DamagedCount() const { return FDamagedCount; }

    static constexpr const char* AlbumsStorage = "Albums";
    static constexpr const char* DamagedStorage = "Damaged";
    // "$" and 8 upper-case hexadecimal digits.
    static QString StreamName(uint32_t number);
    // The number of a stream name, 0 when it is none.
    static uint32_t StreamNumber(const QString& name);

private:
    struct TEntry {
        QString Name;
        std::unique_ptr<TAlbumInfo> Album;
    };

    // The album in the stream Name below Node, or null when the stream does not read as one.
    static std::unique_ptr<TAlbumInfo> ReadAlbum(TDocStorage& node, const QString& name);
    void Load();
    void FinishLeftovers();
    void SetAsideDamaged(const QString& name);
    // Writes Album as the stream Name of "Albums", replacing one that exists, safely.
    void WriteAlbum(const TAlbumInfo& album, const QString& name);
    void Commit();
    uint32_t NextNumber() const;
    void CheckIndex(int index) const;

    std::unique_ptr<TFileStorage> FRoot;
    std::unique_ptr<TDocStorage> FAlbums;
    std::vector<TEntry> FEntries;
    uint32_t FLastNumber = 0;
    int FDamagedCount = 0;
};

// The album text options: item flags, the separator between track items and the order
// of the five track items.
enum TAlbumItem : uint8_t {
    aiAlbumTitle = 1,
    aiAlbumArtist = 2,
    aiNumber = 4,
    aiTitle = 8,
    aiArtist = 16,
    aiTime = 32,
    aiAlbum = 64,
};

struct TASOptRec {
    uint8_t Items = 127;
    QString Separator = QStringLiteral(" ");
    int OrderType = 0;
};

void InitASOptRec(TASOptRec& options);
// Lines of label text of Album: the album title and artist lines, then one line per track.
void FormatAlbumText(const TAlbumInfo& album, QStringList& lines, const TASOptRec& options);
