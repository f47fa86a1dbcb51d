/*
 * Wraps dlopen, dlsym and dlclose, logging the loader's pending error text after a load or lookup.
 */
#include "Public/dl.h"

#include "Public/KV_LOG.h"
#include <cstdio>
#include <dlfcn.h>

namespace {
void printLoaderError() {
    if (const char* err = dlerror()) KVLOG_Interface(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_ERROR, "%s", err);
}
} // namespace

void* LoadLibraryA(const char* path) {
    // Clears any older error, so that what printLoaderError finds afterwards comes from this call
    // alone.
    dlerror();
    void* handle = path ? dlopen(path, RTLD_NOW) : nullptr;
    printLoaderError();
    return handle;
}

void* GetProcAddress(void* handle, const char* name) {
    if (!handle || !name) return nullptr;
    dlerror();
    void* address = dlsym(handle, name);
    printLoaderError();
    return address;
}

int FreeLibrary(void* handle) {
    return handle ? dlclose(handle) : -1;
}
