// The CDMA form of the network-type step (AT^SYSINFO) and its service type;
// kept for CDMA modems, not part of the refresh sequence.
#include "at/vendor/CdmaExecutors.h"
#include "pem/PemErrors.h"
#include "pem/PemNetwork.h"
#include "services/NetworkCache.h"
#include "services/NetworkRefresh.h"
#include "services/Network_Access_Service.h"

int _GetCdmaServiceType(int first, int second)
{
    if (first && second) return 4;
    if (first) return 2;
    if (second) return 3;
    return 0;
}

int _RefreshSysinfoInfo(void)
{
    s32 service = 0, domain = 0, roaming = 0, systemMode = 0, simState = 0;
    if (SYSINFO_Exec(&service, &domain, &roaming, &systemMode, &simState) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    pem::services::network::_TranslateDomain(domain);
    pem::services::network::g_Roaming = roaming == 0 ? KV_HOME : KV_ROAMING;
    return PEM_ERROR_SUCCESS;
}
