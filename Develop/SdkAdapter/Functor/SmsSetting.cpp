// The SMS settings functor. The SDK's message family is reached through its
// table slots; a missing slot answers "not supported".
#include "Functor/SmsSetting.h"

#include "Core/FunctorManager.h"
#include "Core/RaxCallBack.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"

#include <string>

namespace {

const char* const kSmsSection = "SDK_SMS_SECTION";

int smsKey(const char* key, int defaultValue) { return KVCFG_ReadInt(kSmsSection, key, defaultValue, kSdkConfig); }
int featureKey(const char* key, int defaultValue) { return KVCFG_ReadInt("FEATURE_SWITCH", key, defaultValue, kSdkConfig); }

// The rfind from position 0 can match only at the start, so "0049" counts as international and
// "4900" does not.
bool internationalPrefix(const std::wstring& address)
{
    return (!address.empty() && address[0] == L'+') || address.rfind(L"00", 0) == 0;
}

} // namespace

// Stores other than ME and SR share code 0 with the SIM.
int CSmsSetting::SdkLocationOf(SmsStorage storage)
{
    switch (storage) {
    case SMS_STORAGE_ME: return 1;
    case SMS_STORAGE_SR: return 2;
    default: return 0;
    }
}

// The address types are those of the GSM standards: "+4912" and "004912" give 145 (international),
// "0171" gives 161 (national).
int CSmsSetting::SmscTypeFor(const std::wstring& address) { return internationalPrefix(address) ? 145 : 161; }

// Puts back the "+" that the SDK reports through the type instead of the digits: "4912" with type
// 145 becomes "+4912", with type 0 it stays as it is. An address that already starts with "+" or
// "00" is not changed.
std::wstring CSmsSetting::SmscAsRead(const std::wstring& address, int type)
{
    if (type != 0 && !internationalPrefix(address)) return L"+" + address;
    return address;
}

int CSmsSetting::ReadSmsc(std::wstring& address)
{
    if (qSdkApi.KV_GetSMSCAddress == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The character set is chosen before the address is read; an SDK without this slot is used as
    // it stands.
    if (qSdkApi.KV_SetCharactorSetType) qSdkApi.KV_SetCharactorSetType(1);
    const auto get = qSdkApi.KV_GetSMSCAddress;
    for (int i = 0; i < 11; ++i) {
        // Both buffers are cleared for each try, so nothing from a failed read gets into the next
        // one.
        char number[20] = {};
        char type[12] = {};
        if (get(sizeof number, number, sizeof type, type) != PEM_ERROR_SUCCESS) continue;
        // A type text without a leading number parses as 0, which leaves the address without an
        // added "+".
        address = SmscAsRead(CharToWstring(number, sizeof number), static_cast<int>(std::strtol(type, nullptr, 10)));
        return KIV_RAX_ERROR_SUCCESS;
    }
    // The caller's address is untouched when all tries fail.
    return KIV_RAX_ERROR_SDK_FAILURE;
}

int CSmsSetting::SaveSmsc(const std::wstring& address)
{
    if (qSdkApi.KV_SetSMSCAddress == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char number[20] = {};
    // An address that cannot be put into the 20-byte field ends here, before the SDK or the cached
    // configuration is changed.
    if (!WstringToField(address, number, sizeof number)) return KIV_RAX_ERROR_SDK_FAILURE;
    const std::string type = std::to_string(SmscTypeFor(address));
    char typeText[12] = {};
    // The copy adds no terminator; the zeroed array and the byte held back supply it.
    type.copy(typeText, sizeof typeText - 1);
    if (qSdkApi.KV_SetCharactorSetType) qSdkApi.KV_SetCharactorSetType(1);
    if (qSdkApi.KV_SetSMSCAddress(number, typeText) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    // The cached centre changes only after the SDK has accepted the new one, and the lock is not
    // held during the SDK call.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_ServiceCenter = address;
    return KIV_RAX_ERROR_SUCCESS;
}

// Writes the setting to the configuration file, where InitSmsConfig reads it later, and to the
// cached copy that GetSmsConfig returns.
int CSmsSetting::EnableStatusReport(bool enable)
{
    KVCFG_WriteString(kSmsSection, "StatusReportEnabled", enable ? "1" : "0", kSdkConfig);
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_StatusReport = enable;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSmsSetting::SaveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span)
{
    // The file takes 0 to 2 as they are and "3" for any other span; 3 is also the default when
    // InitSmsConfig finds no key.
    const std::string text = span >= 0 && span <= 2 ? std::to_string(span) : "3";
    KVCFG_WriteString(kSmsSection, "SmsStoreTimeSpan", text.c_str(), kSdkConfig);
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_StoreTimeSpan = span;
    return KIV_RAX_ERROR_SUCCESS;
}

// LOCATION_PC stands for the device's own store here; any other location selects the SIM.
int CSmsSetting::SetStorageForCurrentOperation(LOCATION_TYPE location)
{
    return SetStorageForCurrentOperation(location == LOCATION_PC ? SMS_STORAGE_ME : SMS_STORAGE_SM);
}

int CSmsSetting::SetStorageForCurrentOperation(SmsStorage storage)
{
    if (storage != SMS_STORAGE_ME && storage != SMS_STORAGE_SM && storage != SMS_STORAGE_SR)
        return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (qSdkApi.KV_GetSmsStorebility == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    _KV_SMS_STOREBILITY_T usage{};
    // The usage figures are not kept. The query serves as a test that the SDK can reach the store,
    // and the current store is recorded only if it succeeds.
    if (qSdkApi.KV_GetSmsStorebility(SdkLocationOf(storage), &usage) !=
        PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    std::lock_guard<std::mutex> hold(m_Lock);
    // The status report store is recorded as LOCATION_SIM, since only ME maps to LOCATION_PC.
    m_Config.m_CurrentStore = storage == SMS_STORAGE_ME ? LOCATION_PC : LOCATION_SIM;
    m_Config.m_CurrentStore2 = m_Config.m_CurrentStore;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSmsSetting::SetStorageForNewSms(LOCATION_TYPE location)
{
    const bool device = location != LOCATION_SIM;
    // With this switch at 1 the choice lives in the configuration file and the SDK is not called.
    // GetStorageForNewSms tests the same switch, so both must keep using the same route.
    if (featureKey("FEATURE_Support_Tsp", 0) == 1) {
        KVCFG_WriteString(kSmsSection, "SmsStorageForNewSms", device ? "1" : "0", kSdkConfig);
    } else {
        if (qSdkApi.KV_SetStorageForNewSms == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
        if (qSdkApi.KV_SetStorageForNewSms(device ? 1 : 0) != PEM_ERROR_SUCCESS)
            return KIV_RAX_ERROR_SDK_FAILURE;
    }
    // Reached only when the chosen route did not report an error, so a refused store never gets
    // into the cached configuration.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_NewSmsStore = location;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSmsSetting::GetStorageForNewSms(LOCATION_TYPE& location)
{
    if (featureKey("FEATURE_Support_Tsp", 0) == 1) {
        // In the file 0 means the SIM, which is also the answer when the key is missing.
        location = smsKey("SmsStorageForNewSms", 0) == 0 ? LOCATION_SIM : LOCATION_PC;
        return KIV_RAX_ERROR_SUCCESS;
    }
    if (qSdkApi.KV_GetStorageForNewSms == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 2;
    if (qSdkApi.KV_GetStorageForNewSms(&value) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    location = value == 1 ? LOCATION_SIM : LOCATION_PC;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSmsSetting::SetSmsServiceMode(KIV_RAX_SMS_SERVICE_MODE mode)
{
    {
        // The braces release the lock before the SDK is called. Without SMS service support, as
        // read by InitSmsConfig, the request counts as done and nothing is sent.
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Config.m_SupportSmsService) return KIV_RAX_ERROR_SUCCESS;
    }
    if (qSdkApi.KV_SetSmsServiceMode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetSmsServiceMode(mode) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

// Asks the SDK, not the cached configuration, and leaves the caller's mode alone on failure.
int CSmsSetting::GetSmsServiceMode(int& mode)
{
    if (qSdkApi.KV_GetSmsServiceMode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    if (qSdkApi.KV_GetSmsServiceMode(&value) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    mode = value;
    return KIV_RAX_ERROR_SUCCESS;
}

// Changes the cached flag alone, unlike EnableStatusReport, so the next InitSmsConfig brings back
// the value from the file.
int CSmsSetting::SetStatusReportOnly(bool enable)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_StatusReport = enable;
    return KIV_RAX_ERROR_SUCCESS;
}

// Applies the settings one after another and stops at the first failure of the centre or the
// store; steps already done stay in force. An empty address keeps the present centre. Every
// failure comes back as the same SDK failure code, even when the step itself answered "not
// supported".
int CSmsSetting::SaveSmsConfig(const std::wstring& address, int validity, int statusReport, int newSmsStore)
{
    ISmsSetting& self = *this;
    if (!address.empty() && self.SaveSmsc(address) != KIV_RAX_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    if (self.SetStorageForNewSms(static_cast<LOCATION_TYPE>(newSmsStore)) != KIV_RAX_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    self.EnableStatusReport(statusReport != 0);
    self.SaveSmsStoreTimeSpan(validity);
    return KIV_RAX_ERROR_SUCCESS;
}

// Returns 1 after a refresh and 0 when it was skipped, which is the reverse of the 0-for-success
// codes used elsewhere in the class.
int CSmsSetting::UpdateStorebility(LOCATION_TYPE location)
{
    IRaxDevice* device = GetDeviceContainer();
    CFunctorManager* functors = device ? device->GetRaxFunctorMgr() : nullptr;
    // Without a device or a functor manager the card type is taken as 1, so the query still goes
    // ahead.
    const int type = functors ? functors->Card().GetDatacardType() : 1;
    if (type != 1 && type != 2) return 0;
    if (qSdkApi.KV_GetSmsStorebility == nullptr) return 0;
    _KV_SMS_STOREBILITY_T usage{};
    qSdkApi.KV_GetSmsStorebility(location == LOCATION_PC ? 1 : 0, &usage);
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Config.m_SimCapacity = usage.total1;
    m_Config.m_SimUsed = usage.used1;
    return 1;
}

// Starts the service first, then sends the language and the indication settings, and reads the
// configuration last. Once the service slot is found, later steps are optional: a missing slot or
// a failed read leaves its value out and the result is still success.
int CSmsSetting::InitSmsConfig()
{
    const int language = featureKey("FEATURE_SUPPORTED_SMS_LANGUAGE", 0);
    if (qSdkApi.KV_InitSmsService == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // Ends an earlier session first, so that the method can be called again.
    if (qSdkApi.KV_UninitSmsService) qSdkApi.KV_UninitSmsService();
    qSdkApi.KV_InitSmsService();
    if (qCodecApi.KV_SetSmsLanguage) qCodecApi.KV_SetSmsLanguage(language);

    const int deviceType = featureKey("FEATURE_COMM_DEVICE_TYPE", 0);
    // The fields are named like the parameters of the AT+CNMI command. With none of the keys set
    // they come out as mode 3, mt 1, bm 0, ds 2 and bfr 0; device types 3 and 4 change ds to 1.
    _KV_NEW_SMS_INDICATION_T indication{};
    indication.mode = KVCFG_ReadInt("FEATURE", "IsLteModem", 0, "config.ini") != 0 ? 2 : 3;
    indication.mt = 1;
    indication.bm = smsKey("SetCellBroadcastOn", 0) != 0 ? 2 : 0;
    indication.ds = deviceType == 3 || deviceType == 4 ? 1 : 2;
    indication.bfr = 0;
    if (qSdkApi.KV_SetNewSmsIndication)
        qSdkApi.KV_SetNewSmsIndication(&indication);

    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_StatusReport = smsKey("StatusReportEnabled", 1) == 1;
        m_Config.m_SingleDeliverReport = smsKey("SingleDeliverReportForConcatenatedSms", 0) == 1;
        m_Config.m_StoreTimeSpan = smsKey("SmsStoreTimeSpan", 3);
        m_Config.m_Unused = false;
        m_Config.m_SupportSmsService = smsKey("SupportSMSService", 0) == 1;
        m_Tsp = featureKey("FEATURE_Support_Tsp", 0);
        // Cleared so that a failed read below leaves an empty centre and not the one from an
        // earlier start.
        m_Config.m_ServiceCenter.clear();
    }
    // Read into a local first: ReadSmsc may try 11 times, and holding the lock for that long would
    // block GetSmsConfig.
    std::wstring smsc;
    if (ReadSmsc(smsc) == KIV_RAX_ERROR_SUCCESS) {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_ServiceCenter = smsc;
    }
    if (qSdkApi.KV_GetSmsStorebility) {
        _KV_SMS_STOREBILITY_T usage{};
        qSdkApi.KV_GetSmsStorebility(SdkLocationOf(SMS_STORAGE_SM), &usage);
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_SimUsed = usage.used1;
        m_Config.m_SimCapacity = usage.total1;
    }
    LOCATION_TYPE store = LOCATION_SIM;
    // If the store cannot be read, m_NewSmsStore keeps its former value.
    if (GetStorageForNewSms(store) == KIV_RAX_ERROR_SUCCESS) {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_NewSmsStore = store;
    }
    bool bearer;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_CurrentStore = LOCATION_SIM;
        m_Config.m_CurrentStore2 = LOCATION_SIM;
        // Copied under the lock so that the mode can be queried after it is released.
        bearer = m_Config.m_SupportSmsService;
    }
    int mode = 0;
    if (bearer && GetSmsServiceMode(mode) == KIV_RAX_ERROR_SUCCESS) {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config.m_SmsServiceMode = mode;
    }
    return KIV_RAX_ERROR_SUCCESS;
}
