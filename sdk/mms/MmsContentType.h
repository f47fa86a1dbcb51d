#pragma once
// Content types: the well-known WSP table and the short, text and general
// forms with their parameters. Readers are bounded by the cursor's end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mms/MMS_Coder.h"
#include "mms/MMS_Decoder.h"

namespace pem::mms {

struct ContentTypeRecord {
    std::optional<std::string> type; // none for an unknown well-known code
    std::optional<std::string> name; // Name parameter
    bool hasCharset = false;
    uint32_t charset = 0;
};

constexpr uint8_t kNotWellKnown = 255;

// Index of the type in the well-known table (exact, case-sensitive), or 255.
uint8_t EncodeContentType(std::string_view type);
// The table's text for a code, or none above 0x34.
std::optional<std::string> DecodeWellKnownContentType(uint8_t code);
// Any form; length = octets consumed.
std::optional<ContentTypeRecord> GetContentType(Cursor& cur, size_t* length = nullptr);
// The general form (Value-length, media, parameters); length = octets of the whole field.
std::optional<ContentTypeRecord> ParseContentTypeWithParam(Cursor& cur, size_t* length = nullptr);
// The media of a type: its code | 0x80 when well-known, else the text and 0.
void EncodeMediaType(Octets& out, std::string_view type);

} // namespace pem::mms
