/*
 * Converts between QString and CP932 and measures text in CP932 bytes. The length, offset and
 * truncation functions all encode through ToCp932, so their counts agree with the bytes it
 * produces.
 */
#include "platform/core/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vcl {

namespace {
constexpr const char* kCodecName = "windows-31j";
}

QByteArray ToCp932(QStringView text)
{
    // One encoder per thread avoids both locking and repeated construction. The reset drops any
    // state left by an earlier text, such as an unfinished surrogate pair.
    thread_local QStringEncoder encoder(kCodecName);
    encoder.resetState();
    return encoder.encode(text);
}

QString FromCp932(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder(kCodecName);
    decoder.resetState();
    return decoder.decode(bytes);
}

QString FromCp932Replacing(QByteArrayView bytes)
{
    const auto isTrail = [](unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; };
    const auto isBad = [](unsigned char byte) { return byte == 0x80 || byte == 0xA0 || byte >= 0xFD; };
    QString text;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsCp932LeadByte(byte) && i + 1 < bytes.size() && isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            i += 2;
            continue;
        }
        if (!IsCp932LeadByte(byte) && !isBad(byte)) {
            ++i;
            continue;
        }
        // Decodes the good run so far, then replaces the one bad byte. Only that byte is used up:
        // 41 81 20 (hex) gives "A", U+FFFD and a space, since 20 is no trail byte and is examined
        // again by itself.
        text += FromCp932(bytes.sliced(runStart, i - runStart));
        text += QChar::ReplacementCharacter;
        runStart = ++i;
    }
    return text + FromCp932(bytes.sliced(runStart));
}

int Cp932Length(QStringView text)
{
    return static_cast<int>(ToCp932(text).size());
}

QString TruncateToCp932Bytes(QStringView text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept as one character.
        const qsizetype step = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int length = Cp932Length(text.mid(i, step));
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        i += step;
    }
    return text.left(i).toString();
}

int Cp932ByteOffset(QStringView text, int charIndex)
{
    // charIndex counts UTF-16 units: in "aあb" index 2 gives 1 + 2 = 3.
    return Cp932Length(text.left(charIndex));
}

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace vcl
