/*
 * Fills both counts from one modem query chosen by device family; any result but success
 * overwrites both, so a half-filled pair never reaches the caller.
 */
#include "services/RetryCounters.h"

#include "Public/SdkConfig.h"
#include "at/vendor/VendorSimSettings.h"
#include "pem/PemErrors.h"

namespace pem::services {

bool readRetryCounters(RetryCounters& counters)
{
    const int result = SDKCFG_DeviceTypeIsIcera() ? PINNUM_Read(&counters.pin, &counters.puk)
                                                  : ZPINPUK_Test(&counters.pin, &counters.puk);
    if (result == PEM_ERROR_SUCCESS) return true;
    counters.pin = kUnknownRetries;
    counters.puk = kUnknownRetries;
    return false;
}

} // namespace pem::services
