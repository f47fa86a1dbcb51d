#include "services/NetworkRefresh.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "Public/KVS_State.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "at/transport/ChannelHold.h"
#include "at/vendor/NetworkPassLine.h"
#include "at/vendor/RadioTechnology.h"
#include "at/vendor/VendorNetwork.h"
#include "pem/PemErrors.h"
#include "services/NetworkCache.h"
#include "services/NetworkMappings.h"
#include "services/SmsSendingFlag.h"
#include "services/SpnService.h"
#include "services/TextOut.h"
#include "services/ServiceResults.h"

namespace pem::services::network {

namespace {

namespace vendor = pem::at::vendor;

constexpr s32 kCregNoticesWithLocation = 2;
constexpr s32 kCopsSetFormatOnly = 3;
constexpr s32 kCopsLongName = 0;
constexpr std::size_t kMccChars = 3;
constexpr std::size_t kMncMaxChars = 3;
constexpr std::string_view kLte = "LTE";
// How long the operator-name pair waits for the channel (transport seconds).
constexpr u32 kCopsPairWaitSeconds = 10;

// Copies at most N - 1 characters and terminates.
template <std::size_t N>
void setText(char (&field)[N], std::string_view value)
{
    const std::size_t n = std::min(value.size(), N - 1);
    std::memcpy(field, value.data(), n);
    field[n] = '\0';
}

// Step 1: the +CSQ RSSI, 0 when the command failed.
void _GetCsqInfo()
{
    s32 rssi = 0;
    if (!ok(CSQ_Exec(&rssi))) rssi = 0;
    g_CsqInfo.set(rssi);
}

// Step 2: notices with location on, read, then the notices as the program
// keeps them (off unless it set a mode). A failed switch keeps the previous
// record; a failed read stores zeros.
void _GetCregMode()
{
    if (!ok(CREG_Set(kCregNoticesWithLocation))) return;
    _KV_RES_CREG_T creg{};
    if (!ok(CREG_Read(&creg))) creg = {};
    g_CregInfo.set(creg);
    CREG_Set(g_CregNoticeMode.load());
}

// Step 3: network type, radio technology and domains, from a read +ZPAS?
// answer or a failed one.
void applyZpas(bool read, const _KV_RES_ZPAS_T& zpas)
{
    if (!read) {
        // The MMS build keeps the last known network through a failed query.
        if constexpr (pem::variant::kMms) return;
        g_ZpasInfo.set({});
        g_RadioInterface = KV_RADIO_NO_SERVICE;
        _TranslateDomain(0);
        return;
    }
    g_ZpasInfo.set(zpas);
    g_RadioInterface = vendor::radioInterfaceOfNetworkType(bufferText(zpas.networkType));
    _TranslateDomain(vendor::domainBitsOfServiceDomain(bufferText(zpas.serviceDomain)));
}

void _RefreshZpasInfo()
{
    _KV_RES_ZPAS_T zpas{};
    const bool read = ok(ZPAS_Read(&zpas));
    applyZpas(read, zpas);
}

// Step 4 (LTE): the cell identity of +ZCELLINFO in place of the +CREG cell
// id: the E-UTRAN cell identity on LTE, else the second value.
void applyCellId(const _KV_RES_ZCELLINFO_T& cell)
{
    const bool onLte = bufferText(g_ZpasInfo.get().networkType) == kLte;
    char id[36] = {};
    std::snprintf(id, sizeof id, "%d", onLte ? cell.eci : cell.pci);
    g_CregInfo.update([&](_KV_RES_CREG_T& creg) { setText(creg.ci, id); });
}

void _GetCellidbyZcellinfo()
{
    _KV_RES_ZCELLINFO_T cell{};
    ZCELLINFO_Read(&cell);
    applyCellId(cell);
}

// Step 5: the operator display record and the roaming state.
void applyZdon(bool read, _KV_RES_ZDON_T zdon)
{
    if (!read) {
        if constexpr (pem::variant::kMms) return; // the last known operator and roaming stay
        zdon = {};
    }
    g_ZdonInfo.set(zdon);
    g_Roaming = roamingOfZdon(bufferText(zdon.roamStatus));
}

void _RefreshZdonInfo()
{
    _KV_RES_ZDON_T zdon{};
    const bool read = ok(ZDON_Read(&zdon));
    applyZdon(read, zdon);
}

// Step 6: the signal measurement, whatever parsed.
void _GetZRSSIInfo()
{
    _KV_RES_ZRSSI_T zrssi{};
    if (SDKCFG_IsLteModem())
        ZRSSI_LTE_Read(&zrssi);
    else
        ZRSSI_Exec(&zrssi);
    g_ZrssiInfo.set(zrssi);
}

// Icera step 3a: radio technology, serving MCC and MNC and the network type
// from %NWSTATE. The MNC is every digit after the MCC (two or three), so a
// three-digit MNC such as 260 of "310260" is kept whole.
s32 _GetRadioInterface_Icera()
{
    _KV_RES_NWSTATE_T state{};
    const bool read = ok(NWSTATE_Exec(&state));
    if (!read && pem::variant::kMms) return g_RadioInterface; // the last known values stay
    const s32 radio = read ? vendor::radioInterfaceOfNwstate(state) : KV_RADIO_NO_SERVICE;
    const std::string_view plmn = bufferText(state.plmn);
    g_ZdonInfo.update([&](_KV_RES_ZDON_T& zdon) {
        setText(zdon.servingMcc, plmn.substr(0, kMccChars));
        setText(zdon.servingMnc, plmn.substr(std::min(kMccChars, plmn.size()), kMncMaxChars));
    });
    g_ZpasInfo.update([&](_KV_RES_ZPAS_T& zpas) { setText(zpas.networkType, bufferText(state.technology)); });
    return radio;
}

// Icera step 3: network state, home name, home MCC and MNC, roaming.
void _GetNwstateInfo_Icera()
{
    g_RadioInterface = _GetRadioInterface_Icera();

    // The MMS build keeps each value whose query failed.
    constexpr bool keepOnFailure = pem::variant::kMms;
    _KV_COPS_PARA_T cops{};
    if (ok(COPS_Read(&cops)) || !keepOnFailure) {
        g_ZdonInfo.update([&](_KV_RES_ZDON_T& zdon) { setText(zdon.homeName, bufferText(cops.oper)); });
    }

    char homeMcc[KV_IHPLMN_TEXT_SIZE] = {};
    char homeMnc[KV_IHPLMN_TEXT_SIZE] = {};
    if (ok(IHPLMN_Read(homeMcc, homeMnc)) || !keepOnFailure) {
        g_ZdonInfo.update([&](_KV_RES_ZDON_T& zdon) {
            setText(zdon.homeMcc, bufferText(homeMcc));
            setText(zdon.homeMnc, bufferText(homeMnc));
        });
    }

    _KV_RES_CREG_T creg{};
    const bool read = ok(CREG_Read(&creg));
    if (read || !keepOnFailure) g_Roaming = roamingOfCreg(read, creg.stat);
}

// Icera step 4: the serving network's long name. The format and the query
// share one hold of the channel: a manual selection between them
// (AT+COPS=1,2,...) leaves the format numeric, and the name would read as
// the network's code.
void _GetCopsInfo_Icera()
{
    const pem::at::ChannelHold hold(kCopsPairWaitSeconds);
    if (!hold.held()) return;
    _KV_COPS_PARA_T cops{};
    cops.mode = kCopsSetFormatOnly;
    cops.format = kCopsLongName;
    if (!ok(COPS_Set(&cops))) return;
    _KV_COPS_PARA_T read{};
    COPS_Read(&read);
    g_ZdonInfo.update([&](_KV_RES_ZDON_T& zdon) { setText(zdon.servingName, bufferText(read.oper)); });
}

// Held by the running pass.
std::mutex g_passMutex;

// When the last pass ended (steady clock), for the refresh thread's pace.
std::atomic<std::chrono::steady_clock::rep> g_lastPassEnd{0};

// Lines refused in a row; from kLineRefusalsToGiveUp on, passes send their
// queries one at a time (a modem that takes one command per line) until the
// service starts again.
std::atomic<int> g_lineRefusals{0};
constexpr int kLineRefusalsToGiveUp = 3;

// Steps 1 to 6 of a standard or LTE modem on one command line, each value set
// as its step sets it from a successful answer. false, nothing set, when the
// modem did not answer the line whole.
bool runStepsOnOneLine()
{
    const bool lte = SDKCFG_IsLteModem();
    vendor::NetworkPassAnswers answers;
    if (!ok(vendor::NetworkPassLine_Exec(lte, g_CregNoticeMode.load(), &answers))) return false;
    g_CsqInfo.set(answers.rssi);
    g_CregInfo.set(answers.creg);
    applyZpas(answers.zpasRead, answers.zpas);
    if (lte) applyCellId(answers.cell);
    applyZdon(answers.zdonRead, answers.zdon);
    g_ZrssiInfo.set(answers.zrssi);
    return true;
}

using Step = void (*)();

// Whether the pass must end before its next step: the thread is stopping, a
// message is on its way out, an operator scan holds the modem, or the
// service or the device went away.
bool mustEnd(const std::stop_token& stop)
{
    return stop.stop_requested() || IsSmsSending() || g_IsSearching != 0 ||
           KVS_CheckNetworkInit() != PEM_ERROR_SUCCESS;
}

// Runs the steps in order; false when the pass ended early.
bool runSteps(const std::stop_token& stop, std::initializer_list<Step> steps)
{
    for (Step step : steps) {
        if (mustEnd(stop)) return false;
        step();
    }
    return true;
}

// A whole pass; the caller holds g_passMutex.
void runPass(const std::stop_token& stop)
{
    if constexpr (pem::variant::kMms) {
        // The MMS build's pass: signal, then network type and operator; its
        // registration and signal details are asked when a caller wants them.
        if (!runSteps(stop, {_GetCsqInfo})) return;
        if (SDKCFG_DeviceTypeIsIcera()) {
            runSteps(stop, {_GetNwstateInfo_Icera});
        } else {
            runSteps(stop, {_RefreshZpasInfo, _RefreshZdonInfo});
        }
        return;
    }
    if (!SDKCFG_DeviceTypeIsIcera() && g_lineRefusals < kLineRefusalsToGiveUp) {
        // The queries share one exchange; the answers are the same.
        if (mustEnd(stop)) return;
        if (runStepsOnOneLine()) {
            g_lineRefusals = 0;
            runSteps(stop, {_GetSpnInfo});
            return;
        }
        ++g_lineRefusals; // this pass asks again one command at a time
    }
    if (!runSteps(stop, {_GetCsqInfo, _GetCregMode})) return;
    if (SDKCFG_DeviceTypeIsIcera()) {
        runSteps(stop, {_GetNwstateInfo_Icera, _GetCopsInfo_Icera});
        return;
    }
    if (!runSteps(stop, {_RefreshZpasInfo})) return;
    if (SDKCFG_IsLteModem() && !runSteps(stop, {_GetCellidbyZcellinfo})) return;
    runSteps(stop, {_RefreshZdonInfo, _GetZRSSIInfo, _GetSpnInfo});
}

} // namespace

void _TranslateDomain(s32 bits)
{
    const Domains domains = domainsOfBits(bits);
    g_CSDomain = domains.cs;
    g_PSDomain = domains.ps;
    KVS_SetNetServiceReady(bits == 0 ? 0 : 1);
}

std::unique_lock<std::mutex> holdOffPasses() { return std::unique_lock(g_passMutex); }

void armPassLine() { g_lineRefusals = 0; }

void _GetNetworkInfo(std::stop_token stop)
{
    const std::unique_lock pass(g_passMutex, std::try_to_lock);
    if (!pass.owns_lock()) return;
    runPass(stop);
    g_lastPassEnd = std::chrono::steady_clock::now().time_since_epoch().count();
}

void _GetNetworkInfoNow()
{
    const std::unique_lock pass(g_passMutex);
    runPass({});
    g_lastPassEnd = std::chrono::steady_clock::now().time_since_epoch().count();
}

std::chrono::steady_clock::time_point lastPassEnd()
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(g_lastPassEnd.load()));
}

} // namespace pem::services::network
