// The stack's own names for resizing and copying.
#include "pem/Wapcore.h"

extern "C" {

void* fnSCStack_ReMalloc(void* ptr, size_t size)
{
    return fnSC_Realloc_Local(ptr, size);
}

char* fnSCStack_StrDup(const char* s)
{
    return fnSC_STRDUP(s);
}

} // extern "C"
