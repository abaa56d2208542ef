#pragma once
// TGUID: the 16-byte identifier of interfaces, classes and notifications, with
// its braced text form "{D945C5B0-29DA-11D3-ACA5-00500463098A}".

#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vcl {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    // The braced, upper-case text form.
    QString ToString() const;

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
    friend constexpr std::strong_ordering operator<=>(const TGUID&, const TGUID&) = default;
};

static_assert(sizeof(TGUID) == 16, "a GUID is stored as its 16 bytes");

namespace detail {
constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of Count hex digits of Text from Start, or none when one is no hex digit.
constexpr std::optional<uint32_t> HexField(std::string_view text, std::size_t start, std::size_t count)
{
    uint32_t value = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}
} // namespace detail

// Reads the braced text form (hex digits in either case); none when Text is not one.
constexpr std::optional<TGUID> TryParseGuid(std::string_view text)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-'
        || text[19] != '-' || text[24] != '-')
        return std::nullopt;
    const auto d1 = detail::HexField(text, 1, 8);
    const auto d2 = detail::HexField(text, 10, 4);
    const auto d3 = detail::HexField(text, 15, 4);
    if (!d1 || !d2 || !d3)
        return std::nullopt;
    TGUID guid;
    guid.D1 = *d1;
    guid.D2 = static_cast<uint16_t>(*d2);
    guid.D3 = static_cast<uint16_t>(*d3);
    constexpr std::size_t bytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = detail::HexField(text, bytePositions[i], 2);
        if (!byte)
            return std::nullopt;
        guid.D4[i] = static_cast<uint8_t>(*byte);
    }
    return guid;
}

// A GUID constant from its text form; malformed text does not compile.
consteval TGUID Guid(std::string_view text)
{
    const std::optional<TGUID> guid = TryParseGuid(text);
    if (!guid)
        throw "malformed GUID text";
    return *guid;
}

inline constexpr TGUID GUID_NULL{};

// A new random (version 4) GUID.
TGUID NewGuid();

} // namespace vcl

template <>
struct std::hash<vcl::TGUID> {
    std::size_t operator()(const vcl::TGUID& guid) const noexcept;
};
