#include "albums/UAlbumInfo.h"

#include "foundation/UDocFile.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

const QString LeftoverPrefix = QStringLiteral("~");

QString AlbumsPath(const QString& name)
{
    return QString::fromLatin1(TAlbums::AlbumsStorage) + QLatin1Char('\\') + name;
}

} // namespace

// ---- TTrackInfo ----

const vcl::TClassInfo& TTrackInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTrackInfo>, QStringLiteral("TTrackInfo"), [](auto& p) {
        p.String(QStringLiteral("Title"), &TTrackInfo::Title, &TTrackInfo::SetTitle);
        p.String(QStringLiteral("Artist"), &TTrackInfo::Artist, &TTrackInfo::SetArtist);
        p.String(QStringLiteral("Time"), &TTrackInfo::Time, &TTrackInfo::SetTime);
        p.String(QStringLiteral("Album"), &TTrackInfo::Album, &TTrackInfo::SetAlbum);
    });
    return info;
}

void TTrackInfo::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TTrackInfo*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    FTitle = other->FTitle;
    FArtist = other->FArtist;
    FTime = other->FTime;
    FAlbum = other->FAlbum;
}

// ---- TTracks ----

VCL_DEFINE_CLASS(TTracks, "TTracks")

TTracks::TTracks(vcl::TPersistent* owner) : vcl::TCollection(TTrackInfo::StaticClassInfo(), owner) {}

void TTracks::Delete(int index)
{
    if (index >= 0 && index < Count())
        vcl::TCollection::Delete(index);
}

TTrackInfo* TTracks::Insert(int index, const TTrackInfo* source)
{
    auto* track = static_cast<TTrackInfo*>(vcl::TCollection::Insert(index));
    if (source)
        track->Assign(source);
    return track;
}

// ---- TAlbumInfo ----

const vcl::TClassInfo& TAlbumInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TAlbumInfo>, QStringLiteral("TAlbumInfo"), [](auto& p) {
        p.String(QStringLiteral("Title"), &TAlbumInfo::Title, &TAlbumInfo::SetTitle);
        p.String(QStringLiteral("Artist"), &TAlbumInfo::Artist, &TAlbumInfo::SetArtist);
        p.Integer(QStringLiteral("TrackCount"), &TAlbumInfo::TrackCount, nullptr);
        p.template Object<TTracks>(QStringLiteral("Tracks"), &TAlbumInfo::Tracks, &TAlbumInfo::SetTracks);
    });
    return info;
}

TAlbumInfo::TAlbumInfo(vcl::TComponent* owner) : vcl::TComponent(owner), FTracks(std::make_unique<TTracks>(this)) {}

TAlbumInfo::~TAlbumInfo() = default;

void TAlbumInfo::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TAlbumInfo*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    if (other == this)
        return;
    FTitle = other->FTitle;
    FArtist = other->FArtist;
    FTracks->Assign(other->FTracks.get());
}

void TAlbumInfo::Clear()
{
    FTitle.clear();
    FArtist.clear();
    FTracks->Clear();
}

bool TAlbumInfo::IsSame(const TAlbumInfo& other) const
{
    if (FTitle != other.FTitle || FArtist != other.FArtist || TrackCount() != other.TrackCount())
        return false;
    for (int i = 0; i < TrackCount(); ++i) {
        const TTrackInfo* a = FTracks->GetItem(i);
        const TTrackInfo* b = other.FTracks->GetItem(i);
        if (a->Title() != b->Title() || a->Artist() != b->Artist() || a->Time() != b->Time() ||
            a->Album() != b->Album())
            return false;
    }
    return true;
}

void RegisterAlbumClasses()
{
    if (!vcl::GetClass(u"TAlbumInfo"))
        vcl::RegisterClass(TAlbumInfo::StaticClassInfo());
}

// ---- TAlbums ----

QString TAlbums::StreamName(uint32_t number)
{
    return QStringLiteral("$%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
}

uint32_t TAlbums::StreamNumber(const QString& name)
{
    if (name.size() != 9 || !name.startsWith(QLatin1Char('$')))
        return 0;
    bool ok = false;
    const uint32_t number = name.mid(1).toUInt(&ok, 16);
    return ok ? number : 0;
}

TAlbums::TAlbums(const QString& fileName, bool readOnly)
{
    RegisterAlbumClasses();
    const uint16_t mode = readOnly ? uint16_t(vcl::fmOpenRead | vcl::fmShareDenyWrite)
                          : QFileInfo::exists(vcl::ToNativePath(fileName))
                              ? uint16_t(vcl::fmOpenReadWrite | vcl::fmShareExclusive)
                              : vcl::fmCreate;
    FRoot = std::make_unique<TFileStorage>(fileName, mode);
    const QString albums = QString::fromLatin1(AlbumsStorage);
    FAlbums = std::make_unique<TDocStorage>(*FRoot, albums, !FRoot->StorageExists(albums));
    if (!readOnly)
        FinishLeftovers();
    Load();
}

TAlbums::~TAlbums()
{
    FEntries.clear();
    FAlbums.reset();
    FRoot.reset();
}

std::unique_ptr<TAlbumInfo> TAlbums::ReadAlbum(TDocStorage& node, const QString& name)
{
    // One read of the whole stream: the reader asks for a few bytes at a time.
    vcl::TMemoryStream stream;
    {
        TDocStream source(node, name, vcl::fmOpenRead | vcl::fmShareExclusive);
        stream.LoadFromStream(source);
    }
    std::unique_ptr<vcl::TComponent> component;
    try {
        component = vcl::ReadComponent(stream);
    } catch (const vcl::EOleSysError&) {
        throw;
    } catch (const vcl::Exception&) {
        return nullptr;
    }
    auto* album = dynamic_cast<TAlbumInfo*>(component.get());
    if (!album)
        return nullptr;
    component.release();
    return std::unique_ptr<TAlbumInfo>(album);
}

void TAlbums::FinishLeftovers()
{
    vcl::TStringList names;
    FRoot->GetStreamNames(names);
    bool changed = false;
    for (int i = 0; i < names.Count(); ++i) {
        const QString leftover = names.Strings(i);
        const QString name = leftover.mid(LeftoverPrefix.size());
        if (!leftover.startsWith(LeftoverPrefix) || StreamNumber(name) == 0)
            continue;
        // A leftover is committed only once it was written whole; it may still have
        // failed to read back, when the disk was full at the commit.
        if (ReadAlbum(*FRoot, leftover)) {
            FAlbums->DeleteElement(name);
            FRoot->MoveElement(leftover, AlbumsPath(name));
        } else {
            FRoot->DeleteElement(leftover);
        }
        changed = true;
    }
    if (changed)
        Commit();
}

void TAlbums::Load()
{
    vcl::TStringList names;
    FAlbums->GetStreamNames(names);
    QStringList sorted;
    for (int i = 0; i < names.Count(); ++i)
        sorted << names.Strings(i);
    std::sort(sorted.begin(), sorted.end());
    for (const QString& name : sorted) {
        FLastNumber = std::max(FLastNumber, StreamNumber(name));
        std::unique_ptr<TAlbumInfo> album = ReadAlbum(*FAlbums, name);
        if (!album) {
            SetAsideDamaged(name);
            continue;
        }
        FEntries.push_back({name, std::move(album)});
    }
    if (FDamagedCount > 0)
        Commit();
    if (FRoot->StorageExists(QString::fromLatin1(DamagedStorage))) {
        TDocStorage damaged(*FRoot, QString::fromLatin1(DamagedStorage), false);
        vcl::TStringList kept;
        damaged.GetStreamNames(kept);
        for (int i = 0; i < kept.Count(); ++i)
            FLastNumber = std::max(FLastNumber, StreamNumber(kept.Strings(i)));
    }
}

void TAlbums::SetAsideDamaged(const QString& name)
{
    const QString damaged = QString::fromLatin1(DamagedStorage);
    {
        TDocStorage aside(*FRoot, damaged, !FRoot->StorageExists(damaged));
        aside.DeleteElement(name);
    }
    FRoot->MoveElement(AlbumsPath(name), damaged + QLatin1Char('\\') + name);
    ++FDamagedCount;
}

void TAlbums::Commit()
{
    vcl::OleCheck(FRoot->Storage()->Commit(vcl::STGC_DEFAULT));
}

void TAlbums::WriteAlbum(const TAlbumInfo& album, const QString& name)
{
    const QString leftover = LeftoverPrefix + name;
    try {
        {
            TDocStream stream(*FRoot, leftover, vcl::fmCreate);
            vcl::WriteComponent(stream, const_cast<TAlbumInfo&>(album));
        }
        Commit();
    } catch (...) {
        try {
            FRoot->DeleteElement(leftover);
        } catch (const vcl::Exception&) {
            // The next opening drops what is left of it.
        }
        throw;
    }
    FAlbums->DeleteElement(name);
    FRoot->MoveElement(leftover, AlbumsPath(name));
    Commit();
}

uint32_t TAlbums::NextNumber() const
{
    return FLastNumber + 1;
}

void TAlbums::CheckIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        throw vcl::EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

TAlbumInfo* TAlbums::GetAlbum(int index) const
{
    CheckIndex(index);
    return FEntries[size_t(index)].Album.get();
}

const QString& TAlbums::GetName(int index) const
{
    CheckIndex(index);
    return FEntries[size_t(index)].Name;
}

void TAlbums::StoreAlbum(const TAlbumInfo& album, int index)
{
    auto copy = std::make_unique<TAlbumInfo>();
    copy->Assign(&album);
    if (index < 0 || index >= GetCount()) {
        const uint32_t number = NextNumber();
        const QString name = StreamName(number);
        WriteAlbum(album, name);
        FLastNumber = number;
        FEntries.push_back({name, std::move(copy)});
        return;
    }
    TEntry& entry = FEntries[size_t(index)];
    WriteAlbum(album, entry.Name);
    entry.Album = std::move(copy);
}

void TAlbums::InsertAlbum(const TAlbumInfo& album, int index)
{
    CheckIndex(index);
    const QString name = FEntries[size_t(index)].Name;
    // Every album from Index on takes a number one above its next neighbour's new one,
    // counting down from above the last number: no rename meets a name still in use.
    uint32_t next = NextNumber();
    FLastNumber = next;
    for (int i = GetCount() - 1; i >= index; --i) {
        const QString renamed = StreamName(next--);
        FAlbums->MoveElement(FEntries[size_t(i)].Name, renamed);
        FEntries[size_t(i)].Name = renamed;
    }
    auto copy = std::make_unique<TAlbumInfo>();
    copy->Assign(&album);
    WriteAlbum(album, name);
    FEntries.insert(FEntries.begin() + index, TEntry{name, std::move(copy)});
}

void TAlbums::DeleteAlbum(int index)
{
    CheckIndex(index);
    FAlbums->DeleteElement(FEntries[size_t(index)].Name);
    Commit();
    FEntries.erase(FEntries.begin() + index);
}

// ---- album text ----

void InitASOptRec(TASOptRec& options)
{
    options = TASOptRec();
}

namespace {

// The track items (0 number, 1 title, 2 artist, 3 time, 4 album) of each order type.
constexpr std::array<std::array<int, 5>, 6> ItemOrders = {{
    {0, 1, 3, 2, 4},
    {0, 3, 1, 2, 4},
    {0, 1, 2, 3, 4},
    {0, 2, 1, 3, 4},
    {0, 3, 1, 2, 4},
    {0, 3, 2, 1, 4},
}};
constexpr std::array<uint8_t, 5> ItemFlags = {aiNumber, aiTitle, aiArtist, aiTime, aiAlbum};

} // namespace

void FormatAlbumText(const TAlbumInfo& album, QStringList& lines, const TASOptRec& options)
{
    lines.clear();
    if (options.Items & aiAlbumTitle)
        lines << album.Title();
    if (options.Items & aiAlbumArtist)
        lines << album.Artist();
    const auto& order = ItemOrders[size_t(std::clamp(options.OrderType, 0, 5))];
    for (int p = 0; p < album.TrackCount(); ++p) {
        const TTrackInfo* track = album.Tracks()->GetItem(p);
        const QString texts[5] = {QStringLiteral("%1.").arg(p + 1), track->Title(), track->Artist(), track->Time(),
                                  track->Album()};
        QString line;
        bool separatorDue = false;
        for (int item : order) {
            if (!(options.Items & ItemFlags[size_t(item)]))
                continue;
            if (separatorDue)
                line += options.Separator;
            line += texts[item];
            separatorDue = item != 0;
        }
        lines << line;
    }
}
