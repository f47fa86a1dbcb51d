// Registration, signal and operator selection.
#include "at/exec/Standard_Network_AtWrapper.h"

#include <string>

#include "Public/SdkConfig.h"
#include "at/AtParsers.h"
#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCsq = 9;
constexpr u16 kCops = 61;
constexpr u16 kCreg = 63;
constexpr u16 kCgreg = 66;

} // namespace

int CREG_Set(s32 n)
{
    return runCommandWith(kCreg, AT_FORM_SET, "%d", n);
}

int CREG_Read(_KV_RES_CREG_T* creg)
{
    if (creg == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCreg, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // Reached only after a successful exchange, so a failed query leaves *creg as it was.
    readCregAnswer(exchange.data(), *creg);
    return PEM_ERROR_SUCCESS;
}

int CGREG_Set(s32 n)
{
    return runCommandWith(kCgreg, AT_FORM_SET, "%d", n);
}

int CGREG_Read(s32 values[2])
{
    if (values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCgreg, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readCgregAnswer(exchange.data(), values);
    return PEM_ERROR_SUCCESS;
}

int CSQ_Exec(s32* rssi)
{
    if (rssi == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCsq, AT_FORM_EXEC);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readCsqAnswer(exchange.data(), *rssi);
    return PEM_ERROR_SUCCESS;
}

int COPS_Read(_KV_COPS_PARA_T* cops)
{
    if (cops == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCops, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readCopsAnswer(exchange.data(), *cops);
    return PEM_ERROR_SUCCESS;
}

int COPS_Set(const _KV_COPS_PARA_T* cops)
{
    // The device type is asked for on each call; a caller that already knows it can use
    // COPS_SetFor directly.
    return COPS_SetFor(cops, SDKCFG_DeviceTypeIsIcera());
}

// Only the mode is sent, so no record has to be filled and the Icera difference plays no part.
int COPS_SetAutomatic(void) { return runCommandWith(kCops, AT_FORM_SET, "%d", 0); }

int COPS_SetFor(const _KV_COPS_PARA_T* cops, int isIcera)
{
    if (cops == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    std::string params;
    // copsSetParams builds the whole parameter text and can refuse the record, in which case
    // nothing is sent. isIcera is a C int, and any non-zero value counts as true.
    if (copsSetParams(*cops, isIcera != 0, params) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    // The text is passed through "%s" and not as the format itself, so that a percent sign in it
    // is not read as a conversion.
    return runCommandWith(kCops, AT_FORM_SET, "%s", params.c_str());
}

int COPS_Test(AT_COPS_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCops, AT_FORM_TEST);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The operators alone, in whatever shape the modem sent them.
    const std::string_view answer = exchange.data();
    // A string_view promises no terminator, so the length goes along with the pointer. The result
    // is success whatever the scan held; the caller has to look into the list.
    COPS_ReadOperatorScan(answer.data(), static_cast<u32>(answer.size()), list);
    return PEM_ERROR_SUCCESS;
}
