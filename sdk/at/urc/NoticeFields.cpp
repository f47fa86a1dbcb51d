/*
 * Turns a notice into fields that a handler takes one after another. The text is copied into
 * line_, rewritten there if Normalised is asked for, then scanned. Each read moves on, so fields
 * must be read in notice order, unused ones included.
 */
#include "at/urc/NoticeFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "at/AtParamLine.h"

namespace pem::at::urc {
std::string_view noticeText(const AT_RES_T& result)
{
    return std::string_view(result.text, strnlen(result.text, std::min<std::size_t>(result.length, AT_RES_TEXT_SIZE)));
}

NoticeFields::NoticeFields(const AT_RES_T& result, Text form) : NoticeFields(noticeText(result), form) {}

NoticeFields::NoticeFields(std::string_view text, Text form) : line_(text), scanner_(line_)
{
    if (form == Text::Normalised && !line_.empty()) tooLong_ = !rewriteParaLine(line_);
    // Set again because the rewrite may have changed the line the scanner was first given.
    scanner_ = FieldScanner(line_);
}

s32 NoticeFields::nextHex()
{
    char word[16];
    if (!scanner_.readText(word, sizeof(word))) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(word, &end, 16);
    // "1F" gives 31; "xyz" leaves end at word and gives 0.
    return end == word ? 0 : static_cast<s32>(v);
}


s32 NoticeFields::nextInt()
{
    s32 value = 0;
    return scanner_.readInt(value) ? value : 0;
}

void NoticeFields::nextText(char* out, std::size_t size)
{
    std::memset(out, 0, size);
    if (!scanner_.readText(out, size)) {
        std::memset(out, 0, size);
        return;
    }
    restoreField(out, size);
}

} // namespace pem::at::urc
