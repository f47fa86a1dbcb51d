// Run-time lookup of the host's names; nothing here is linked against the host.
#include "mms/MmsHost.h"

#include <dlfcn.h>

namespace pem::mms {

PemMmsMultiByteToWideCharFn hostMultiByteToWideChar()
{
    // dlsym gives null when no loaded object exports the name, so the caller has to test the
    // pointer before calling through it.
    return reinterpret_cast<PemMmsMultiByteToWideCharFn>(dlsym(RTLD_DEFAULT, "MultiByteToWideChar"));
}

PemMmsWideCharToMultiByteFn hostWideCharToMultiByte()
{
    return reinterpret_cast<PemMmsWideCharToMultiByteFn>(dlsym(RTLD_DEFAULT, "WideCharToMultiByte"));
}

std::optional<ComposerHost> composerHost()
{
    ComposerHost host;
    // This is the address of the host's own variable, not a copy: what is written through it
    // changes the host's message.
    host.message = static_cast<tCPS_NewMessageStruct*>(dlsym(RTLD_DEFAULT, "tCPS_NewMessage"));
    host.init = reinterpret_cast<PemMmsCpsInitFn>(dlsym(RTLD_DEFAULT, "CPSInitNewMMStruct"));
    host.check = reinterpret_cast<PemMmsCpsCheckFn>(dlsym(RTLD_DEFAULT, "CPSCheckNewMMStruct"));
    host.clearSlide = reinterpret_cast<PemMmsCpsClearSlideFn>(dlsym(RTLD_DEFAULT, "CPSClearSlideStruct"));
    host.clearAttachment = reinterpret_cast<PemMmsCpsClearAttachmentFn>(dlsym(RTLD_DEFAULT, "CPSClearAttachment"));
    // One missing name discards them all, so a caller holding a ComposerHost can use each pointer
    // without a test.
    if (!host.message || !host.init || !host.check || !host.clearSlide || !host.clearAttachment)
        return std::nullopt;
    return host;
}

} // namespace pem::mms
