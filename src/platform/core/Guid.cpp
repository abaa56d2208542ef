/*
 * Formats GUIDs as text, makes random ones and hashes them for unordered containers.
 */
#include "platform/core/Guid.h"

#include <QUuid>

#include <cstring>

namespace vcl {

namespace {
// Emits exactly digits characters, highest first, keeping leading zeros: 0x2A with 4 digits uses
// shifts 12, 8, 4 and 0 and gives "002A".
void AppendHex(QString& text, uint32_t value, int digits)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += QLatin1Char(hexDigits[(value >> shift) & 0xF]);
}
} // namespace

QString TGUID::ToString() const
{
    QString text;
    text.reserve(38);
    text += QLatin1Char('{');
    AppendHex(text, D1, 8);
    text += QLatin1Char('-');
    AppendHex(text, D2, 4);
    text += QLatin1Char('-');
    AppendHex(text, D3, 4);
    text += QLatin1Char('-');
    for (int i = 0; i < 8; ++i) {
        // The first two bytes of D4 form the fourth group and the other six the fifth.
        if (i == 2)
            text += QLatin1Char('-');
        AppendHex(text, D4[i], 2);
    }
    text += QLatin1Char('}');
    return text;
}

TGUID NewGuid()
{
    const QUuid uuid = QUuid::createUuid();
    TGUID guid;
    guid.D1 = uuid.data1;
    guid.D2 = uuid.data2;
    guid.D3 = uuid.data3;
    std::memcpy(guid.D4, uuid.data4, sizeof guid.D4);
    return guid;
}

} // namespace vcl

std::size_t std::hash<vcl::TGUID>::operator()(const vcl::TGUID& guid) const noexcept
{
    // FNV-1a over the 16 bytes.
    unsigned char bytes[sizeof guid];
    // The fields fill all 16 bytes (4 + 2 + 2 + 8) with no padding, so equal GUIDs give equal
    // hashes.
    std::memcpy(bytes, &guid, sizeof guid);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}
