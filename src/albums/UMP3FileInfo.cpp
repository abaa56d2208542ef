#include "albums/UMP3FileInfo.h"

#include "albums/internal/MP3FileReader.h"

#include "platform/core/Cp932.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <exception>

namespace {

const auto* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

QString TrimTrailingControls(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 32)
        --end;
    text.truncate(end);
    return text;
}

// A text field of a fixed number of bytes: up to its first zero byte, without trailing
// blanks and control characters.
QString FixedText(const QByteArray& field)
{
    const qsizetype zero = field.indexOf('\0');
    return TrimTrailingControls(vcl::FromCp932(zero < 0 ? field : field.left(zero)));
}

// A UTF-16 text with its byte-order mark (little-endian without one), up to a zero unit.
QString Utf16Text(const QByteArray& field)
{
    QByteArray units = field;
    bool bigEndian = false;
    if (units.size() >= 2 && uchar(units[0]) == 0xFE && uchar(units[1]) == 0xFF) {
        bigEndian = true;
        units.remove(0, 2);
    } else if (units.size() >= 2 && uchar(units[0]) == 0xFF && uchar(units[1]) == 0xFE) {
        units.remove(0, 2);
    }
    QString text;
    for (qsizetype i = 0; i + 1 < units.size(); i += 2) {
        const auto unit = bigEndian ? qFromBigEndian<uint16_t>(Bytes(units) + i)
                                    : qFromLittleEndian<uint16_t>(Bytes(units) + i);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return TrimTrailingControls(text);
}

// The 7-bit groups of an ID3v2 tag size.
int64_t SyncSafe(const uchar* bytes)
{
    return (int64_t(bytes[0] & 0x7F) << 21) | (int64_t(bytes[1] & 0x7F) << 14) | (int64_t(bytes[2] & 0x7F) << 7) |
           int64_t(bytes[3] & 0x7F);
}

} // namespace

void TMP3FileInfo::Clear()
{
    Length = 0;
    for (QString* text : {&Title, &Artist, &Album, &Comment, &Year, &Genre, &RightsNotice, &EncodedBy, &Source,
                          &Software})
        text->clear();
}

bool TMP3FileInfo::ReadInfo()
{
    Clear();
    try {
        TReader file(FFileName);
        ReadMacBinary(file);
        FAudioStart = FDataStart;
        FAudioEnd = FDataEnd;
        ReadID3v1(file);
        ReadRiff(file);
        ReadID3v2(file);
        const bool measured = MeasureAudio(file);
        if (measured && Title.isEmpty())
            Title = QFileInfo(FFileName).completeBaseName();
        return measured;
    } catch (const std::exception&) {
        return false;
    }
}

void TMP3FileInfo::ReadMacBinary(TReader& file)
{
    FDataStart = 0;
    FDataEnd = file.Size();
    if (file.Size() <= 128)
        return;
    const QByteArray header = file.Read(0, 128);
    const uchar* h = Bytes(header);
    const auto dataLength = qFromBigEndian<int32_t>(h + 83);
    const auto resourceLength = qFromBigEndian<int32_t>(h + 87);
    if (h[0] == 0 && h[74] == 0 && h[82] == 0 && h[1] >= 1 && h[1] <= 31 && dataLength >= 0 && resourceLength >= 0) {
        FDataStart = 128;
        FDataEnd = std::min<int64_t>(128 + int64_t(dataLength), file.Size());
    }
}

void TMP3FileInfo::ReadID3v1(TReader& file)
{
    if (FDataEnd - FDataStart <= 128)
        return;
    const QByteArray tag = file.Read(FDataEnd - 128, 128);
    if (!tag.startsWith("TAG"))
        return;
    Title = FixedText(tag.mid(3, 30));
    Artist = FixedText(tag.mid(33, 30));
    Album = FixedText(tag.mid(63, 30));
    Year = FixedText(tag.mid(93, 4));
    Comment = FixedText(tag.mid(97, 30));
    Genre = GenreName(uchar(tag[127]));
    FAudioEnd = FDataEnd - 128;
}

void TMP3FileInfo::ReadRiff(TReader& file)
{
    if (FDataEnd - FDataStart < 12)
        return;
    const QByteArray header = file.Read(FDataStart, 12);
    if (!header.startsWith("RIFF") || (header.mid(8) != "WAVE" && header.mid(8) != "RMP3"))
        return;
    bool infoRead = false;
    int64_t position = FDataStart + 12;
    while (position + 12 < file.Size()) {
        const QByteArray chunk = file.Read(position, 12);
        const auto size = qFromLittleEndian<int32_t>(Bytes(chunk) + 4);
        if (size < 0)
            break;
        const int64_t dataStart = position + 8;
        const int64_t dataEnd = dataStart + size;
        const QByteArray id = chunk.left(4);
        if (id == "LIST" && chunk.mid(8) == "INFO" && !infoRead) {
            ReadInfoList(file, position + 12, dataEnd);
            infoRead = true;
        } else if (id == "data") {
            FAudioStart = dataStart;
            FAudioEnd = std::min(dataEnd, FDataEnd);
        }
        position = (dataEnd + 1) & ~int64_t(1);
    }
}

void TMP3FileInfo::ReadInfoList(TReader& file, int64_t position, int64_t end)
{
    while (position < end) {
        const QByteArray header = file.Read(position, 8);
        const auto size = qFromLittleEndian<int32_t>(Bytes(header) + 4);
        if (size < 0)
            throw std::runtime_error("negative size");
        const QByteArray content = file.Read(position + 8, size);
        const QByteArray id = header.left(4);
        if (id.startsWith('I'))
            if (QString* field = SlotField(id))
                *field = FixedText(content);
        position = (position + 8 + size + 1) & ~int64_t(1);
    }
}

void TMP3FileInfo::ReadID3v2(TReader& file)
{
    if (FDataEnd - FDataStart < 10)
        return;
    const QByteArray header = file.Read(FDataStart, 10);
    if (!header.startsWith("ID3"))
        return;
    // Every version's tag ends at its size; only the frames of 2.2 and 2.3 are read.
    const int64_t end = FDataStart + 10 + SyncSafe(Bytes(header) + 6);
    const int version = uchar(header[3]);
    if (version == 2 || version == 3)
        ReadID3v2Frames(file, FDataStart + 10, end, version);
    FAudioStart = end;
}

void TMP3FileInfo::ReadID3v2Frames(TReader& file, int64_t position, int64_t end, int version)
{
    const int idLength = version == 3 ? 4 : 3;
    const int headerLength = version == 3 ? 10 : 6;
    while (position < end) {
        const QByteArray header = file.Read(position, headerLength);
        const QByteArray id = header.left(idLength);
        const int64_t size = version == 3 ? int64_t(qFromBigEndian<int32_t>(Bytes(header) + 4))
                                          : (int64_t(uchar(header[3])) << 16) | (uchar(header[4]) << 8) | uchar(header[5]);
        if (!id.startsWith('T') || size < 0)
            return;
        position += headerLength;
        if (size >= 256) {
            position += size;
            continue;
        }
        const QByteArray content = file.Read(position, size);
        position += size;
        QString* field = SlotField(id);
        if (!field)
            continue;
        const QByteArray text = content.mid(1);
        *field = !content.isEmpty() && content[0] == 1 ? Utf16Text(text) : FixedText(text);
        if (field == &Genre)
            Genre = DecodeGenre(Genre);
    }
}

QString* TMP3FileInfo::SlotField(const QByteArray& id)
{
    struct Slot {
        const char* v23;
        const char* v22;
        const char* info;
        QString TMP3FileInfo::*field;
    };
    static const Slot table[] = {
        {"TIT2", "TT2", "INAM", &TMP3FileInfo::Title},       {"TPE1", "TP1", "IART", &TMP3FileInfo::Artist},
        {"TALB", "TAL", "IPRD", &TMP3FileInfo::Album},       {"TCOM", "TCM", "ICMT", &TMP3FileInfo::Comment},
        {"TYER", "TYE", "ICRD", &TMP3FileInfo::Year},        {"TCON", "TCO", "IGNR", &TMP3FileInfo::Genre},
        {"TCOP", "TCR", "ICOP", &TMP3FileInfo::RightsNotice}, {"TENC", "TEN", "IENG", &TMP3FileInfo::EncodedBy},
        {"TOAL", "TOT", "ISRC", &TMP3FileInfo::Source},      {"TSSE", "TSS", "ISFT", &TMP3FileInfo::Software},
    };
    for (const Slot& slot : table)
        if (id == slot.v23 || id == slot.v22 || id == slot.info)
            return &(this->*slot.field);
    return nullptr;
}
