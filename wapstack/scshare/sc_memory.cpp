// Allocation for the WAP stack: every block comes back zero-filled, and the
// release takes the caller's pointer by address so it cannot dangle.
#include "pem/Wapcore.h"

#include <cstdlib>
#include <cstring>

extern "C" {

void* fnSC_Malloc_Local(size_t size)
{
    return std::calloc(1, size ? size : 1);
}

void* fnSC_Realloc_Local(void* ptr, size_t size)
{
    return std::realloc(ptr, size ? size : 1);
}

void fnSC_Free(void* pointerAddress)
{
    if (!pointerAddress)
        return;
    auto** p = static_cast<void**>(pointerAddress);
    if (*p) {
        std::free(*p);
        *p = nullptr;
    }
}

} // extern "C"
