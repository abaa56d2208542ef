/*
 * Holds a set of enumeration members as one 32-bit mask in which the member with ordinal n is bit
 * n. The operators combine two masks and return a new set, while Include and Exclude change the
 * set in place.
 */
#pragma once
// TSet<E>: the class library's small sets over an enumeration whose ordinals lie in 0..31.

#include <cstdint>
#include <initializer_list>

namespace vcl {

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E m : members)
            FBits |= Bit(m);
    }

    // Takes the mask unchanged, so bits that belong to no member stay and count in Empty and ==.
    static constexpr TSet FromBits(uint32_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return FBits; }

    constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E m) { FBits |= Bit(m); return *this; }
    constexpr TSet& Exclude(E m) { FBits &= ~Bit(m); return *this; }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    // Ordinal 3 gives 8; an ordinal of 32 or more would make the shift undefined.
    static constexpr uint32_t Bit(E m) { return uint32_t(1) << static_cast<uint32_t>(m); }
    uint32_t FBits = 0;
};

} // namespace vcl
