#pragma once
// Octet-level decoders of the WSP/MMS encapsulation. Every decoder reads
// through a cursor that knows the end of the received octets and fails a
// field that would run past it (nothing is returned, the cursor stays put).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pem::mms {

struct Cursor {
    const uint8_t* pos;
    const uint8_t* end;

    size_t left() const { return static_cast<size_t>(end - pos); }
    bool atEnd() const { return pos >= end; }
};

// Uintvar of at most five octets.
std::optional<uint32_t> OctetsToUintvar(Cursor& cur);
// Value-length: an octet below 31, or 31 and a Uintvar. Any other octet gives
// 0 and leaves the cursor.
std::optional<uint32_t> GetLengthValue(Cursor& cur);
// Long-integer: Short-length (1..8) and big-endian octets; the cursor steps over both.
std::optional<uint64_t> OctetsToLongInt(Cursor& cur);
// Integer-value: a Short-integer (octet >= 0x80) or a Long-integer.
std::optional<uint64_t> DecodeIntegerValue(Cursor& cur);
// Text up to its 0; length = characters without the 0.
std::optional<std::string> DecodeString(Cursor& cur, size_t* length = nullptr);
// Text-string: a leading quote 0x7F is dropped; length counts from the first octet.
std::optional<std::string> MyDecodeTextString(Cursor& cur, size_t* length = nullptr);
// Octets up to (not including) the next 0x85 / 0x8D; the cursor ends on it.
std::optional<std::string> MyDecodeMessageIdString(Cursor& cur, size_t* length = nullptr);
std::optional<std::string> MyDecodeTransactionIdString(Cursor& cur, size_t* length = nullptr);
// Address: quote dropped; a telephone number loses everything from its first '/'.
// length = octets consumed, quote and 0 included.
std::optional<std::string> DecodeAddressString(Cursor& cur, size_t* length = nullptr);
// Encoded-string-value to wide text; length = octets before the terminating 0.
std::optional<std::wstring> DecodeEncodedString(Cursor& cur, size_t* length = nullptr);

} // namespace pem::mms
