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

// Septets taken by a user data header of that many octets and its fill bits:
// ceil(8 × octets / 7).
size_t CODE_HeaderSeptets(size_t headerOctets);

// GSM 7-bit user data: the header octets, fill bits up to the next septet
// boundary, then the septets (masked to 7 bits), least significant bit first.
// The result holds ceil(7 × (header septets + septets) / 8) octets.
std::vector<u8> CODE_PackUserData(std::span<const u8> header, std::span<const u8> septets);

// Up to count septets read from septet number `first` of packed octets;
// fewer when the octets end first.
std::vector<u8> CODE_UnpackSeptets(std::span<const u8> octets, size_t first, size_t count);
// The same into `out` (at most out.size() septets); the count written.
size_t CODE_UnpackSeptets(std::span<const u8> octets, size_t first, size_t count, std::span<u8> out);
