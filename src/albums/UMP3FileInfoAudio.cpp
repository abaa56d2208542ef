// The playing time from the first MPEG audio frame header, refined by a Xing or VBRI
// header, and the ID3 genre names.

#include "albums/UMP3FileInfo.h"

#include "albums/internal/MP3FileReader.h"

#include <QtEndian>

#include <array>
#include <iterator>

namespace {

enum TMpegVersion { mv25 = 0, mvReserved = 1, mv2 = 2, mv1 = 3 };
enum TMpegLayer { mlReserved = 0, ml3 = 1, ml2 = 2, ml1 = 3 };

// Kilobits per second by the header's index: MPEG-1 Layer II, MPEG-1 Layer III, MPEG-2
// and 2.5 Layers II and III.
constexpr std::array<int, 16> Mpeg1Layer2 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr std::array<int, 16> Mpeg1Layer3 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> Mpeg2Layers23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};

bool IsSync(const QByteArray& bytes, qsizetype at)
{
    return at + 1 < bytes.size() && uchar(bytes[at]) == 0xFF && (uchar(bytes[at + 1]) & 0xE0) == 0xE0;
}

int SampleRate(int version, int index)
{
    static constexpr int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    if (index == 3)
        return 0;
    return rates[version == mv1 ? 0 : version == mv2 ? 1 : 2][index];
}

const char* const GenreNames[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // The extension list, marked as such.
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A capella", "Euro-House", "Dance Hall",
};
constexpr int StandardGenres = 80;
static_assert(std::size(GenreNames) == 126);

} // namespace

bool TMP3FileInfo::MeasureAudio(TReader& file)
{
    if (FAudioStart >= file.Size() || FAudioStart >= FAudioEnd)
        return false;
    int64_t position = FAudioStart;
    if (!IsSync(file.ReadUpTo(position, 4), 0)) {
        const int64_t windowStart = std::max<int64_t>(0, position - 512);
        const QByteArray window = file.ReadUpTo(windowStart, 1024);
        for (qsizetype i = 0; i + 1 < window.size(); ++i) {
            if (IsSync(window, i)) {
                position = windowStart + i;
                break;
            }
        }
    }
    const QByteArray header = file.ReadUpTo(position, 4);
    if (header.size() < 4 || !IsSync(header, 0))
        return false;
    const uchar b1 = uchar(header[1]);
    const uchar b2 = uchar(header[2]);
    const int version = (b1 >> 3) & 3;
    const int layer = (b1 >> 1) & 3;
    if (version == mvReserved || (layer != ml2 && layer != ml3))
        return false;
    const auto& rates = version != mv1 ? Mpeg2Layers23 : layer == ml2 ? Mpeg1Layer2 : Mpeg1Layer3;
    const int bitRate = rates[b2 >> 4];
    if (bitRate <= 0)
        return false;
    Length = int((FAudioEnd - FAudioStart) * 8 / (int64_t(bitRate) * 1000));

    const int sampleRate = SampleRate(version, (b2 >> 2) & 3);
    const bool mono = (uchar(header[3]) >> 6) == 3;
    const int sideInfo = version == mv1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int64_t samplesPerFrame = layer == ml3 && version != mv1 ? 576 : 1152;
    const int64_t mark = position + 4 + sideInfo;
    if (mark + 18 >= file.Size())
        return true;
    const QByteArray vbr = file.Read(mark, 16);
    if (vbr.startsWith("Xing")) {
        const bool hasFrames = uchar(vbr[7]) & 1;
        Length = hasFrames && sampleRate > 0
                     ? int(qFromBigEndian<uint32_t>(vbr.constData() + 8) * samplesPerFrame / sampleRate)
                     : 0;
    } else if (vbr.startsWith("VBRI")) {
        const QByteArray vbri = file.Read(mark, 18);
        Length = sampleRate > 0 ? int(qFromBigEndian<uint32_t>(vbri.constData() + 14) * samplesPerFrame / sampleRate)
                                : 0;
    }
    return true;
}

QString TMP3FileInfo::GenreName(int number)
{
    if (number < 0 || number >= int(std::size(GenreNames)))
        return QStringLiteral("Unknown(%1)").arg(number);
    QString name = QString::fromLatin1(GenreNames[number]);
    if (number >= StandardGenres)
        name += QStringLiteral("(WINAMP)");
    return name;
}

QString TMP3FileInfo::DecodeGenre(const QString& text)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('(')) {
            result += text.at(i++);
            continue;
        }
        // "((" starts literal text, which runs to the end.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('(')) {
            result += text.mid(i + 1);
            break;
        }
        const qsizetype close = text.indexOf(QLatin1Char(')'), i + 1);
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        const QString inside = text.mid(i + 1, close - i - 1);
        // An empty pair names no genre.
        if (!inside.isEmpty()) {
            bool ok = false;
            const int number = inside.toInt(&ok);
            result += GenreName(ok ? number : 0);
        }
        i = close + 1;
    }
    return result;
}
