/*
 * Expands a printf-style message into one string and passes it, with file name and type, to
 * KV_log.
 */
#include "mms/MmsLog.h"

#include <cstdarg>

#include "Public/CLog.h"

namespace pem::mms {

void KVLOG(const char* fileName, int type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = pem::log::formatText(format, args);
    va_end(args);
    KV_log(fileName, type, text.c_str());
}

} // namespace pem::mms
