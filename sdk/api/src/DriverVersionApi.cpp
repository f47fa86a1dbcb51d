// The installed driver's version text.
#include <string>

#include "Public/CommonConfig.h"
#include "Public/KV_LOG.h"
#include "pem/PemDeviceNames.h"
#include "pem/PemSysPath.h"

// Reads the Linux_Driver_Version key of the DRIVER_VERSION section straight into the caller's
// buffer, returning PEM_ERROR_FALSE when the reader reports 0.
s32 KV_GetDriverVersion(void* /*pReserved*/, char* pVersion, s32 size)
{
    if (pVersion == nullptr || size < 1)
        return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_FUNCTION, "FUN:KV_GetDriverVersion",
                            PEM_ERROR_INVALID_PARAMETER);
    // The path is held in a named string so that the pointer from c_str() stays valid during the
    // read.
    const std::string file = pem::sysPath("/.driverVersion.ini");
    const int found = KVCFG_ReadString("DRIVER_VERSION", "Linux_Driver_Version", pVersion, size, file.c_str());
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_FUNCTION, "FUN:KV_GetDriverVersion",
                        found ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}
