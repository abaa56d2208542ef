#pragma once
// Music files built byte by byte: MPEG frame headers, ID3 tags, RIFF chunks and MacBinary
// wrappers.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace musicbytes {

inline QByteArray BigEndian32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

inline QByteArray LittleEndian32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

// An MPEG-1 Layer III frame header of 128 kbit/s at 44.1 kHz, stereo, then Size - 4 zero bytes.
inline QByteArray MpegAudio(int size, uchar byte1 = 0xFB, uchar byte2 = 0x90, uchar byte3 = 0x00)
{
    QByteArray bytes(size, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(byte1);
    bytes[2] = char(byte2);
    bytes[3] = char(byte3);
    return bytes;
}

// Audio whose first frame carries a Xing or VBRI header counting Frames frames.
inline QByteArray VbrAudio(const char* mark, uint32_t frames, int size = 4000)
{
    QByteArray bytes = MpegAudio(size);
    const int at = 4 + 32;
    if (QByteArray(mark) == "Xing") {
        bytes.replace(at, 12, QByteArray("Xing") + BigEndian32(1) + BigEndian32(frames));
    } else {
        bytes.replace(at, 4, "VBRI");
        bytes.replace(at + 14, 4, BigEndian32(frames));
    }
    return bytes;
}

inline QByteArray SyncSafe(uint32_t size)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((size >> (21 - 7 * i)) & 0x7F);
    return bytes;
}

using TFrames = std::initializer_list<std::pair<const char*, QByteArray>>;

// A text frame's content: the encoding byte, then the text.
inline QByteArray Text(const QByteArray& text, char encoding = 0)
{
    return QByteArray(1, encoding) + text;
}

inline QByteArray Utf16Text(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return Text(bytes, 1);
}

// An ID3v2 tag of the version (2: three-letter frames, 3: four-letter; others: frames as 3),
// with Padding zero bytes after the frames.
inline QByteArray ID3v2(int version, TFrames frames, int padding = 0)
{
    QByteArray body;
    for (const auto& [id, content] : frames) {
        body += id;
        if (version == 2)
            body += BigEndian32(uint32_t(content.size())).mid(1);
        else
            body += BigEndian32(uint32_t(content.size())) + QByteArray(2, '\0');
        body += content;
    }
    body += QByteArray(padding, '\0');
    return QByteArray("ID3") + char(version) + QByteArray(2, '\0') + SyncSafe(uint32_t(body.size())) + body;
}

inline QByteArray Fixed(const QByteArray& text, int size)
{
    return text.left(size) + QByteArray(size - std::min<int>(size, int(text.size())), '\0');
}

inline QByteArray ID3v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album, uchar genre)
{
    return QByteArray("TAG") + Fixed(title, 30) + Fixed(artist, 30) + Fixed(album, 30) + Fixed("1999", 4) +
           Fixed("comment", 30) + char(genre);
}

inline QByteArray Chunk(const char* id, const QByteArray& data, uint32_t size)
{
    QByteArray chunk = QByteArray(id) + LittleEndian32(size) + data;
    if (chunk.size() % 2)
        chunk += '\0';
    return chunk;
}

inline QByteArray Chunk(const char* id, const QByteArray& data)
{
    return Chunk(id, data, uint32_t(data.size()));
}

// A WAVE file: a format chunk, an INFO list of the sub-chunks, then the data chunk
// (declared DataSize bytes long, its real length by default).
inline QByteArray Riff(TFrames info, const QByteArray& data, int64_t dataSize = -1)
{
    QByteArray list("INFO");
    for (const auto& [id, content] : info)
        list += Chunk(id, content);
    const QByteArray body = QByteArray("WAVE") + Chunk("fmt ", QByteArray(16, '\x01')) + Chunk("LIST", list) +
                            Chunk("data", data, uint32_t(dataSize < 0 ? data.size() : dataSize));
    return QByteArray("RIFF") + LittleEndian32(uint32_t(body.size())) + body;
}

// A MacBinary file around the data fork (declared DataLength bytes long) and a small resource fork.
inline QByteArray MacBinary(const QByteArray& data, int64_t dataLength = -1)
{
    QByteArray header(128, '\0');
    header[1] = 5;
    header.replace(2, 5, "track");
    header.replace(83, 4, BigEndian32(uint32_t(dataLength < 0 ? data.size() : dataLength)));
    header.replace(87, 4, BigEndian32(16));
    return header + data + QByteArray(16, 'r');
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace musicbytes
