// Bounded printf-style formatting through the APR formatter: the text is
// always terminated and never longer than its area.
#include "pem/Wapcore.h"

#include <apr_lib.h>

#include <cstdarg>

namespace {

// The formatter's output window. A bounded area stops the formatter when it is
// full; a counting area (size 0) rewinds its scratch so only the count grows.
struct Area {
    apr_vformatter_buff_t buff;
    char* begin;
    bool counting;
};

int flushArea(apr_vformatter_buff_t* b)
{
    auto* area = reinterpret_cast<Area*>(b);
    if (!area->counting)
        return -1;
    b->curpos = area->begin;
    return 0;
}

} // namespace

extern "C" {

s32 fnSCRTL_vsnprintf(char* text, size_t size, const char* format, va_list arguments)
{
    if (!format)
        return 0;
    char scratch[64];
    Area area{};
    area.counting = size == 0 || !text;
    area.begin = area.counting ? scratch : text;
    area.buff.curpos = area.begin;
    area.buff.endpos = area.counting ? scratch + sizeof scratch : text + size - 1;
    va_list copy;
    va_copy(copy, arguments);
    const int count = apr_vformatter(flushArea, &area.buff, format, copy);
    va_end(copy);
    if (area.counting)
        return count;
    *area.buff.curpos = 0;
    return count < 0 ? static_cast<s32>(size) : count;
}

s32 fnSCRTL_snprintf(char* text, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const s32 n = fnSCRTL_vsnprintf(text, size, format, arguments);
    va_end(arguments);
    return n;
}

} // extern "C"
