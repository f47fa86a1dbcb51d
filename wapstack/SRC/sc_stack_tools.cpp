// Checks of the texts that go into a request, and owned copies.
#include "sc_stack_internal.h"

#include <cstring>

namespace wapcore {

bool isSafeHeaderText(const char* text, bool blanksAllowed)
{
    if (!text)
        return false;
    // Read as unsigned so that bytes from 0x80 up do not turn negative and fall below 0x20 as
    // control characters.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 || *p == 0x7f) {
            if (!(blanksAllowed && *p == '\t'))
                return false;
        } else if (*p == ' ' && !blanksAllowed) {
            return false;
        }
    }
    return true;
}

char* dup(const char* s)
{
    return s ? fnSC_MEMSTRCOPY(s) : nullptr;
}

// Copies by size, so a NUL inside s is copied too; the final byte is left as the allocator
// delivered it.
char* dup(const std::string& s)
{
    auto* copy = static_cast<char*>(fnSC_Malloc_Local(s.size() + 1));
    if (copy)
        std::memcpy(copy, s.data(), s.size());
    return copy;
}

} // namespace wapcore
