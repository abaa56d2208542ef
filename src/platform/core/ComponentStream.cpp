/*
 * Writes and reads a root component through TWriter and TReader, either bare or behind a resource
 * header. The wrapped form is the bare form with a header in front, so the Res functions handle
 * the header and leave the rest to the plain ones. The length is known only after the body is
 * written, so writing needs a stream that can go back to an earlier position. Reading goes
 * strictly forward.
 */
#include "platform/core/ComponentStream.h"

#include "platform/core/Component.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Stream.h"
#include "platform/core/Writer.h"

#include <QtEndian>

#include <limits>

namespace vcl {

namespace {

constexpr uint8_t ResourceMark = 0xFF;
constexpr uint16_t RawDataType = 10;
constexpr uint16_t MemoryFlags = 0x1030;
constexpr int ResourceNameMax = 63;

void WriteLittleEndian16(TStream& stream, uint16_t value)
{
    // Fixes the byte order in the stream whatever the machine's own order is.
    const uint16_t le = qToLittleEndian(value);
    stream.WriteBuffer(&le, sizeof le);
}

void WriteLittleEndian32(TStream& stream, int32_t value)
{
    const int32_t le = qToLittleEndian(value);
    stream.WriteBuffer(&le, sizeof le);
}

// Only the letters a-z are raised; other characters stay as they are.
QByteArray ResourceName(const QString& name)
{
    QString upper = name;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    // The limit counts CP932 bytes, not characters: of 40 double-byte characters 31 remain (62
    // bytes), as one more would make 64.
    return ToCp932(TruncateToCp932Bytes(upper, ResourceNameMax));
}

// Writes the header with a zero length; answers the position of the length field.
int64_t WriteResourceHeader(TStream& stream, const QString& resName)
{
    stream.WriteBuffer(&ResourceMark, 1);
    WriteLittleEndian16(stream, RawDataType);
    const QByteArray name = ResourceName(resName);
    stream.WriteBuffer(name.constData(), static_cast<int32_t>(name.size()));
    const uint8_t terminator = 0;
    stream.WriteBuffer(&terminator, 1);
    WriteLittleEndian16(stream, MemoryFlags);
    // For the name "FORM1" the mark, type, name, terminator and flags take 1 + 2 + 5 + 1 + 2
    // bytes, so the length field lies 11 bytes into a header of 15.
    const int64_t lengthPosition = stream.Position();
    WriteLittleEndian32(stream, 0);
    return lengthPosition;
}

[[noreturn]] void ResourceFormatError()
{
    throw EReadError(QStringLiteral("不正なストリーム フォーマット"));
}

// Checks the mark and the type, then skips the name and the flags and length.
void ReadResourceHeader(TStream& stream)
{
    uint8_t mark = 0;
    stream.ReadBuffer(&mark, 1);
    uint16_t type = 0;
    stream.ReadBuffer(&type, sizeof type);
    if (mark != ResourceMark || qFromLittleEndian(type) != RawDataType)
        ResourceFormatError();
    // The name has no stored length, so it is read byte by byte up to its zero terminator;
    // starting c at 1 lets the loop begin.
    for (uint8_t c = 1; c != 0;)
        stream.ReadBuffer(&c, 1);
    // Two bytes of flags and four of length, read only to reach the body. The length is not used,
    // so the component reader itself finds where the data ends.
    uint8_t flagsAndLength[6];
    stream.ReadBuffer(flagsAndLength, sizeof flagsAndLength);
}

} // namespace

void WriteComponent(TStream& stream, TComponent& root)
{
    TWriter writer(stream);
    writer.WriteRootComponent(root);
}

void WriteComponentRes(TStream& stream, const QString& resName, TComponent& root)
{
    const int64_t lengthPosition = WriteResourceHeader(stream, resName);
    const int64_t start = stream.Position();
    WriteComponent(stream, root);
    const int64_t end = stream.Position();
    // Checked before the cast to the 32-bit field. On failure the body is already in the stream
    // and the length still zero.
    if (end - start > std::numeric_limits<int32_t>::max())
        throw EWriteError(QStringLiteral("ストリームへの書き込みエラー"));
    // The length covers the body without the header. Positions are taken from the stream, so the
    // resource may start anywhere in it, and going back to the end lets later writes follow the
    // body.
    stream.SetPosition(lengthPosition);
    WriteLittleEndian32(stream, static_cast<int32_t>(end - start));
    stream.SetPosition(end);
}

std::unique_ptr<TComponent> ReadComponent(TStream& stream)
{
    TReader reader(stream);
    return std::unique_ptr<TComponent>(reader.ReadRootComponent(nullptr));
}

void ReadComponent(TStream& stream, TComponent& instance)
{
    TReader reader(stream);
    reader.ReadRootComponent(&instance);
}

std::unique_ptr<TComponent> ReadComponentRes(TStream& stream)
{
    ReadResourceHeader(stream);
    return ReadComponent(stream);
}

void ReadComponentRes(TStream& stream, TComponent& instance)
{
    ReadResourceHeader(stream);
    ReadComponent(stream, instance);
}

} // namespace vcl
