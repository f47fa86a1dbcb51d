// The phonebook parameter query. Failed queries leave what they would have
// filled as it was (0 after a reset).
#include "services/PhonebookParams.h"

#include <array>
#include <optional>

#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/vendor/VendorSimSettings.h"
#include "pem/PemErrors.h"
#include "services/PhonebookFamily.h"

namespace pem::services::phonebook {

namespace {

_KV_PB_INFO_T g_PbSimParam{};

using RangeAnswer = std::array<s32, AT_CPBR_TEST_COUNT>;

// The card probes of a non-Icera modem, each on the SIM book. The extended family is
// offered when it answers its test command; that answer (range and lengths) is kept,
// so a slow SIM is not asked it twice.
std::optional<RangeAnswer> probeCard(_KV_PB_INFO_T& params)
{
    RangeAnswer values{};
    bool offered = false;
    onSimBook([&] { offered = extendedRangeAndLengths(values.data()) == PEM_ERROR_SUCCESS; });
    params.isExtended = offered ? 1 : 0;
    s32 cardKind = 0;
    params.isUsim = ZUSIM_Test(&cardKind) == PEM_ERROR_SUCCESS && cardKind != 0 ? 1 : 0;
    params.isZcpbm = 0;
    return offered ? std::optional<RangeAnswer>(values) : std::nullopt;
}

// The range and the six lengths, the fifth for kind 5 and the sixth for kind 4.
// extendedAnswer: the extended family's answer to its test command, when the probe
// has it.
void readRangeAndLengths(_KV_PB_INFO_T& params, const std::optional<RangeAnswer>& extendedAnswer)
{
    RangeAnswer answer{};
    s32* values = answer.data();
    const bool extended = usesExtendedFamily(params);
    int read = PEM_ERROR_FALSE;
    if (extended && extendedAnswer) {
        answer = *extendedAnswer;
        read = PEM_ERROR_SUCCESS;
    } else {
        onSimBook([&] { read = extended ? extendedRangeAndLengths(values) : CPBR_Test(values); });
    }
    if (read != PEM_ERROR_SUCCESS) return;
    if (extended) {
        // The extended answer gives the command's field sizes; the SIM's own number and
        // name lengths are those of AT+CPBR=?, and a longer entry would be refused.
        s32 sim[AT_CPBR_TEST_COUNT] = {};
        int simRead = PEM_ERROR_FALSE;
        onSimBook([&] { simRead = CPBR_Test(sim); });
        if (simRead == PEM_ERROR_SUCCESS)
            for (int i = 2; i < 4; ++i)
                if (sim[i] > 0 && (values[i] <= 0 || sim[i] < values[i])) values[i] = sim[i];
    }
    params.firstIndex = values[0];
    params.lastIndex = values[1];
    constexpr int kKindOfValue[6] = {KV_PB_NUMBER, KV_PB_NAME, KV_PB_NUMBER2, KV_PB_NUMBER3, KV_PB_EMAIL, KV_PB_NAME2};
    for (int i = 0; i < 6; ++i) params.fields[kKindOfValue[i]].maxLength = values[2 + i];
}

} // namespace

_KV_PB_INFO_T& simParams() { return g_PbSimParam; }

SimBookChoice::SimBookChoice()
    : hold_(kBookWaitSeconds), chosen_(hold_.held() && CPBS_Set(AT_PB_STORAGE_SIM) == PEM_ERROR_SUCCESS)
{
}

bool usesExtendedFamily(const _KV_PB_INFO_T& params)
{
    // The MMS build has one rule for every modem: extended book and USIM.
    if (SDKCFG_IsLteModem() != 0 && !pem::variant::kMms) return params.isExtended != 0;
    return params.isExtended != 0 && params.isUsim != 0;
}

void queryParams(_KV_PB_INFO_T& params)
{
    for (int kind = 0; kind < 6; ++kind) params.fields[kind].kind = kind;
    if (!onSimBook([&] { CPBS_Read(&params.used, &params.total); })) return;
    std::optional<RangeAnswer> extendedAnswer;
    if (SDKCFG_DeviceTypeIsIcera() == 0) extendedAnswer = probeCard(params);
    readRangeAndLengths(params, extendedAnswer);
}

} // namespace pem::services::phonebook
