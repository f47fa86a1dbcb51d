/*
 * Moves 7-bit codes in and out of octets in two ways. CODE_Encode7bit and CODE_Decode7bit stream
 * from the first bit and hand leftover bits on in a carry. The user data functions compute each
 * septet's bit position as 7 times its number instead, so they can start behind a header or at any
 * septet.
 */
#include "codec/SeptetPacking.h"

#include <algorithm>

std::vector<u8> CODE_Encode7bit(std::span<const u8> septets) {
    std::vector<u8> octets;
    octets.reserve(septets.size());
    u8 carry = 0;  // bits of the previous septet not yet written
    for (size_t i = 0; i < septets.size(); ++i) {
        const u8 septet = septets[i] & 0x7F;
        const unsigned shift = i % 8;
        // The carry is empty here, because the septet before it was shifted right by 7. Eight
        // septets thus fill exactly seven octets.
        if (shift == 0) {
            carry = septet;
            continue;
        }
        // For 0x68, 0x65, 0 the second septet gives 0x68 | 0x80 = 0xE8 and carries 0x32, which the
        // closing 0 writes out.
        octets.push_back(static_cast<u8>(carry | (septet << (8 - shift))));
        carry = static_cast<u8>(septet >> shift);
    }
    return octets;
}

std::vector<u8> CODE_Decode7bit(std::span<const u8> octets) {
    std::vector<u8> septets;
    septets.reserve(octets.size() + octets.size() / 7);
    u8 carry = 0;  // high bits of the previous octet
    for (size_t i = 0; i < octets.size(); ++i) {
        const unsigned shift = i % 7;
        const u8 octet = octets[i];
        septets.push_back(static_cast<u8>(((octet << shift) | carry) & 0x7F));
        carry = static_cast<u8>(octet >> (7 - shift));
        // Seven octets hold 56 bits, so after the seventh the carry is itself a full septet and
        // must be written before the cycle restarts.
        if (shift == 6) {
            septets.push_back(carry & 0x7F);
            carry = 0;
        }
    }
    return septets;
}

// Six octets are 48 bits: 54 / 7 = 7 septets, which leaves one fill bit.
size_t CODE_HeaderSeptets(size_t headerOctets) { return (8 * headerOctets + 6) / 7; }

std::vector<u8> CODE_PackUserData(std::span<const u8> header, std::span<const u8> septets) {
    const size_t bits = 7 * (CODE_HeaderSeptets(header.size()) + septets.size());
    std::vector<u8> octets((bits + 7) / 8, 0);
    std::copy(header.begin(), header.end(), octets.begin());
    size_t bit = 7 * CODE_HeaderSeptets(header.size());
    for (const u8 s : septets) {
        const unsigned value = s & 0x7Fu;
        const size_t at = bit / 8;
        const unsigned shift = bit % 8;
        octets[at] = static_cast<u8>(octets[at] | (value << shift));
        // At shift 0 or 1 the septet ends inside this octet. Touching the next one would run past
        // the buffer when this is the last septet.
        if (shift > 1) octets[at + 1] = static_cast<u8>(octets[at + 1] | (value >> (8 - shift)));
        bit += 7;
    }
    return octets;
}

size_t CODE_UnpackSeptets(std::span<const u8> octets, size_t first, size_t count, std::span<u8> out) {
    const size_t available = octets.size() * 8 / 7;
    // A start beyond the last whole septet makes end equal to first, so the loop is skipped and
    // the result is 0.
    const size_t end = first >= available ? first : std::min({available, first + count, first + out.size()});
    for (size_t n = first; n < end; ++n) {
        const size_t bit = 7 * n;
        const size_t at = bit / 8;
        const unsigned shift = bit % 8;
        unsigned value = octets[at] >> shift;
        if (shift > 1) value |= static_cast<unsigned>(octets[at + 1]) << (8 - shift);
        out[n - first] = static_cast<u8>(value & 0x7F);
    }
    return end - first;
}

std::vector<u8> CODE_UnpackSeptets(std::span<const u8> octets, size_t first, size_t count) {
    const size_t available = octets.size() * 8 / 7;
    std::vector<u8> septets(first >= available ? 0 : std::min(available, first + count) - first);
    CODE_UnpackSeptets(octets, first, count, septets);
    return septets;
}
