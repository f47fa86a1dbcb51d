// The request header list shared by every request of the process, with its
// defaults. A name or value that could break a request apart (CR, LF or any
// other control character) is refused.
#include "sc_stack_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

SCList* headers = nullptr;

struct Default {
    const char* name;
    const char* value;
};

// Sent with every request unless overwritten. The profile names a document of
// our own on a reserved host name: the stack claims no handset's identity.
constexpr Default kDefaults[] = {
    {"Accept", "*/*,application/vnd.wap.mms-message,text/html"},
    {"Cache-Control", "No-cache"},
    {"Accept-Charset", "utf-8"},
    {"User-Agent", "KIV-WIN N574/WAP2.0 Profile/MIDP-2.0 Configuration/CLDC-1.1"},
    {"Profile", "http://uaprof.invalid/pemdash/wap2.xml"},
    {"Accept-Language", "en"},
};

int sameName(const void* key, const void* data)
{
    return std::strcmp(static_cast<const char*>(key), static_cast<const SCHttpHead*>(data)->name);
}

bool isToken(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (*p <= ' ' || *p == ':' || *p == 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" {

void fnSCStack_Http_Head_FreeNode(SCHttpHead** entry)
{
    if (!entry || !*entry)
        return;
    std::free((*entry)->name);
    std::free((*entry)->value);
    std::free(*entry);
    *entry = nullptr;
}

void fnSCStack_Http_Head_FreeAll(void)
{
    if (!headers)
        return;
    fnSCList_Clear(headers, [](void** data) { fnSCStack_Http_Head_FreeNode(reinterpret_cast<SCHttpHead**>(data)); });
    std::free(headers);
    headers = nullptr;
}

int fnSCStack_Http_Head_Compare(const void* a, const void* b)
{
    const auto* x = static_cast<const SCHttpHead*>(a);
    const auto* y = static_cast<const SCHttpHead*>(b);
    if (!x || !y || !x->name || !y->name)
        return x == y ? 0 : -1;
    return std::strcmp(x->name, y->name);
}

s32 fnSCStack_Http_Head_Write(const char* name, const char* value)
{
    if (!isToken(name) || !wapcore::isSafeHeaderText(value, true))
        return -1;
    if (!headers) {
        headers = static_cast<SCList*>(fnSC_Malloc_Local(sizeof(SCList)));
        if (!headers)
            return -1;
    }
    char* copy = wapcore::dup(value);
    if (!copy)
        return -1;
    if (SCListNode* node = fnSCList_CompareFind(headers, name, sameName)) {
        auto* entry = static_cast<SCHttpHead*>(node->data);
        std::free(entry->value);
        entry->value = copy;
        return 0;
    }
    auto* entry = static_cast<SCHttpHead*>(fnSC_Malloc_Local(sizeof(SCHttpHead)));
    if (entry)
        entry->name = wapcore::dup(name);
    if (!entry || !entry->name || !fnSCList_AddTail(headers, entry)) {
        std::free(copy);
        fnSCStack_Http_Head_FreeNode(&entry);
        return -1;
    }
    entry->value = copy;
    return 0;
}

const char* fnSCStack_Http_Head_Read(const char* name)
{
    if (!name)
        return nullptr;
    SCListNode* node = fnSCList_CompareFind(headers, name, sameName);
    return node ? static_cast<SCHttpHead*>(node->data)->value : nullptr;
}

void fnSCStack_Http_Head_SetDefault(void)
{
    for (const Default& d : kDefaults)
        fnSCStack_Http_Head_Write(d.name, d.value);
}

} // extern "C"
