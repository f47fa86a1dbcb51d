#pragma once
// Loader layer over the dynamic loader, under the names the SDK uses.
#include "pem/PemTypes.h"

PEM_BEGIN_C
// dlopen(path, RTLD_NOW); prints the loader's error on stdout; NULL on failure.
void* LoadLibraryA(const char* path);
// dlsym; prints the loader's error on stdout; the address or NULL.
void* GetProcAddress(void* handle, const char* name);
// dlclose; the loader's result (-1 for a NULL handle).
int FreeLibrary(void* handle);
PEM_END_C
