#pragma once
// C-callable form of pem::sysPath (pem/PemSysPath.h) for the SDK's C-style code.
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C
// Writes the file path of a fixed system path ("/dev/atttyUSB0") under
// PEM_SYSROOT into buffer (size bytes, always terminated when size > 0).
// Returns the length of the full path; when that is size or more the buffer
// holds an empty text and must not be used.
size_t PemSysPath(const char* logical, char* buffer, size_t size);
PEM_END_C
