// The network functor. The snapshot and the search results are guarded by
// the functor's lock; the search, selection and LTE search are jobs on the
// device's worker, which a shutdown cancels (the port closed) before it joins.
#include "Functor/NetworkSetting.h"

#include "Core/AdapterTiming.h"
#include "Core/FunctorManager.h"
#include "Core/RaxCallBack.h"
#include "Core/SdkCallbackSink.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <thread>

namespace {

// Guards the registration records and the flag below. They belong to the process and not to a
// functor, because the SDK's notices arrive without an object.
std::mutex g_RegLock;
CiLacInfo m_creginfo;
CiLacInfo m_cereginfo;
CiLacInfo m_cgreginfo;
bool g_PacketNoticeSeen = false; // the SDK may deliver circuit-switched notices only

// Room offered to both scans. Their loops stop here too, so a larger count from the SDK cannot run
// past the rows.
constexpr u32 kScanRows = 24;

// The LTE scan's row: an operator row followed by its signal value.
struct LteScanRow {
    _KV_RES_COPS_T op;
    s32 signal;
};

// Replaces the whole record under the lock; a null area or cell text leaves that field empty. The
// event is raised after the lock is released, so a handler can call GetCiLacInfo without blocking
// itself.
void storeNotice(CiLacInfo& record, s32 status, const char* lac, const char* cellId)
{
    {
        std::lock_guard<std::mutex> hold(g_RegLock);
        record.m_Status = status;
        std::memset(record.m_Lac, 0, sizeof record.m_Lac);
        std::memset(record.m_CellId, 0, sizeof record.m_CellId);
        // strncpy adds no ending zero to a text that is too long; the last byte left from the
        // memset ends it.
        if (lac) std::strncpy(record.m_Lac, lac, sizeof record.m_Lac - 1);
        if (cellId) std::strncpy(record.m_CellId, cellId, sizeof record.m_CellId - 1);
        if (&record == &m_cgreginfo) g_PacketNoticeSeen = true;
    }
    SdkCallbackSink().Raise(KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION);
}

OperatorInfo operatorOf(const _KV_RES_COPS_T& row)
{
    OperatorInfo op;
    op.m_NumericCode = CharToWstring(row.numeric, sizeof row.numeric);
    op.m_Name = row.longName[0] != '\0' ? CharToWstring(row.longName, sizeof row.longName)
                                        : CharToWstring(row.shortName, sizeof row.shortName);
    op.m_Status = row.status;
    // Kept as text, so 7 becomes "7", the form selectBody compares when this operator is later
    // chosen.
    op.m_AccessTechnology = std::to_wstring(row.accessTechnology);
    return op;
}

} // namespace

CNetworkSetting::CNetworkSetting()
{
    m_Tsp = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_Tsp", 0, "sdk.config.ini") != 0;
    m_ZpasNames = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Display_NetworkType_With_Zpas", 0, "sdk.config.ini") != 0;
}

// The SDK's network service is the modem session's, not this device's: the
// controller ends it (an idle device closing must not stop another's polling).
int CNetworkSetting::Close()
{
    // 0 means not asked yet, so the next refresh reads the digit count from the SIM again.
    m_HomeMncDigits = 0;
    return 0;
}

// Reads two atomics without the lock, so it can be asked while a job is running.
bool CNetworkSetting::IsRunningLongTimeOperation() const { return m_Searching.load() || m_Selecting.load(); }

// Without a device there is nobody to tell and the event is dropped.
void CNetworkSetting::raise(int code)
{
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(static_cast<KIV_RAX_CALLBACK>(code));
}

// Claims the busy flag and queues the body on the device's worker. A body that runs clears the
// flag itself, just before it raises its closing event; the flag is cleared here only when the
// body did not run.
int CNetworkSetting::startJob(const char* name, std::atomic<bool>& busy, void (CNetworkSetting::*body)())
{
    IRaxDevice* device = GetDeviceContainer();
    // The device is tested first, so a missing one does not leave the flag claimed. The exchange
    // tests and sets in one step, so of two callers at the same time only one queues a job.
    if (device == nullptr || busy.exchange(true)) return device == nullptr ? KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE : KIV_RAX_ERROR_BUSY;
    // The functor belongs to the device, whose worker is joined before it goes.
    const bool queued = device->Request(
        name,
        [this, body] {
            (this->*body)();
            return int(KIV_RAX_ERROR_SUCCESS);
        },
        [&busy](int result) {
            // After a finished body the flag may already belong to a newer job, so clearing it for
            // every result would take that claim away.
            if (result == KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE) busy.store(false); // dropped unrun
        });
    if (!queued) busy.store(false);
    return queued ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
}

NetworkInfo_General CNetworkSetting::GetNetworkInfo()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Info;
}

int CNetworkSetting::SetNetwork(bool automatic, const OperatorInfo& op)
{
    if (m_Selecting.load()) return KIV_RAX_ERROR_BUSY;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Stored before the job is queued, because selectBody reads the choice from here.
        // refreshNetworkInfo uses it too, to learn the length of a network code.
        m_Selection = op;
        m_SelectAutomatically = automatic;
    }
    return startJob("SetNetwork", m_Selecting, &CNetworkSetting::selectBody);
}

int CNetworkSetting::SearchNetwork() { return startJob("SearchNetwork", m_Searching, &CNetworkSetting::searchBody); }

int CNetworkSetting::SearchBackgroundLTENetwork()
{
    // Shares m_Searching with SearchNetwork, so the two scans exclude each other and the second
    // caller gets KIV_RAX_ERROR_BUSY.
    return startJob("SearchBackgroundLTENetwork", m_Searching, &CNetworkSetting::lteSearchBody);
}

// Runs on the worker. A scan that fails keeps the previous results; one that succeeds with no rows
// replaces them with an empty list and still reports failure.
void CNetworkSetting::searchBody()
{
    int event = KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED;
    if (qSdkApi.KV_ScanNetwork != nullptr) {
        std::vector<_KV_RES_COPS_T> rows(kScanRows);
        u32 count = kScanRows;
        if (qSdkApi.KV_ScanNetwork(rows.data(), &count) == PEM_ERROR_SUCCESS) {
            std::vector<OperatorInfo> found;
            for (u32 i = 0; i < count && i < kScanRows; ++i) found.push_back(operatorOf(rows[i]));
            std::lock_guard<std::mutex> hold(m_Lock);
            m_SearchResult = std::move(found);
            if (!m_SearchResult.empty()) event = KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_SUCCESSFULLY;
        }
    }
    // Cleared before the event, so a handler can start the next search at once.
    m_Searching.store(false);
    raise(event);
}

// Looks for the row of technology 7 with the highest signal value; of equal values the first
// stays. Signals of 10, 25 and 25 pick the second row.
void CNetworkSetting::lteSearchBody()
{
    int event = KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_FAILED;
    if (qSdkApi.KV_ScanBackgroundLTENetwork != nullptr) {
        std::vector<LteScanRow> rows(kScanRows);
        u32 count = kScanRows;
        if (SdkSlot<s32 (*)(LteScanRow*, u32*)>(qSdkApi.KV_ScanBackgroundLTENetwork)(rows.data(), &count) ==
            PEM_ERROR_SUCCESS) {
            const LteScanRow* best = nullptr;
            for (u32 i = 0; i < count && i < kScanRows; ++i)
                if (rows[i].op.accessTechnology == 7 && (best == nullptr || rows[i].signal > best->signal)) best = &rows[i];
            std::lock_guard<std::mutex> hold(m_Lock);
            // Emptied before the match is stored, so a scan that finds no such row does not leave
            // an older operator behind.
            m_LteResult = LteOperatorInfo{};
            m_LteSignal = 0;
            if (best != nullptr) {
                m_LteResult = operatorOf(best->op);
                m_LteSignal = best->signal;
                event = KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_SUCCESSFULLY;
            }
        }
    }
    m_Searching.store(false);
    raise(event);
}

void CNetworkSetting::selectBody()
{
    OperatorInfo op;
    bool automatic;
    {
        // The choice is copied out and the lock released, so readers of the snapshot need not wait
        // for the registration call.
        std::lock_guard<std::mutex> hold(m_Lock);
        op = m_Selection;
        automatic = m_SelectAutomatically;
    }
    int result = KIV_RAX_ERROR_NOT_SUPPORTED;
    if (automatic) {
        // The modem chooses the network again; the radio preference stays as it is.
        result = qSdkApi.KV_SetNetworkRegistrationMode != nullptr
                     ? qSdkApi.KV_SetNetworkRegistrationMode(0, nullptr, 0, 0)
                     : KIV_RAX_ERROR_NOT_SUPPORTED;
    } else if (qSdkApi.KV_SetNetworkRegistrationMode != nullptr) {
        char code[12] = {};
        // Only "0" and "7" are passed on as they are; any other text, an empty one included,
        // becomes 2.
        const s32 act = op.m_AccessTechnology == L"0" ? 0 : op.m_AccessTechnology == L"7" ? 7 : 2;
        // A code that does not go into the field fails here without a call to the SDK.
        result = WstringToField(op.m_NumericCode, code, sizeof code)
                     ? qSdkApi.KV_SetNetworkRegistrationMode(1, code, op.m_Status, act)
                     : KIV_RAX_ERROR_SDK_FAILURE;
    }
    m_Selecting.store(false);
    raise(result == 0 ? KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY : KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_FAILED);
}

std::vector<OperatorInfo> CNetworkSetting::GetSearchNetworkResult()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_SearchResult;
}

LteOperatorInfo CNetworkSetting::GetSearchLTENetworkResult()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_LteResult;
}

int CNetworkSetting::SetPrefMode(KIV_RAX_PREF_MODE mode)
{
    if (qSdkApi.KV_SetNetworkPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetNetworkPreference(mode) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CNetworkSetting::SetZdsntPrefMode(KIV_RAX_PREF_MODE mode)
{
    if (qSdkApi.KV_SetNetworkZdsntPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetNetworkZdsntPreference(mode) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

// The mode is written only on success. GetNetBand, GetEciPci and GetLteFrequencyPreference treat
// their outputs the same way.
int CNetworkSetting::GetPrefMode(KIV_RAX_PREF_MODE& mode)
{
    if (qSdkApi.KV_GetNetworkPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    if (qSdkApi.KV_GetNetworkPreference(&value) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    mode = value;
    return KIV_RAX_ERROR_SUCCESS;
}

bool CNetworkSetting::IsChooseNetworkAutomatically()
{
    s32 mode = 0;
    if (qSdkApi.KV_GetNetworkPreference != nullptr) qSdkApi.KV_GetNetworkPreference(&mode);
    // Only preference 5 means a manual choice. With the slot missing the mode stays 0 and the
    // answer is true.
    return mode != 5;
}

int CNetworkSetting::SetNetBand(int band)
{
    if (qSdkApi.KV_SetNetworkBandPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetNetworkBandPreference(band) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CNetworkSetting::GetNetBand(int& band)
{
    if (qSdkApi.KV_GetNetworkBandPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    if (qSdkApi.KV_GetNetworkBandPreference(&value) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    band = value;
    return KIV_RAX_ERROR_SUCCESS;
}

// Works in two stages: the levels first, then the detailed values. False can therefore also mean
// that the levels were written and only the details are absent.
bool CNetworkSetting::GetZRSSI_Qualcomm(NetworkInfo& info)
{
    u8 signal = 0, second = 0;
    s32 radio = 0;
    if (qSdkApi.KV_GetSignalStrength == nullptr || qSdkApi.KV_GetSignalStrength(&signal, &second, &radio) != 0) {
        // info starts as a copy of the last snapshot in refreshNetworkInfo, so the levels are
        // zeroed or the old ones would stay.
        info.m_SignalLevel = 0;
        info.m_OtherSignalSecond = 0;
        info.m_OtherSignalLevel = 0;
        return false;
    }
    // The radio type decides which level the reading belongs to. Types 5 to 8 and 21 are primary
    // either way; 19 is so only with m_Tsp, and 0, 1, 12 and 28 only without it.
    bool primary;
    if (m_Tsp)
        primary = (radio >= 5 && radio <= 8) || radio == 19 || radio == 21;
    else
        primary = radio == 0 || radio == 1 || (radio >= 5 && radio <= 8) || radio == 12 || radio == 21 || radio == 28;
    if (primary) {
        // The same byte is read unsigned with m_Tsp and signed without: 0xA6 gives 166 or -90.
        info.m_SignalLevel = m_Tsp ? static_cast<int>(signal) : static_cast<int>(static_cast<signed char>(signal));
    } else {
        info.m_OtherSignalLevel = static_cast<signed char>(signal);
        info.m_OtherSignalSecond = static_cast<signed char>(second);
    }
    if (qSdkApi.KV_GetZRSSIInfo == nullptr) return false;
    _KV_RES_ZRSSI_T record{};
    if (qSdkApi.KV_GetZRSSIInfo(&record) != PEM_ERROR_SUCCESS) return false;
    info.m_SignalValue1 = record.rssi;
    info.m_SignalValue2 = record.ecio;
    info.m_SignalValue3 = record.rscp;
    info.m_SignalValue4 = record.lteSecond;
    info.m_SignalValue5 = record.rsrp;
    info.m_SignalValue6 = record.sinr;
    // A kind outside 0 to 3 is ignored and the previous one stays.
    if (record.kind >= 0 && record.kind <= 3) info.m_SignalKind = record.kind;
    return true;
}

// Puts back the leading zeros that the numbers have lost: 460 and 0 with two digits give "46000",
// 310 and 10 with three give "310010". An MNC above 99 takes three digits whatever mncDigits says,
// and MCC 0 gives an empty text.
std::wstring CNetworkSetting::NetworkCode(unsigned mcc, unsigned mnc, int mncDigits)
{
    if (mcc == 0) return std::wstring();
    const int digits = mnc > 99 || mncDigits == 3 ? 3 : 2;
    wchar_t text[16] = {};
    std::swprintf(text, 16, L"%03u%0*u", mcc, digits, mnc);
    return text;
}

namespace {

// The MCC and MNC numbers of a code text such as "46000" or "310010".
bool codeNumbers(const std::wstring& code, unsigned& mcc, unsigned& mnc)
{
    // The length and digit checks come first, so stoul below cannot throw.
    if (code.size() != 5 && code.size() != 6) return false;
    for (wchar_t c : code)
        if (c < L'0' || c > L'9') return false;
    mcc = static_cast<unsigned>(std::stoul(code.substr(0, 3)));
    mnc = static_cast<unsigned>(std::stoul(code.substr(3)));
    return true;
}

} // namespace

// Tries the closest evidence first: an MNC above 99, the home network itself, a known code with
// the same numbers, then the home length for the same country, and 2 as the last resort. For 310
// and 10, a known "310010" gives 6 - 3 = 3; without it, a home network of MCC 310 with three
// digits also gives 3.
int CNetworkSetting::MncDigits(unsigned mcc, unsigned mnc, unsigned homeMcc, unsigned homeMnc, int homeMncDigits,
                               const std::vector<OperatorInfo>& known)
{
    if (mnc > 99) return 3;
    // Leaves out the values 0 and -1, with which homeMncDigits says that it has no length.
    const bool homeKnown = homeMcc != 0 && (homeMncDigits == 2 || homeMncDigits == 3);
    if (homeKnown && mcc == homeMcc && mnc == homeMnc) return homeMncDigits;
    for (const OperatorInfo& op : known) {
        unsigned opMcc = 0, opMnc = 0;
        if (codeNumbers(op.m_NumericCode, opMcc, opMnc) && opMcc == mcc && opMnc == mnc)
            return static_cast<int>(op.m_NumericCode.size()) - 3;
    }
    if (homeKnown && mcc == homeMcc) return homeMncDigits;
    return 2;
}

// The SIM's administrative data (EF AD, file 6FAD): its fourth byte holds the
// number of MNC digits in the IMSI.
int CNetworkSetting::homeMncDigits()
{
    // The cached value is 0 before an answer, -1 when the SIM answered without a usable length,
    // and otherwise 2 or 3. Anything but 0 is final until Close sets it back.
    if (const int known = m_HomeMncDigits.load(); known != 0 || qSdkApi.KV_GetSPNInfo == nullptr) return known;
    // Decimal forms of the READ BINARY command 0xB0, the file 0x6FAD and the status byte 0x90.
    constexpr s32 kReadBinary = 176, kAdministrativeData = 28589, kBytes = 4, kSuccess = 144;
    // The response text gets 2 * 4 + 1 = 9 bytes after the record: two hex digits for each byte
    // and an ending zero. The alignas is needed because this char array is used as the record.
    alignas(_AT_CRSM_RES_T) char storage[sizeof(_AT_CRSM_RES_T) + 2 * kBytes + 1] = {};
    auto* answer = reinterpret_cast<_AT_CRSM_RES_T*>(storage);
    _AT_CRSM_PARA_T request{};
    request.command = kReadBinary;
    request.fileId = kAdministrativeData;
    request.p3 = kBytes;
    request.pResult = answer;
    // A refused request (SIM not ready) is asked again at the next refresh;
    // a SIM that answers without a length is not.
    if (qSdkApi.KV_GetSPNInfo(request) != PEM_ERROR_SUCCESS) return 0;
    int digits = -1;
    if (answer->sw1 == kSuccess) {
        const std::string hex(answer->response, strnlen(answer->response, 2 * kBytes));
        // Position 7 is the low half of the fourth byte, so "00000003" gives 3. An answer of
        // another length counts as 0, which leaves digits at -1.
        const int length =
            hex.size() == 2 * kBytes ? static_cast<int>(ParseDwordString(hex.substr(7, 1).c_str(), RADIX_16)) : 0;
        if (length == 2 || length == 3) digits = length;
    }
    m_HomeMncDigits.store(digits);
    return digits;
}

// The first rule whose text occurs anywhere in the upper-cased name wins, so the order matters:
// "HSPA+" must stand before "HSPA", and "LTE" before "E", or the shorter text would take the
// longer name. A name that matches no rule gives 0. zpasNames changes only the types for "4G" and
// "H".
int CNetworkSetting::ServiceTypeOf(const std::wstring& serviceName, bool zpasNames)
{
    std::wstring name = serviceName;
    for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
    const struct {
        const wchar_t* text;
        int type;
    } rules[] = {{L"UNKNOWN", 0},  {L"NO SERVICE", 0}, {L"GSM", 5},   {L"GPRS", 12},    {L"EDGE", 6},
                 {L"UMTS", 7},     {L"DC-HSPA+", 23},  {L"HSPA+", 18}, {L"HSPA", 17},    {L"HSUPA+", 16},
                 {L"HSUPA", 15},   {L"HSDPA+", 14},    {L"HSDPA", 13}, {L"3G+", 27},     {L"3G", 19},
                 {L"2G", 20},      {L"LIMITED SERVICE", 1}, {L"LTE", 21}, {L"E", 6},
                 {L"4G", zpasNames ? 24 : 18},         {L"G", 12},     {L"H+", 25},
                 {L"H", zpasNames ? 26 : 17},          {L"WCDMA", 19}};
    for (const auto& rule : rules)
        if (name.find(rule.text) != std::wstring::npos) return rule.type;
    return 0;
}

// Works on a copy of the last snapshot and replaces m_Info in one locked step at the end, so
// readers do not see a half-filled record. The SDK calls in between run without the lock, and
// fields that no query renews keep their last value.
void CNetworkSetting::refreshNetworkInfo()
{
    NetworkInfo info = GetNetworkInfo();
    // Only roaming 0 means roaming, so it starts at 2 and a missing slot reads as not roaming.
    s32 reg = 0, cs = 0, ps = 0, ran = 0, roaming = 2;
    u16 mcc = 0, mnc = 0;
    char serviceName[20] = {};
    char operatorName[100] = {};
    if (qSdkApi.KV_GetServingNetwork != nullptr)
        qSdkApi.KV_GetServingNetwork(&reg, &cs, &ps, &ran, &roaming, &mcc, &mnc, sizeof serviceName, serviceName,
                                     sizeof operatorName, operatorName);
    // Both domains at 0 give 3, both at 1 give 2, circuit alone gives 0 and packet alone 1. Other
    // pairs, such as 2 and 0, keep the previous value.
    if (cs == 0 && ps == 0)
        info.m_ServiceDomain = 3;
    else if (cs == 1)
        info.m_ServiceDomain = ps == 1 ? 2 : 0;
    else if (ps == 1)
        info.m_ServiceDomain = 1;
    info.m_Roaming = roaming == 0 ? L"ROAM_ON" : L"";
    info.m_ServiceName = CharToWstring(serviceName, sizeof serviceName);
    info.m_ServiceType = ServiceTypeOf(info.m_ServiceName, m_ZpasNames);
    GetZRSSI_Qualcomm(info);

    // The SDK gives MCC and MNC as numbers: the MNC's length ("01" or "001")
    // comes from the SIM for the home network and from the codes seen in
    // scans for others.
    info.m_HomeNetworkCode.clear();
    u16 homeMcc = 0, homeMnc = 0;
    char homeName[100] = {};
    const bool homeRead = qSdkApi.KV_GetHomeNetwork != nullptr &&
                          qSdkApi.KV_GetHomeNetwork(&homeMcc, &homeMnc, sizeof homeName, homeName) == PEM_ERROR_SUCCESS;
    // A failed call may have written something, so both numbers go back to 0, which MncDigits
    // takes as an unknown home network.
    if (!homeRead) homeMcc = homeMnc = 0;
    // Without a home MCC the SIM is not asked.
    const int homeDigits = homeMcc != 0 ? homeMncDigits() : 0;
    if (homeRead) info.m_HomeNetworkCode = NetworkCode(homeMcc, homeMnc, homeDigits);
    std::vector<OperatorInfo> known;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        known = m_SearchResult;
        // The operator last given to SetNetwork joins the scanned ones, so the length of its code
        // is known even without a scan.
        known.push_back(m_Selection);
    }
    info.m_ServingNetworkCode = NetworkCode(mcc, mnc, MncDigits(mcc, mnc, homeMcc, homeMnc, homeDigits, known));

    // Cleared before the query, so a failure does not leave the cell of an earlier place in the
    // snapshot.
    info.m_CellId.clear();
    info.m_Lac.clear();
    _KV_RES_CREG_T creg{};
    if (qSdkApi.KV_GetCregMode != nullptr && qSdkApi.KV_GetCregMode(&creg) == PEM_ERROR_SUCCESS) {
        info.m_CellId = CharToWstring(creg.ci, std::min<std::size_t>(64, sizeof creg.ci));
        info.m_Lac = CharToWstring(creg.lac, std::min<std::size_t>(64, sizeof creg.lac));
    }
    info.m_OperatorName = CharToWstring(operatorName, sizeof operatorName);

    info.m_SpnStatus = 0;
    s32 spnStatus = 0;
    wchar_t spn[128] = {};
    if (qSdkApi.KV_GetSpnInfo != nullptr && qSdkApi.KV_GetSpnInfo(&spnStatus, 128, spn) == PEM_ERROR_SUCCESS) {
        info.m_SpnStatus = spnStatus;
        IRaxDevice* device = GetDeviceContainer();
        // wcsnlen limits the name to the buffer, in case the SDK filled it without an ending zero.
        if (CFunctorManager* functors = device ? device->GetRaxFunctorMgr() : nullptr)
            functors->Sim().SetServiceProviderName(std::wstring(spn, wcsnlen(spn, 128)));
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info = info;
}

// Queries the SDK on the caller's thread. Returns 1 after the snapshot is replaced and the event
// raised, or 0 with nothing done while the functor manager reports a long operation.
int CNetworkSetting::RefreshNetworkInfoSynchronously()
{
    IRaxDevice* device = GetDeviceContainer();
    CFunctorManager* functors = device ? device->GetRaxFunctorMgr() : nullptr;
    if (functors != nullptr && functors->IsRunningLongTimeOperation()) return 0;
    refreshNetworkInfo();
    raise(KIV_RAX_CALLBACK_DEVICE_NETWORK_INFO_REFRESHED);
    return 1;
}

int CNetworkSetting::SetModemRefreshIntervalMs(int ms)
{
    if (qSdkApi.KV_SetNetworkRefreshInterval == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The marker is tested before the clamp, which could otherwise change it. Any other negative
    // value becomes 0, where the cast alone would make a huge unsigned interval.
    const u32 pace = ms == kNoModemRefresh ? KV_NETWORK_REFRESH_NONE : static_cast<u32>(std::max(ms, 0));
    return qSdkApi.KV_SetNetworkRefreshInterval(pace) == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS
                                                                          : KIV_RAX_ERROR_SDK_FAILURE;
}

// Only asks the modem; the snapshot changes with the next refreshNetworkInfo. Refused as busy
// while this functor scans or selects.
int CNetworkSetting::AskModemForNetworkInfo()
{
    if (qSdkApi.KV_RefreshNetworkInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (IsRunningLongTimeOperation()) return KIV_RAX_ERROR_BUSY;
    return qSdkApi.KV_RefreshNetworkInfo() == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_SDK_FAILURE;
}

int CNetworkSetting::SetRegistrationNotices(bool on)
{
    // Mode 1: a notice when the registration changes, not for every new cell.
    constexpr s32 kNoticesOnChange = 1;
    if (qSdkApi.KV_SetCregMode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetCregMode(on ? kNoticesOnChange : 0) == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS
                                                                                 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CNetworkSetting::GetEciPci(int& eci, int& pci)
{
    if (qSdkApi.KV_GetCellInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    _KV_RES_ZCELLINFO_T cell{};
    if (qSdkApi.KV_GetCellInfo(&cell) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    eci = cell.eci;
    pci = cell.pci;
    return KIV_RAX_ERROR_SUCCESS;
}

int CNetworkSetting::GetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE& mode)
{
    if (qSdkApi.KV_GetLteNetworkPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    if (SdkSlot<s32 (*)(s32*)>(qSdkApi.KV_GetLteNetworkPreference)(&value) != 0) return KIV_RAX_ERROR_SDK_FAILURE;
    mode = value;
    return KIV_RAX_ERROR_SUCCESS;
}

int CNetworkSetting::SetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode)
{
    if (qSdkApi.KV_SetLteNetworkPreference == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return SdkSlot<s32 (*)(s32)>(qSdkApi.KV_SetLteNetworkPreference)(mode) == 0 ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

// Gives the packet record once a packet notice has arrived, and the circuit record until then.
CiLacInfo CNetworkSetting::GetCiLacInfo()
{
    std::lock_guard<std::mutex> hold(g_RegLock);
    return g_PacketNoticeSeen ? m_cgreginfo : m_creginfo;
}

// Registers the callbacks before the service starts, so a notice sent during the start finds its
// handler. The packet callback is set only with m_Tsp; without it no packet notice is stored and
// GetCiLacInfo keeps to the circuit record.
int CNetworkSetting::InitNetworkSetting()
{
    // The circuit notices also serve the network service's rest (SetRegistrationNotices).
    if (qSdkApi.KV_SetCregNotifyCallback) qSdkApi.KV_SetCregNotifyCallback(&OnCreg);
    if (m_Tsp) {
        if (qSdkApi.KV_SetCeregNotifyCallback)
            SdkSlot<s32 (*)(KV_CregNotifyCallback)>(qSdkApi.KV_SetCeregNotifyCallback)(&OnCereg);
        if (qSdkApi.KV_SetCgregNotifyCallback)
            SdkSlot<s32 (*)(KV_CregNotifyCallback)>(qSdkApi.KV_SetCgregNotifyCallback)(&OnCgreg);
    }
    if (qSdkApi.KV_InitNetWorkService == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    const s32 result = qSdkApi.KV_InitNetWorkService();
    // Blocks the caller for the scaled wait, whatever the result of the start.
    std::this_thread::sleep_for(adapter_timing::Wait(200));
    // A service that is already running counts as success, since it belongs to the modem session
    // and Close does not end it.
    return result == PEM_ERROR_SUCCESS || result == PEM_ERROR_INITIALIZED ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

// The three callbacks differ only in the record they pass on; storeNotice does the copying,
// locking and raising.
void CNetworkSetting::OnCreg(s32 status, char* lac, char* cellId) { storeNotice(m_creginfo, status, lac, cellId); }
void CNetworkSetting::OnCereg(s32 status, char* lac, char* cellId) { storeNotice(m_cereginfo, status, lac, cellId); }
void CNetworkSetting::OnCgreg(s32 status, char* lac, char* cellId) { storeNotice(m_cgreginfo, status, lac, cellId); }
