#pragma once
// The host's text conversions, found by name in the process's global scope
// at each use, so the library works (with less) in a host that lacks them.
#include "pem/PemMms.h"

namespace pem::mms {

PemMmsMultiByteToWideCharFn hostMultiByteToWideChar();
PemMmsWideCharToMultiByteFn hostWideCharToMultiByte();

} // namespace pem::mms
