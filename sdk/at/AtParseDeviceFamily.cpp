// The parsers whose answer format depends on the device family, bound to the
// configured family.
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/AtParsers.h"

int CPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list)
{
    return CPBR_SetATResProcessFor(response, list, SDKCFG_DeviceTypeIsIcera());
}

int CMGD_TestATResProcess(const AT_RES_T* response, AT_CMGD_LIST_T* list)
{
    return CMGD_TestATResProcessFor(response, list, CMGD_ReadsIceraRange());
}

int CMGD_ReadsIceraRange(void) { return pem::variant::kIceraDeleteRange && SDKCFG_DeviceTypeIsIcera() != 0; }
