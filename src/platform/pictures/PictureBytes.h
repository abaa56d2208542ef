#pragma once
// TPictureBytes: reads a picture file from a stream piece by piece while its reader
// walks the file's structure, keeping every byte read. A picture inside a longer
// stream has no length in front of it, so the readers stop where the structure says
// the file ends. Every request is checked against what the stream still holds before
// anything is read: a short stream raises EInvalidGraphic, it never reads past the end.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vcl {

class TStream;

// The largest pictures the readers take: sides of at most 32768 pixels and at most
// 64 M pixels in all (256 MB decoded), checked from the headers before decoding.
inline constexpr int MaxPictureSide = 32768;
inline constexpr int64_t MaxPicturePixels = int64_t(1) << 26;

// EInvalidGraphic "<Kind> イメージが不正です (<Reason>)".
[[noreturn]] void RaiseInvalidPicture(const QString& kind, const QString& reason);
// Refuses a picture whose declared size is empty or beyond the limits above.
void CheckPictureSize(const QString& kind, int64_t width, int64_t height);

class TPictureBytes {
public:
    // Kind names the format in messages ("PNG", "GIF", "アイコン").
    TPictureBytes(TStream& stream, QString kind);

    // Reads Count more bytes; the offset of the first of them.
    qsizetype Read(qsizetype count);
    // Reads on until Size() is End (nothing when it is already there or beyond).
    void ReadTo(qsizetype end);
    // Whether the stream holds nothing more.
    bool AtEnd() const;

    qsizetype Size() const { return FBytes.size(); }
    uint8_t Byte(qsizetype offset) const { return static_cast<uint8_t>(FBytes[offset]); }
    uint16_t WordLE(qsizetype offset) const { return static_cast<uint16_t>(Byte(offset) | Byte(offset + 1) << 8); }
    uint32_t LongLE(qsizetype offset) const;
    uint32_t LongBE(qsizetype offset) const;
    bool Matches(qsizetype offset, const char* text, qsizetype length) const;
    const QByteArray& Bytes() const { return FBytes; }

    [[noreturn]] void Fail(const QString& reason) const { RaiseInvalidPicture(FKind, reason); }
    const QString& Kind() const { return FKind; }

private:
    TStream& FStream;
    QString FKind;
    QByteArray FBytes;
};

} // namespace vcl
