// The album store and music folders as the user meets them: opening the album editor on
// a store of 2,000 albums of 15 tracks, turning its pages, a vague search from the first
// album for a word only the last one holds, and reading a folder of 300 tagged MP3 files
// into an album.

#include "BenchSupport.h"

#include "albums/FAlbumData.h"
#include "albums/UAlbumInfo.h"
#include "albums/UMusicInfo.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressBar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

namespace {

constexpr int AlbumCount = 2000;
constexpr int TracksPerAlbum = 15;
constexpr int FolderFiles = 300;

// A frame whose user preference folder holds the store, the store itself and a music folder.
class TAlbumsData {
public:
    // The members are already built when this body runs, so the temporary folder and the
    // application object exist before the frame. The body then goes in order: settings folder,
    // frame, macros, the store with its albums, and last the music files.
    TAlbumsData() : FApplication(std::make_unique<vcl::TApplication>(nullptr))
    {
        // Set before the frame is created, so that the variable is in place for whatever reads it
        // from then on.
        qputenv("LABELDESIGNER_REGISTRY_DIR", FFolder.filePath(QStringLiteral("registry")).toUtf8());
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\AlbumsBench"));
        FFrame->Macro()->SetValues(QStringLiteral("UserPreferenceFolder"),
                                   vcl::FromNativePath(FFolder.filePath(QStringLiteral("user"))) + '\\');
        FFrame->Loaded();
        // The folder has to exist before the store below opens Albums.dat in it.
        QDir().mkpath(FFolder.filePath(QStringLiteral("user")));
        TAlbums store(vcl::FromNativePath(FFolder.filePath(QStringLiteral("user/Albums.dat"))), false);
        for (int a = 0; a < AlbumCount; ++a) {
            TAlbumInfo album;
            album.SetTitle(QStringLiteral("アルバム %1").arg(a));
            album.SetArtist(QStringLiteral("アーティスト %1").arg(a % 97));
            for (int t = 0; t < TracksPerAlbum; ++t) {
                TTrackInfo* track = album.Tracks()->Add();
                track->SetTitle(QStringLiteral("曲の名前 %1-%2").arg(a).arg(t));
                track->SetArtist(QStringLiteral("歌手 %1").arg(t));
                // The seconds are padded to two digits: t = 9 gives 3 + 1 minutes and 63 % 60
                // seconds, so "4:03".
                track->SetTime(QStringLiteral("%1:%2").arg(3 + t % 4).arg(t * 7 % 60, 2, 10, QLatin1Char('0')));
                // Only track 14 of album 1999 gets the searched word. Placing it elsewhere would
                // let the vague search stop early and measure a shorter walk.
                track->SetAlbum(a == AlbumCount - 1 && t == TracksPerAlbum - 1 ? QStringLiteral("ゆいいつのことば")
                                                                                : QStringLiteral("盤"));
            }
            store.StoreAlbum(album, -1);
        }
        MakeMusicFolder();
    }
    QString MusicFolder() const { return vcl::FromNativePath(FFolder.filePath(QStringLiteral("music"))) + '\\'; }

private:
    void MakeMusicFolder()
    {
        QDir().mkpath(FFolder.filePath(QStringLiteral("music")));
        for (int i = 0; i < FolderFiles; ++i) {
            const QByteArray title = QStringLiteral("%1 曲").arg(i).toUtf8();
            // An ID3 frame is a four-letter name, a four-byte big-endian size, two flag bytes and
            // the text. The size is first laid down as zeros and then overwritten at offset 4. It
            // counts the encoding byte: "7 曲" is 5 bytes in UTF-8, so the size is 6 and the whole
            // frame 16 bytes.
            QByteArray frame("TIT2");
            const QByteArray text = QByteArray(1, '\x03') + title;
            frame += QByteArray(4, '\0');
            qToBigEndian<uint32_t>(uint32_t(text.size()), frame.data() + 4);
            frame += QByteArray(2, '\0') + text;
            // The length is given because the literal holds zero bytes, at which a plain C string
            // would end.
            QByteArray tag("ID3\x03\0\0", 6);
            const int size = int(frame.size());
            // The tag size carries seven bits in each byte, highest first, and leaves out the
            // tag's own ten-byte header. A size of 200 becomes 0, 0, 1, 72, since 128 + 72 = 200.
            for (int shift : {21, 14, 7, 0})
                tag += char((size >> shift) & 0x7F);
            QByteArray audio(48 * 1024, '\0');
            audio[0] = char(0xFF);
            audio[1] = char(0xFB);
            audio[2] = char(0x90);
            QFile file(FFolder.filePath(QStringLiteral("music/%1.mp3").arg(i, 3, 10, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly))
                file.write(tag + frame + audio);
        }
    }

    // Declared first so that it is destroyed last: the frame goes, then the application, and only
    // then is the folder deleted from disk.
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TAppFrame> FFrame;
};

// Built on the first call and shared by the benchmarks after it. They call it ahead of their
// timing loops, so filling the store and the music folder is not measured.
TAlbumsData& Data()
{
    static TAlbumsData data;
    return data;
}

void BM_OpenAlbumEditor(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        TfrmAlbumData editor(nullptr);
        editor.AfterConstruction();
        benchmark::DoNotOptimize(editor.Albums()->GetCount());
    }
}
BENCHMARK(BM_OpenAlbumEditor)->Unit(benchmark::kMillisecond);

void BM_AlbumPageTurn(benchmark::State& state)
{
    Data();
    TfrmAlbumData editor(nullptr);
    editor.AfterConstruction();
    editor.resize(640, 460);
    int index = 0;
    for (auto _ : state) {
        // Moves one album on and wraps from 1999 to 0, so the index stays valid however many
        // iterations run. Grabbing the editor makes it paint, which puts the drawing of the page
        // into the time.
        index = (index + 1) % AlbumCount;
        editor.GoToAlbum(index);
        benchmark::DoNotOptimize(editor.grab());
    }
}
BENCHMARK(BM_AlbumPageTurn)->Unit(benchmark::kMillisecond);

void BM_VagueSearchToTheLastAlbum(benchmark::State& state)
{
    Data();
    TfrmAlbumData editor(nullptr);
    editor.AfterConstruction();
    vcl::TProgressBar progress(nullptr);
    for (auto _ : state) {
        // Goes back to the first album so that each pass has the whole store ahead of it.
        editor.GoToAlbum(0);
        // The word is in half-width katakana while the track holds it in hiragana, so a hit
        // depends on the search treating the two scripts as equal.
        if (!editor.FindAlbum(QStringLiteral("ﾕｲｲﾂ"), false, &progress))
            state.SkipWithError("the last album was not found");
    }
}
BENCHMARK(BM_VagueSearchToTheLastAlbum)->Unit(benchmark::kMillisecond);

void BM_MusicFolderToAlbum(benchmark::State& state)
{
    const QString folder = Data().MusicFolder();
    for (auto _ : state) {
        // A fresh album for each pass keeps the track count comparable with FolderFiles. Listing
        // the folder and reading the tags are both timed.
        TAlbumInfo album;
        MusicFolderToAlbum(folder, ListMusicFolder(folder), album, false);
        if (album.TrackCount() != FolderFiles)
            state.SkipWithError("files missing");
    }
}
BENCHMARK(BM_MusicFolderToAlbum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
