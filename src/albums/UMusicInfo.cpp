/*
 * Collects track records from a folder's files or a playlist and appends them to an album. For a
 * folder, tags are read first and the file name stands in where there are none; the records are
 * then sorted, and only afterwards are the album title and artist guessed from them. A playlist
 * keeps its own order and prefers its own title and author. Both paths meet in AppendMusicInfo,
 * which leaves a title or artist the album already has alone. The number splitting at the end also
 * drives the sorting.
 */
#include "albums/UMusicInfo.h"

#include "albums/UAlbumInfo.h"
#include "albums/UMP3FileInfo.h"

#include "controls/FSelectDir.h"
#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"

#include <QDir>
#include <QFileInfo>

namespace {

// QChar's own digit test accepts digits of other scripts, such as full-width ones; here only 0 to
// 9 count.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// toInt accepts a sign or leading blanks, which the test of the first character rules out. A
// number too large for int, such as 99999999999, gives -1.
int DecimalOrMinusOne(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && !text.isEmpty() && IsAsciiDigit(text.front()) ? value : -1;
}

// "01 Song" gives 1 and " Song"; "Track 12" gives 12 and "Track ", or false when leadingOnly is
// set. Blanks beside the number stay in rest. Text and rest must be different strings, because
// rest is written before text is read for the last time.
bool Split(const QString& text, int& number, QString& rest, bool leadingOnly)
{
    qsizetype start = 0;
    while (start < text.size() && !IsAsciiDigit(text.at(start)))
        ++start;
    if (start == 0 && !text.isEmpty()) {
        qsizetype end = 0;
        while (end < text.size() && IsAsciiDigit(text.at(end)))
            ++end;
        // True means that digits were found, not that they fit: a run too long for int still
        // returns true, with -1 as the number.
        number = DecimalOrMinusOne(text.left(end));
        rest = text.mid(end);
        return true;
    }
    if (start < text.size() && !leadingOnly) {
        rest = text.left(start);
        number = DecimalOrMinusOne(text.mid(start));
        return true;
    }
    rest = text;
    number = -1;
    return false;
}

// The file name without its extension (the text before the last dot).
QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place does not start an extension, so ".abc" stays whole instead of becoming
    // empty.
    return dot > 0 ? name.left(dot) : name;
}

// Whether entry J belongs before entry I.
bool BelongsBefore(const TMusicRec& j, const TMusicRec& i)
{
    // Numbers decide only when both titles start with one, so "2 b" comes before "10 a"; otherwise
    // the whole titles are compared as text. Equal entries give false both ways, which leaves them
    // unexchanged.
    int numberI = 0;
    int numberJ = 0;
    QString rest;
    if (SplitLeadingNumber(i.Title, numberI, rest) && SplitLeadingNumber(j.Title, numberJ, rest))
        return numberJ < numberI;
    return vcl::AnsiCompareStr(i.Title, j.Title) > 0;
}

// "(Abc)Song.mp3" has its closing bracket at 4, which gives the artist "Abc" and the title "Song".
// At least one character must stand between the brackets, so "()Song" is a title as a whole. Album
// and length stay unknown.
TMusicRec NameEntry(const QString& name, bool plainNames)
{
    TMusicRec rec;
    const QString base = WithoutExtension(name);
    const qsizetype close = base.indexOf(QLatin1Char(')'));
    if (!plainNames && base.startsWith(QLatin1Char('(')) && close >= 2) {
        rec.Artist = base.mid(1, close - 1);
        rec.Title = base.mid(close + 1);
    } else {
        rec.Title = base;
    }
    return rec;
}

// The folder's own name as "artist「album」".
void FolderConvention(const QString& folder, QString& title, QString& artist)
{
    const QString name = QDir(vcl::ToNativePath(folder)).dirName();
    // These are the corner brackets 「 and 」. In "Abc「Xyz」" they stand at 3 and 7, giving the
    // artist "Abc" and the album "Xyz". Without a name before the bracket, or without a closing
    // one, title and artist are left as they were.
    const qsizetype open = name.indexOf(QChar(0x300C));
    const qsizetype close = open < 0 ? -1 : name.indexOf(QChar(0x300D), open + 1);
    if (open >= 1 && close > open) {
        artist = name.left(open);
        title = name.mid(open + 1, close - open - 1);
    }
}

} // namespace

// ---- TMusicInfo ----

VCL_DEFINE_CLASS(TMusicInfo, "TMusicInfo")

int TMusicInfo::Add(const TMusicRec& rec)
{
    FRecords.push_back(rec);
    return GetCount() - 1;
}

// Indexes count from 0. One out of range throws std::out_of_range, a negative one too, since it
// turns into a huge size_t.
void TMusicInfo::GetRec(int index, TMusicRec& rec) const
{
    rec = FRecords.at(size_t(index));
}

void TMusicInfo::PutRec(int index, const TMusicRec& rec)
{
    FRecords.at(size_t(index)) = rec;
}

void TMusicInfo::Exchange(int a, int b)
{
    std::swap(FRecords.at(size_t(a)), FRecords.at(size_t(b)));
}

// ---- folders ----

QStringList ListMusicFolder(const QString& folder)
{
    return QDir(vcl::ToNativePath(folder))
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

bool SelectMusicFolder(QStringList& files, QString& folder, vcl::TComponent* owner)
{
    TfrmSelectDir dialog(owner);
    if (!dialog.CustomOpenDialog1->Execute())
        return false;
    const QString fileName = dialog.CustomOpenDialog1->FileName();
    // Cuts after the last backslash, so "C:\Music\a.mp3" gives "C:\Music\". The names found are
    // added to what files already holds.
    folder = fileName.left(fileName.lastIndexOf(QLatin1Char('\\')) + 1);
    files += ListMusicFolder(folder);
    return true;
}

void ReadMusicFolder(const QString& folder, const QStringList& files, TMusicInfo& info, bool plainNames)
{
    for (const QString& name : files) {
        TMP3FileInfo music;
        music.SetFileName(QDir(vcl::ToNativePath(folder)).filePath(name));
        if (music.ReadInfo())
            info.Add({music.Album, music.Title, music.Artist, music.Length});
        else
            info.Add(NameEntry(name, plainNames));
    }
    // After each pass of the inner loop, entry i has been exchanged with any later entry that
    // belongs before it. Both records are read anew each time because an exchange may have just
    // replaced entry i.
    for (int i = 0; i + 1 < info.GetCount(); ++i) {
        for (int j = i + 1; j < info.GetCount(); ++j) {
            TMusicRec a;
            TMusicRec b;
            info.GetRec(i, a);
            info.GetRec(j, b);
            if (BelongsBefore(b, a))
                info.Exchange(i, j);
        }
    }
    // Title and artist survive only if all records agree. Albums X, X, Y leave the title empty,
    // and a later record cannot fill it again.
    QString title;
    QString artist;
    for (int i = 0; i < info.GetCount(); ++i) {
        TMusicRec rec;
        info.GetRec(i, rec);
        if (i == 0) {
            title = rec.Album;
            artist = rec.Artist;
            continue;
        }
        if (rec.Album != title)
            title.clear();
        if (rec.Artist != artist)
            artist.clear();
    }
    // The folder's name is asked only when the records agree on neither value; one common value is
    // enough to skip it.
    if (title.isEmpty() && artist.isEmpty() && !plainNames)
        FolderConvention(folder, title, artist);
    // The last resort takes both values from the first record that has an album or an artist. With
    // albums X and Y by artists A and B, that is X and A.
    for (int i = 0; i < info.GetCount() && title.isEmpty() && artist.isEmpty(); ++i) {
        TMusicRec rec;
        info.GetRec(i, rec);
        title = rec.Album;
        artist = rec.Artist;
    }
    info.AlbumTitle = title;
    info.AlbumArtist = artist;
}

void MusicFolderToAlbum(const QString& folder, const QStringList& files, TAlbumInfo& album, bool plainNames)
{
    TMusicInfo info;
    ReadMusicFolder(folder, files, info, plainNames);
    AppendMusicInfo(info, album);
}

// ---- playlists ----

bool PlaylistToAlbum(const QString& playlistPath, TAlbumInfo& album)
{
    TM3UFileInfo playlist;
    playlist.SetFileName(playlistPath);
    if (!playlist.ReadPlaylist())
        return false;
    TMusicInfo info;
    info.AlbumTitle = playlist.PlaylistTitle;
    info.AlbumArtist = playlist.PlaylistAuthor;
    bool sameArtist = true;
    bool sameAlbum = true;
    // Playlist entries count from 1, unlike the records of TMusicInfo.
    for (int i = 1; i <= playlist.Count(); ++i) {
        TMusicRec rec{playlist.GetAlbum(i), playlist.GetTitle(i), playlist.GetArtist(i), playlist.GetLength(i)};
        // An entry without a title is shown by its file name without the extension.
        if (rec.Title.isEmpty())
            rec.Title = WithoutExtension(QFileInfo(vcl::ToNativePath(playlist.GetPath(i))).fileName());
        // Each entry is compared with the first; one difference settles it for the rest of the
        // loop.
        sameArtist = sameArtist && rec.Artist == playlist.GetArtist(1);
        sameAlbum = sameAlbum && rec.Album == playlist.GetAlbum(1);
        info.Add(rec);
    }
    // The playlist's own author and title win; the entries' common value only fills a gap.
    if (info.AlbumArtist.isEmpty() && sameArtist)
        info.AlbumArtist = playlist.GetArtist(1);
    if (info.AlbumTitle.isEmpty() && sameAlbum)
        info.AlbumTitle = playlist.GetAlbum(1);
    AppendMusicInfo(info, album);
    return true;
}

// ---- albums ----

QString TrackTime(int seconds)
{
    if (seconds <= 0)
        return QString();
    // Minutes are not turned into hours: 125 gives "2:05" and 3725 gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void AppendMusicInfo(const TMusicInfo& info, TAlbumInfo& album)
{
    if (album.Title().isEmpty())
        album.SetTitle(info.AlbumTitle);
    if (album.Artist().isEmpty())
        album.SetArtist(info.AlbumArtist);
    // The tracks go behind those the album already has, so a second folder or playlist extends it.
    for (int i = 0; i < info.GetCount(); ++i) {
        TMusicRec rec;
        info.GetRec(i, rec);
        TTrackInfo* track = album.Tracks()->Add();
        track->SetTitle(rec.Title);
        track->SetArtist(rec.Artist);
        track->SetAlbum(rec.Album);
        track->SetTime(TrackTime(rec.Length));
    }
}

// ---- number splitting ----

bool SplitNumber(const QString& text, int& number, QString& rest)
{
    return Split(text, number, rest, false);
}

bool SplitLeadingNumber(const QString& text, int& number, QString& rest)
{
    return Split(text, number, rest, true);
}
