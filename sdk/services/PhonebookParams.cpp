// The phonebook parameter query. Failed queries leave what they would have
// filled as it was (0 after a reset).
#include "services/PhonebookParams.h"

#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/vendor/VendorSimSettings.h"
#include "pem/PemErrors.h"
#include "services/PhonebookFamily.h"

namespace pem::services::phonebook {

namespace {

_KV_PB_INFO_T g_PbSimParam{};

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
    ParamQuery query(params);
    while (!query.step()) {
    }
}

ParamQuery::ParamQuery(_KV_PB_INFO_T& params) : params_(params)
{
    for (int kind = 0; kind < 6; ++kind) params_.fields[kind].kind = kind;
}

bool ParamQuery::step()
{
    while (stage_ != Stage::Done && !run()) {
    }
    return done();
}

bool ParamQuery::run()
{
    switch (stage_) {
    case Stage::Usage:
        if (!onSimBook([&] { CPBS_Read(&params_.used, &params_.total); }))
            stage_ = Stage::Done;
        else
            stage_ = SDKCFG_DeviceTypeIsIcera() == 0 ? Stage::Probe : Stage::Range;
        return true;
    case Stage::Probe: {
        // The card probes of a non-Icera modem. The extended family is offered when it
        // answers its test command; that answer (range and lengths) is kept, so a slow
        // SIM is not asked it twice.
        Values answer{};
        bool offered = false;
        onSimBook([&] { offered = extendedRangeAndLengths(answer.data()) == PEM_ERROR_SUCCESS; });
        params_.isExtended = offered ? 1 : 0;
        if (offered) extendedAnswer_ = answer;
        stage_ = Stage::CardKind;
        return true;
    }
    case Stage::CardKind: {
        s32 cardKind = 0;
        params_.isUsim = ZUSIM_Test(&cardKind) == PEM_ERROR_SUCCESS && cardKind != 0 ? 1 : 0;
        params_.isZcpbm = 0;
        stage_ = Stage::Range;
        return true;
    }
    case Stage::Range: {
        // The extended family's range is the probe's answer when it has one.
        const bool extended = usesExtendedFamily(params_);
        const bool asked = !(extended && extendedAnswer_);
        int read = PEM_ERROR_FALSE;
        if (asked) {
            onSimBook([&] { read = extended ? extendedRangeAndLengths(values_.data()) : CPBR_Test(values_.data()); });
        } else {
            values_ = *extendedAnswer_;
            read = PEM_ERROR_SUCCESS;
        }
        if (read != PEM_ERROR_SUCCESS) {
            stage_ = Stage::Done;
        } else if (extended) {
            stage_ = Stage::SimLengths;
        } else {
            apply();
            stage_ = Stage::Done;
        }
        return asked;
    }
    case Stage::SimLengths: {
        // The extended answer gives the command's field sizes; the SIM's own number and
        // name lengths are those of AT+CPBR=?, and a longer entry would be refused.
        s32 sim[AT_CPBR_TEST_COUNT] = {};
        int simRead = PEM_ERROR_FALSE;
        onSimBook([&] { simRead = CPBR_Test(sim); });
        if (simRead == PEM_ERROR_SUCCESS)
            for (int i = 2; i < 4; ++i)
                if (sim[i] > 0 && (values_[i] <= 0 || sim[i] < values_[i])) values_[i] = sim[i];
        apply();
        stage_ = Stage::Done;
        return true;
    }
    case Stage::Done: break;
    }
    return true;
}

// The range and the six lengths, the fifth for kind 5 and the sixth for kind 4.
void ParamQuery::apply()
{
    params_.firstIndex = values_[0];
    params_.lastIndex = values_[1];
    constexpr int kKindOfValue[6] = {KV_PB_NUMBER, KV_PB_NAME, KV_PB_NUMBER2, KV_PB_NUMBER3, KV_PB_EMAIL, KV_PB_NAME2};
    for (int i = 0; i < 6; ++i) params_.fields[kKindOfValue[i]].maxLength = values_[2 + i];
}

} // namespace pem::services::phonebook
