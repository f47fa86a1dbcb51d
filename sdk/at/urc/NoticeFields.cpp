#include "at/urc/NoticeFields.h"

#include <algorithm>
#include <cstring>

#include "at/AtParamLine.h"

namespace pem::at::urc {
namespace {

std::string noticeText(const AT_RES_T& result, NoticeFields::Text form)
{
    std::string line(result.text, strnlen(result.text, std::min<std::size_t>(result.length, AT_RES_TEXT_SIZE)));
    if (form == NoticeFields::Text::Normalised) rewriteParaLine(line);
    return line;
}

} // namespace

NoticeFields::NoticeFields(const AT_RES_T& result, Text form)
    : line_(noticeText(result, form)), scanner_(line_)
{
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
