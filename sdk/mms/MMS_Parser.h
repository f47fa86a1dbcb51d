#pragma once
// The presentation of a received message: a tag scanner for the SMIL subset
// MMS uses (not a general XML parser), the slides bound to the message's
// parts, and the parts no slide refers to as attachments. One parse at a time.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pem/PemMms.h"

namespace pem::mms {

// While set (initially), a parse traces the presentation text it reads.
extern int parser_debug;

// 1 when the view was built (from the presentation, or as attachments only), else 0.
int fnPAR_SmilParserEntry(const uint8_t* body, int32_t length);
// Releases the view and the split body; the view is empty again.
void fnPAR_SmilFree();
// The view of the last parse.
const tSMIL_ViewStruct& smilView();
// Writes the view for a developer to read: the root size, then each slide's
// duration and its elements' fields, then the attachments (standard output
// unless another stream is given).
void outputViewStruct(std::FILE* out = stdout);

// Tag identities: index in the known-tag table, or -1.
int SmilIsTag(std::string_view name);
struct SmilTag {
    int kind = 0; // 1 opening, 2 closing, 3 empty
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; // last written first
};
std::optional<SmilTag> SmilParseTag(std::string_view raw);
uint32_t ColorToInt(std::string_view value);
int32_t SmilTime(std::string_view value);

} // namespace pem::mms
