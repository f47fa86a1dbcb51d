#pragma once
// Zero-filled allocation of object records (records of function pointers).
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C
// A zero-filled block of size bytes (free with free()); NULL when memory is short.
void* newObject(size_t size);
PEM_END_C
