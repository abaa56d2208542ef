#include "support/MetafileRecords.h"

#include "platform/core/MemoryStream.h"

#include <cstring>

namespace metafiletest {

void Put16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

void PutFloat(QByteArray& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(out, bits);
}

QByteArray Utf16(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        Put16(out, c.unicode());
    while (out.size() % 4)
        out.append('\0');
    return out;
}

void TEmfWriter::Record(uint32_t type, std::initializer_list<int32_t> fields)
{
    QByteArray params;
    for (int32_t f : fields)
        Put32(params, static_cast<uint32_t>(f));
    Raw(type, params);
}

void TEmfWriter::Raw(uint32_t type, const QByteArray& params)
{
    Put32(FRecords, type);
    Put32(FRecords, static_cast<uint32_t>(8 + params.size()));
    FRecords.append(params);
    ++FCount;
}

QByteArray TEmfWriter::Finish(vcl::TRect frame, vcl::TSize device, vcl::TSize millimeters, uint16_t handles) const
{
    QByteArray records = FRecords;
    Put32(records, 14); // EMR_EOF
    Put32(records, 20);
    Put32(records, 0);
    Put32(records, 16);
    Put32(records, 20);
    QByteArray header;
    Put32(header, 1);
    Put32(header, 88);
    for (int32_t v : {0, 0, device.cx - 1, device.cy - 1})
        Put32(header, static_cast<uint32_t>(v));
    for (int32_t v : {frame.Left, frame.Top, frame.Right, frame.Bottom})
        Put32(header, static_cast<uint32_t>(v));
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    Put32(header, static_cast<uint32_t>(88 + records.size()));
    Put32(header, static_cast<uint32_t>(FCount + 2));
    Put16(header, handles);
    Put16(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, static_cast<uint32_t>(device.cx));
    Put32(header, static_cast<uint32_t>(device.cy));
    Put32(header, static_cast<uint32_t>(millimeters.cx));
    Put32(header, static_cast<uint32_t>(millimeters.cy));
    return header + records;
}

void TWmfWriter::Record(uint16_t function, std::initializer_list<int16_t> words)
{
    QByteArray params;
    for (int16_t w : words)
        Put16(params, static_cast<uint16_t>(w));
    Raw(function, params);
}

void TWmfWriter::Raw(uint16_t function, QByteArray params)
{
    if (params.size() % 2)
        params.append('\0');
    Put32(FRecords, static_cast<uint32_t>(3 + params.size() / 2));
    Put16(FRecords, function);
    FRecords.append(params);
}

QByteArray TWmfWriter::Finish(vcl::TRect box, uint16_t inch, uint16_t objects) const
{
    QByteArray records = FRecords;
    Put32(records, 3);
    Put16(records, 0); // META_EOF
    QByteArray out;
    Put32(out, 0x9AC6CDD7);
    Put16(out, 0);
    for (int32_t v : {box.Left, box.Top, box.Right, box.Bottom})
        Put16(out, static_cast<uint16_t>(v));
    Put16(out, inch);
    Put32(out, 0);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= static_cast<uint16_t>(static_cast<uint8_t>(out[2 * i]) | (static_cast<uint8_t>(out[2 * i + 1]) << 8));
    Put16(out, sum);
    const uint32_t words = static_cast<uint32_t>((18 + records.size()) / 2);
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put16(out, static_cast<uint16_t>(words));
    Put16(out, static_cast<uint16_t>(words >> 16));
    Put16(out, objects);
    Put32(out, 0);
    Put16(out, 0);
    return out + records;
}

void LoadMetafile(vcl::TMetafile& metafile, const QByteArray& bytes)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    metafile.LoadFromStream(stream);
}

} // namespace metafiletest
