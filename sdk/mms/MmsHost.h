#pragma once
// The host's text conversions, found by name in the process's global scope
// at each use, so the library works (with less) in a host that lacks them.
#include <optional>

#include "pem/PemMms.h"

namespace pem::mms {

PemMmsMultiByteToWideCharFn hostMultiByteToWideChar();
PemMmsWideCharToMultiByteFn hostWideCharToMultiByte();

// The composing host's message and functions; all present, or none.
struct ComposerHost {
    tCPS_NewMessageStruct* message = nullptr;
    PemMmsCpsInitFn init = nullptr;
    PemMmsCpsCheckFn check = nullptr;
    PemMmsCpsClearSlideFn clearSlide = nullptr;
    PemMmsCpsClearAttachmentFn clearAttachment = nullptr;
};
std::optional<ComposerHost> composerHost();

} // namespace pem::mms
