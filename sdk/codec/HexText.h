#pragma once
// Hexadecimal and semi-octet text helpers shared by the PDU and SIM text codecs.
#include <pem/PemTypes.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Octets as upper-case hex text, two digits each.
std::string CODE_Bytes2String(std::span<const u8> octets);

// Appends each octet as two upper-case hex digits.
void CODE_StringtoHex(std::span<const u8> octets, std::string& out);

// Hex text (either case) to octets; nothing for an odd length or a character
// that is not a hex digit.
std::optional<std::vector<u8>> CODE_String2Bytes(std::string_view hex);
// The same into `out`, which holds at least hex.size() / 2 octets; false as
// above.
bool CODE_HexToOctets(std::string_view hex, u8* out);

// Swaps each pair of characters; an odd last character is paired with 'F'
// first: "12345" gives "2143F5".
std::string CODE_InvertNumbers(std::string_view digits);

// Swaps each pair of semi-octets back and drops one trailing 'F'; nothing for
// an odd length.
std::optional<std::string> CODE_SerializeNumbers(std::string_view semiOctets);
