#pragma once
// The descriptor wrapper lives in the runtime (Public/UniqueFd.h); this name
// stays for the code that still includes it from here.
#include "Public/UniqueFd.h"

namespace pem::ports {
using pem::UniqueFd;
} // namespace pem::ports
