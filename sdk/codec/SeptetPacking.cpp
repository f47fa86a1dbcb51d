#include "codec/SeptetPacking.h"

std::vector<u8> CODE_Encode7bit(std::span<const u8> septets) {
    std::vector<u8> octets;
    octets.reserve(septets.size());
    u8 carry = 0;  // bits of the previous septet not yet written
    for (size_t i = 0; i < septets.size(); ++i) {
        const u8 septet = septets[i] & 0x7F;
        const unsigned shift = i % 8;
        if (shift == 0) {
            carry = septet;
            continue;
        }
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
        if (shift == 6) {
            septets.push_back(carry & 0x7F);
            carry = 0;
        }
    }
    return septets;
}
