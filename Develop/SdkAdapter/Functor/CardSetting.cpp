// The data card's identity and functionality. Identity getters take 255
// bytes of room; a value that cannot be read leaves the base field empty and
// an extended field unchanged.
#include "Functor/CardSetting.h"

#include "Core/RaxCallBack.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"
#include "SdkTools/SimpleStlString.h"

namespace {

using TextGetter = s32 (*)(u8, char*);

// The getter's text (empty when the slot is missing or the call failed).
std::wstring readText(TextGetter getter, s32* result = nullptr)
{
    // One byte longer than the room given to the getter, so a text that fills all 255 bytes still
    // ends in a zero.
    char buffer[256] = {};
    // A missing slot comes back as KIV_RAX_ERROR_NOT_SUPPORTED in result, which lets a caller tell
    // it from an empty text.
    const s32 r = getter ? getter(255, buffer) : KIV_RAX_ERROR_NOT_SUPPORTED;
    if (result) *result = r;
    if (!getter) return {};
    return CharToWstring(buffer, 255);
}

// Device types without a case, including the default 0 from the configuration, count as platform
// 1.
int platformOf(int deviceType)
{
    switch (deviceType) {
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 1;
    }
}

} // namespace

// Reads the configuration once. The device type, platform and Tsp flag are not written again, so
// GetDatacardPlatformInfo can answer without the lock.
CCardSetting::CCardSetting()
{
    m_DeviceType = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_COMM_DEVICE_TYPE", 0, "sdk.config.ini");
    m_Tsp = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_Tsp", 0, "sdk.config.ini") != 0;
    m_Platform = platformOf(m_DeviceType);
}

DatacardInfo CCardSetting::GetDatacardInfo()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Info;
}

// Not a plain getter: it also stores type 1 in the record, after which IsActivated answers true.
// It takes m_Lock, which is not recursive, so it must not be called with the lock held.
int CCardSetting::GetDatacardType()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info.m_Base.m_DatacardType = 1;
    return 1;
}

int CCardSetting::TurnOnRadio(bool on) { return SetDatacardFunctionality(on ? 1 : 0); }

// Only functionality 1 counts as on; any other value reads as off. On failure the caller's flag
// keeps its value.
int CCardSetting::IsRadioOn(bool& on)
{
    int functionality = 0;
    const int result = GetDatacardFunctionality(functionality);
    if (result == KIV_RAX_ERROR_SUCCESS) on = functionality == 1;
    return result;
}

bool CCardSetting::IsActivated()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Info.m_Base.m_DatacardType != 2 && m_Info.m_Base.m_DatacardType != 3;
}

// Card locks are not offered here: these five answer with a failure and leave their output
// arguments untouched.
int CCardSetting::ChangeCardLockCode(const std::wstring&, const std::wstring&) { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CCardSetting::QueryCardLockLeftTimes(int&) { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CCardSetting::EnableCardLock(bool, const std::wstring&) { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CCardSetting::GetCardLockStatus(bool&) { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CCardSetting::UnlockCardLock(const std::wstring&) { return KIV_RAX_ERROR_GENERAL_FAILURE; }

int CCardSetting::RestoreFactory()
{
    if (qSdkApi.KV_SetZRSDL == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetZRSDL() == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_GENERAL_FAILURE;
}

// The output is written only after the SDK has answered with success, so a caller's value survives
// a failure.
int CCardSetting::GetDatacardFunctionality(KIV_RAX_DEVCIE_FUNCTIONALITY& functionality)
{
    if (qSdkApi.KV_GetPower == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    if (qSdkApi.KV_GetPower(&value) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    functionality = value;
    return KIV_RAX_ERROR_SUCCESS;
}

int CCardSetting::SetDatacardFunctionality(KIV_RAX_DEVCIE_FUNCTIONALITY functionality)
{
    if (qSdkApi.KV_SetPower == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetPower(functionality) == PEM_ERROR_SUCCESS ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_SDK_FAILURE;
}

// Builds a fresh record and swaps it in at the end. The manufacturer, model and hardware queries
// run before the lock is taken, so GetDatacardInfo need not wait for them.
void CCardSetting::ReadBaseInfo()
{
    DatacardBaseInfo base;
    base.m_Manufacturer = readText(qSdkApi.KV_GetManufacturer);
    base.m_Model = readText(qSdkApi.KV_GetModelID);
    base.m_HardwareRevision = readText(qSdkApi.KV_GetHardwareRevision);
    std::lock_guard<std::mutex> hold(m_Lock);
    // The whole base record is replaced below, so the values this read may not renew are carried
    // over first.
    base.m_DatacardType = m_Info.m_Base.m_DatacardType;
    base.m_UiVersion = m_Info.m_Base.m_UiVersion;
    base.m_FirmwareRevision = m_Info.m_Base.m_FirmwareRevision;
    if (m_DeviceType == 3) {
        // This platform answers the firmware query on several lines; the third is the revision.
        char buffer[256] = {};
        if (qSdkApi.KV_GetFirmwareRevision) qSdkApi.KV_GetFirmwareRevision(255, buffer);
        const auto pieces = CSimpleStlStringA(buffer).Splite('\r');
        // An answer such as "A\r\nB\r\nC" splits at the carriage returns into "A", "\nB" and
        // "\nC", and the trim leaves "C". With fewer than three pieces the earlier revision stays.
        if (pieces.size() >= 3) {
            CSimpleStlStringA third = pieces[2];
            base.m_FirmwareRevision = CharToWstring(third.Trim("\n").c_str(), 255);
        }
    } else {
        base.m_FirmwareRevision = readText(qSdkApi.KV_GetFirmwareRevision);
        if (m_Tsp) base.m_UiVersion = readText(SdkSlot<TextGetter>(qSdkApi.KV_GetUIVersion));
    }
    m_Info.m_Base = base;
}

// Queries the SDK without the lock, then stores what succeeded in one locked step. A partial read
// keeps the values it got, but m_ExtendInfoOK becomes true only when all three getters exist and
// succeed.
void CCardSetting::ReadExtendInfo()
{
    // Must come before the lock below, since GetDatacardType takes the same one.
    if (GetDatacardType() != 1) return;
    s32 imeiResult = 0, numberResult = 0, serialResult = 0;
    const std::wstring imei = readText(qSdkApi.KV_GetIMEI, &imeiResult);
    const std::wstring number = readText(qSdkApi.KV_GetVoiceNumber, &numberResult);
    std::wstring serial;
    if (qSdkApi.KV_GetSerialNumber) serial = readText(qSdkApi.KV_GetSerialNumber, &serialResult);
    std::lock_guard<std::mutex> hold(m_Lock);
    if (imeiResult == PEM_ERROR_SUCCESS && qSdkApi.KV_GetIMEI) m_Info.m_Wcdma.m_Imei = imei;
    if (numberResult == PEM_ERROR_SUCCESS && qSdkApi.KV_GetVoiceNumber) m_Info.m_Wcdma.m_VoiceNumber = number;
    // serialResult stays 0 when the slot is missing, so the slot itself is tested as well.
    if (qSdkApi.KV_GetSerialNumber && serialResult == PEM_ERROR_SUCCESS) m_Info.m_Wcdma.m_SerialNumber = serial;
    m_ExtendInfoOK = qSdkApi.KV_GetIMEI && imeiResult == PEM_ERROR_SUCCESS && qSdkApi.KV_GetVoiceNumber &&
                     numberResult == PEM_ERROR_SUCCESS && qSdkApi.KV_GetSerialNumber && serialResult == PEM_ERROR_SUCCESS;
}

void CCardSetting::ReadExtendInfoIMEI_WCDMA()
{
    const std::wstring imei = readText(qSdkApi.KV_GetIMEI);
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info.m_Wcdma.m_Imei = imei;
}

bool CCardSetting::IsReadExtendInfoOK() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_ExtendInfoOK;
}
