#pragma once
// Octet-level encoders of the WSP/MMS encapsulation. Every encoder appends to
// a growing buffer, so no field can run past its room.
#include <cstdint>
#include <string_view>
#include <vector>

namespace pem::mms {

using Octets = std::vector<uint8_t>;

// Text up to its first 0, then the terminating 0.
void EncodeString(Octets& out, std::string_view text);
// Quote octet 0x7F, the text, 0.
void EncodeTextString(Octets& out, std::string_view text);
// Uintvar of a value below 2^31 into out[0..4]; returns the octets written (1..5).
int CompactUintvar(uint8_t out[5], uint32_t value);
void EncodeUintvar(Octets& out, uint32_t value);
// Value-length: one octet up to 30, else 0x1F and a Uintvar; returns octets written.
int EncodeValueLength(Octets& out, uint32_t length);
// Octets a value needs as a Multi-octet-integer (0 for 0).
int GetLongIntLength(uint64_t value);
// The value big-endian in GetLongIntLength(value) octets, no length prefix.
void LongInt2Octets(Octets& out, uint64_t value);
// A Long-integer: Short-length then the octets (a 0 value is written as one 0 octet).
void EncodeLongInteger(Octets& out, uint64_t value);
// An address: e-mail addresses (with '@') as given, result 0; otherwise a
// telephone number with "/TYPE=PLMN", result 1. A first octet >= 0x80 is quoted.
int EncodeAddressString(Octets& out, std::string_view address);
// Encoded-string-value in UTF-8 (Value-length, 0xEA, quoted text); a single 0
// octet when the text cannot be converted.
void EncodeEncodedString(Octets& out, const wchar_t* wide);
// A malloc'd copy of the octets (with a 0 after them, not counted), its size
// in length; none when memory runs out.
uint8_t* copyOut(const Octets& octets, int32_t* length);

} // namespace pem::mms
