// Run-time lookup of the host's names; nothing here is linked against the host.
#include "mms/MmsHost.h"

#include <dlfcn.h>

namespace pem::mms {

PemMmsMultiByteToWideCharFn hostMultiByteToWideChar()
{
    return reinterpret_cast<PemMmsMultiByteToWideCharFn>(dlsym(RTLD_DEFAULT, "MultiByteToWideChar"));
}

PemMmsWideCharToMultiByteFn hostWideCharToMultiByte()
{
    return reinterpret_cast<PemMmsWideCharToMultiByteFn>(dlsym(RTLD_DEFAULT, "WideCharToMultiByte"));
}

} // namespace pem::mms
