#pragma once
// Packing of GSM 7-bit septets into octets, least significant bit first.
#include <pem/PemTypes.h>

#include <span>
#include <vector>

// Packs septets (masked to 7 bits). An octet is emitted only when the septet
// after it is processed, so callers append one 0 septet after the last real
// one: n septets and the 0 give ceil(7n/8) octets.
std::vector<u8> CODE_Encode7bit(std::span<const u8> septets);

// Unpacks octets into septets: n octets give n + n/7 septets.
std::vector<u8> CODE_Decode7bit(std::span<const u8> octets);
