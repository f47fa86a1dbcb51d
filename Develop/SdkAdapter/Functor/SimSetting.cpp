// The SIM functor. Codes go to the SDK in zero-filled fields that are wiped
// after the call; no code is ever written to a log.
#include "Functor/SimSetting.h"

#include "Core/FunctorManager.h"
#include "Core/RaxCallBack.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonTools.h"
#include "SdkTools/SecretField.h"
#include "SdkTools/SimpleStlString.h"

#include <cstring>

namespace {
// Field sizes in bytes: the first for PINs, PUKs and passwords, the second for network unlock
// codes. SecretField refuses a text that does not fit.
constexpr std::size_t kCodeField = 20;
constexpr std::size_t kUnlockField = 256;
// The one PIN that all status, verify, unblock and change calls here refer to.
constexpr s32 kPinId = 1;
} // namespace

CSimSetting::~CSimSetting() { m_FriendlyOperators.clear(); }

// Without a device or its functor manager the platform counts as 1, which sends UnlockNetwork and
// GetNetLockMode down the lock-code path.
int CSimSetting::platform() const
{
    IRaxDevice* device = GetDeviceContainer();
    CFunctorManager* functors = device ? device->GetRaxFunctorMgr() : nullptr;
    return functors ? functors->Card().GetDatacardPlatformInfo() : 1;
}

// A copy of what the last reads left behind; the SIM is not asked. readPinState fills the status,
// RefreshSimCardInfo the identities and RefreshSpnInfo the provider name.
SimcardInfo CSimSetting::GetSimcardInfo()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Info;
}

// Reads the PIN state and refreshes status, protection flag and retry counts together. Its callers
// hold m_ExchangeLock; m_Lock is taken only once the SDK has answered, so readers of the cached
// values do not wait for a slow SIM.
int CSimSetting::readPinState(KIV_RAX_SIM_STATUS& status)
{
    if (qSdkApi.KV_GetPINStatus == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 state = 0, pinLeft = 0, pukLeft = 0;
    const s32 result = qSdkApi.KV_GetPINStatus(kPinId, &state, &pinLeft, &pukLeft);
    // A failed call that still delivered a state is used. Only a failure with state 0 is an error,
    // and then neither the cache nor `status` is written.
    if (result != PEM_ERROR_SUCCESS && state == 0) return KIV_RAX_ERROR_SDK_FAILURE;
    std::lock_guard<std::mutex> hold(m_Lock);
    m_PinLeft = pinLeft;
    m_PukLeft = pukLeft;
    switch (state) {
    // States 1 and 2 both mean ready and differ in the PIN protection alone: on for 1, off for 2.
    case 1: m_Info.m_SimStatus = KIV_RAX_SIM_READY; m_PinProtection = true; break;
    case 2: m_Info.m_SimStatus = KIV_RAX_SIM_READY; m_PinProtection = false; break;
    // These states and those of the next group are cast as they are, so the enumeration's values
    // must stay equal to the SDK's numbers.
    case 3: case 6: case 8:
        m_Info.m_SimStatus = static_cast<KIV_RAX_SIM_STATUS>(state);
        m_PinProtection = false;
        break;
    case 4: case 5: case 7:
        m_Info.m_SimStatus = static_cast<KIV_RAX_SIM_STATUS>(state);
        m_PinProtection = true;
        break;
    case 10: m_Info.m_SimStatus = KIV_RAX_SIM_NET_LOCKED; m_PinProtection = false; break;
    // An unlisted state, 9 for instance, updates the retry counts but keeps the last known status
    // and protection, and that status is what the caller receives.
    default: break;
    }
    status = m_Info.m_SimStatus;
    return KIV_RAX_ERROR_SUCCESS;
}

// For commands that do not settle the SIM's status themselves: EnablePin and ChangePin follow it
// with readPinState.
void CSimSetting::storeCounts(int pinLeft, int pukLeft)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_PinLeft = pinLeft;
    m_PukLeft = pukLeft;
}

// An accepted PIN or PUK settles the state without another query: the SIM is ready, and protection
// must be on since a code had been demanded.
void CSimSetting::unlocked(int pinLeft, int pukLeft)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_PinProtection = true;
    m_Info.m_SimStatus = KIV_RAX_SIM_READY;
    m_PinLeft = pinLeft;
    m_PukLeft = pukLeft;
}

// m_ExchangeLock keeps a PIN command and the state readings around it together as one exchange.
// Where both locks are needed it is taken before m_Lock; the opposite order could deadlock.
int CSimSetting::GetPinState(KIV_RAX_SIM_STATUS& status)
{
    std::lock_guard<std::recursive_mutex> exchange(m_ExchangeLock);
    return readPinState(status);
}

int CSimSetting::EnablePin(bool enable, const std::wstring& pin)
{
    if (qSdkApi.KV_SetPINProtection == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    std::lock_guard<std::recursive_mutex> exchange(m_ExchangeLock);
    SecretField<kCodeField> code;
    // A code too long for its field is refused, never sent as an empty one.
    if (pin.empty() || !code.Set(pin)) return KIV_RAX_ERROR_EMPTY_INPUT;
    s32 status = 0, pinLeft = 0, pukLeft = 0;
    int result = KIV_RAX_ERROR_GENERAL_FAILURE;
    // The "SC" facility selects the PIN lock; the voice limit methods use this same entry with
    // another facility.
    if (qSdkApi.KV_SetPINProtection("SC", enable ? 1 : 0, code.Get(), 7, &status, &pinLeft, &pukLeft) ==
        PEM_ERROR_SUCCESS) {
        storeCounts(pinLeft, pukLeft);
        result = KIV_RAX_ERROR_SUCCESS;
    }
    // Read again after success and failure alike, because a wrong PIN also changes the retry
    // counts. The reading's own result is ignored: the caller gets that of the protection command.
    KIV_RAX_SIM_STATUS state;
    readPinState(state);
    return result;
}

int CSimSetting::SetZVPINState(bool enable)
{
    if (qSdkApi.KV_SetZVPINState == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetZVPINState(enable ? 1 : 0) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CSimSetting::SetZPSWDCode(const std::wstring& pin)
{
    if (qSdkApi.KV_SetZPSWDCode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    SecretField<kCodeField> code;
    if (pin.empty() || !code.Set(pin)) return KIV_RAX_ERROR_EMPTY_INPUT;
    return qSdkApi.KV_SetZPSWDCode(code.Get()) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CSimSetting::GetZPSWDCode(std::wstring& pin)
{
    if (qSdkApi.KV_GetZPSWDCode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // One byte more than the code's size, so the zero fill still ends the text when the SDK writes
    // all KV_ZPSWD_CODE_SIZE characters. `pin` is left alone on failure.
    SecretField<KV_ZPSWD_CODE_SIZE + 1> code;
    if (qSdkApi.KV_GetZPSWDCode(code.Get()) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_GENERAL_FAILURE;
    pin = CharToWstring(code.Get(), KV_ZPSWD_CODE_SIZE);
    return KIV_RAX_ERROR_SUCCESS;
}

int CSimSetting::GetZVPINState(int& pinStatus, int& simStatus)
{
    if (qSdkApi.KV_GetZVPINState == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 pin = 0, sim = 0;
    if (qSdkApi.KV_GetZVPINState(&pin, &sim) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_GENERAL_FAILURE;
    pinStatus = pin;
    simStatus = sim;
    return KIV_RAX_ERROR_SUCCESS;
}

// Answers from the last PIN state reading, not from the SIM; call GetPinState first when a fresh
// value matters. GetPinPukLeftTimes works the same way.
int CSimSetting::CheckPinLockEnabled(bool& enabled)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    enabled = m_PinProtection;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSimSetting::GetPinPukLeftTimes(int& pinLeft, int& pukLeft)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    pinLeft = m_PinLeft;
    pukLeft = m_PukLeft;
    return KIV_RAX_ERROR_SUCCESS;
}

// Sends the PIN only when a fresh reading says that one is required, so a call in any other state
// costs no attempt.
int CSimSetting::SetPin(const std::wstring& pin)
{
    if (pin.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_VerifyPIN == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    std::lock_guard<std::recursive_mutex> exchange(m_ExchangeLock);
    KIV_RAX_SIM_STATUS state;
    SecretField<kCodeField> code;
    if (readPinState(state) == KIV_RAX_ERROR_SUCCESS && state == KIV_RAX_SIM_PIN_REQUIRED && code.Set(pin)) {
        s32 pinLeft = 0, pukLeft = 0;
        if (qSdkApi.KV_VerifyPIN(kPinId, code.Get(), &pinLeft, &pukLeft) == PEM_ERROR_SUCCESS) {
            unlocked(pinLeft, pukLeft);
            return KIV_RAX_ERROR_SUCCESS;
        }
    }
    // Reached on an unsuitable state, a refused text or a rejected PIN. The new reading picks up
    // the lower count, or a status that has moved on to PUK required after the last attempt.
    readPinState(state);
    return KIV_RAX_ERROR_SDK_FAILURE;
}

// Follows SetPin's pattern but acts only while the PUK is required. Both codes must fit their
// fields before anything is sent, since a PUK attempt is as limited as a PIN attempt.
int CSimSetting::SetPuk(const std::wstring& puk, const std::wstring& newPin)
{
    if (puk.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_UnblockPIN == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    std::lock_guard<std::recursive_mutex> exchange(m_ExchangeLock);
    KIV_RAX_SIM_STATUS state;
    SecretField<kCodeField> pukCode, pinCode;
    if (readPinState(state) == KIV_RAX_ERROR_SUCCESS && state == KIV_RAX_SIM_PUK_REQUIRED && pukCode.Set(puk) &&
        pinCode.Set(newPin)) {
        s32 pinLeft = 0, pukLeft = 0;
        if (qSdkApi.KV_UnblockPIN(kPinId, pukCode.Get(), pinCode.Get(), &pinLeft, &pukLeft) == PEM_ERROR_SUCCESS) {
            unlocked(pinLeft, pukLeft);
            return KIV_RAX_ERROR_SUCCESS;
        }
    }
    readPinState(state);
    return KIV_RAX_ERROR_SDK_FAILURE;
}

int CSimSetting::ChangePin(const std::wstring& oldPin, const std::wstring& newPin)
{
    if (oldPin.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_ChangePIN == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    std::lock_guard<std::recursive_mutex> exchange(m_ExchangeLock);
    KIV_RAX_SIM_STATUS state;
    SecretField<kCodeField> oldCode, newCode;
    // No particular status is demanded here, only that it can be read; whether the change is
    // allowed is left to the SDK.
    if (readPinState(state) == KIV_RAX_ERROR_SUCCESS && oldCode.Set(oldPin) && newCode.Set(newPin)) {
        s32 pinLeft = 0, pukLeft = 0;
        if (qSdkApi.KV_ChangePIN(kPinId, oldCode.Get(), newCode.Get(), &pinLeft, &pukLeft) == PEM_ERROR_SUCCESS) {
            storeCounts(pinLeft, pukLeft);
            // A change does not tell the status by itself, unlike an unlock, so it is read again
            // rather than assumed ready.
            readPinState(state);
            return KIV_RAX_ERROR_SUCCESS;
        }
    }
    readPinState(state);
    return KIV_RAX_ERROR_SDK_FAILURE;
}

int CSimSetting::GetNetLockLeftTimes(int& left)
{
    if (qSdkApi.KV_GetLockLefttimes == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 n = 0;
    if (qSdkApi.KV_GetLockLefttimes(&n) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    left = n;
    return KIV_RAX_ERROR_SUCCESS;
}

// Platform 1 takes the code through KV_SetLockCode; the others switch the "PN" facility off with
// it. The cached SIM status is not touched, so a GetPinState afterwards is needed to see the
// effect.
int CSimSetting::UnlockNetwork(const std::wstring& code)
{
    if (code.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    const int kind = platform();
    if (kind == 1) {
        if (qSdkApi.KV_SetLockCode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
        SecretField<kUnlockField> unlock;
        if (!unlock.Set(code)) return KIV_RAX_ERROR_SDK_FAILURE;
        return qSdkApi.KV_SetLockCode(unlock.Get()) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
    }
    // Checked before anything is sent: platform 3 needs both entries, and finding the second
    // missing after the first had used the code would leave the unlock half done.
    if (qSdkApi.KV_SetFacilityLock == nullptr || (kind == 3 && qSdkApi.KV_VerifyPIN == nullptr))
        return KIV_RAX_ERROR_NOT_SUPPORTED;
    SecretField<kUnlockField> unlock;
    if (!unlock.Set(code)) return KIV_RAX_ERROR_SDK_FAILURE;
    // On platform 3 the unlock code must first pass the PIN verification; the facility is switched
    // off only after that. The counts returned here are dropped and do not reach m_PinLeft or
    // m_PukLeft.
    if (kind == 3) {
        s32 pinLeft = 0, pukLeft = 0;
        if (qSdkApi.KV_VerifyPIN(kPinId, unlock.Get(), &pinLeft, &pukLeft) != PEM_ERROR_SUCCESS)
            return KIV_RAX_ERROR_SDK_FAILURE;
    }
    s32 status = 0;
    return qSdkApi.KV_SetFacilityLock("PN", 0, unlock.Get(), 7, &status) == PEM_ERROR_SUCCESS ? 0
                                                                                             : KIV_RAX_ERROR_SDK_FAILURE;
}

// Translates two different SDK reports into one mode number. Platform 1 has a lock status of its
// own; elsewhere the mode is worked out from the "PN" facility and the PIN state.
int CSimSetting::GetNetLockMode(LOCK_NET_MODE& mode)
{
    if (platform() != 1) {
        if (qSdkApi.KV_SetFacilityLock == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
        mode = 1;
        char password[kCodeField] = {};
        s32 status = 0;
        // Mode 2 asks for the facility's status and changes nothing, so the password field stays
        // empty.
        if (qSdkApi.KV_SetFacilityLock("PN", 2, password, 7, &status) != PEM_ERROR_SUCCESS)
            return KIV_RAX_ERROR_SDK_FAILURE;
        // The facility being on is not enough for mode 2: the PIN state must also be 10, which
        // readPinState treats as network locked. In all other answered cases the mode stays 1.
        if (status == 1 && qSdkApi.KV_GetPINStatus != nullptr) {
            s32 state = 0, pinLeft = 0, pukLeft = 0;
            if (qSdkApi.KV_GetPINStatus(kPinId, &state, &pinLeft, &pukLeft) == PEM_ERROR_SUCCESS && state == 10)
                mode = 2;
        }
        return KIV_RAX_ERROR_SUCCESS;
    }
    if (qSdkApi.KV_GetLockStatus == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 status = 0, item = 0;
    if (qSdkApi.KV_GetLockStatus(&status, &item) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    switch (status) {
    // Items 0 to 3 become modes 1 to 4, so status 2 with item 1 gives 2, while item 4 is out of
    // range and gives 0. Status 3 gives 1 whatever the item, and status 0 gives 5 only with item
    // 0.
    case 2: mode = item >= 0 && item <= 3 ? item + 1 : 0; break;
    case 3: mode = 1; break;
    case 0: mode = item == 0 ? 5 : 0; break;
    default: mode = 0; break;
    }
    return KIV_RAX_ERROR_SUCCESS;
}

// Folds kind and index into one number: 0/0 gives 1, 1/0 gives 2, and kind 2 with index 0 to 2
// gives 3 to 5, so 2/1 becomes 4. Any other pair gives 0; `status` is not written when the SDK
// call fails.
int CSimSetting::GetHardLockMode(KIV_RAX_HARDWARE_LOCK_STATUS& status)
{
    if (qSdkApi.KV_GetHardLockStatus == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 kind = 0, index = 0;
    if (qSdkApi.KV_GetHardLockStatus(&kind, &index) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    switch (kind) {
    case 0: status = index == 0 ? 1 : 0; break;
    case 1: status = index == 0 ? 2 : 0; break;
    case 2: status = index >= 0 && index <= 2 ? index + 3 : 0; break;
    default: status = 0; break;
    }
    return KIV_RAX_ERROR_SUCCESS;
}

int CSimSetting::IsUsim(bool&) { return KIV_RAX_ERROR_SUCCESS; }

int CSimSetting::CheckVoiceLimitStatus(const std::wstring& facility, bool& limited)
{
    if (qSdkApi.KV_SetPINProtection == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char fac[8] = {};
    if (!WstringToField(facility, fac, sizeof fac)) return KIV_RAX_ERROR_SDK_FAILURE;
    s32 status = 0, pinLeft = 0, pukLeft = 0;
    // Action 2 only queries, so no password is needed. A nonzero status means that the limit is
    // on.
    if (qSdkApi.KV_SetPINProtection(fac, 2, "", 1, &status, &pinLeft, &pukLeft) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    limited = status != 0;
    return KIV_RAX_ERROR_SUCCESS;
}

int CSimSetting::SetVoiceLimitStatus(const std::wstring& facility, bool enable, const std::wstring& password)
{
    if (qSdkApi.KV_SetPINProtection == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char fac[8] = {};
    SecretField<kCodeField> code;
    if (!WstringToField(facility, fac, sizeof fac) || !code.Set(password)) return KIV_RAX_ERROR_SDK_FAILURE;
    s32 status = 0, pinLeft = 0, pukLeft = 0;
    // The returned counts are dropped on purpose of the cache: m_PinLeft and m_PukLeft describe
    // the SIM's PIN and PUK, not this facility's password.
    return qSdkApi.KV_SetPINProtection(fac, enable ? 1 : 0, code.Get(), 1, &status, &pinLeft, &pukLeft) ==
                   PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_SDK_FAILURE;
}

// Both identities are read before m_Lock is taken. Each is stored only if its own read succeeded,
// so a failed one keeps its earlier value; the return value does not tell which were read.
int CSimSetting::RefreshSimCardInfo()
{
    char imsi[256] = {};
    char iccid[256] = {};
    const bool imsiOk = qSdkApi.KV_GetIMSI && qSdkApi.KV_GetIMSI(255, imsi) == PEM_ERROR_SUCCESS;
    const bool iccidOk = qSdkApi.KV_GetICCID && qSdkApi.KV_GetICCID(255, iccid) == PEM_ERROR_SUCCESS;
    std::lock_guard<std::mutex> hold(m_Lock);
    if (imsiOk) m_Info.m_Imsi = CharToWstring(imsi, 255);
    if (iccidOk) m_Info.m_Iccid = CharToWstring(iccid, 255);
    return KIV_RAX_ERROR_SUCCESS;
}

int CSimSetting::GetSMSPPDownloadMode(int* mode)
{
    if (qSdkApi.KV_GetSMSPPDownloadMode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_GetSMSPPDownloadMode(mode) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CSimSetting::SetSMSPPDownloadMode(int mode)
{
    if (qSdkApi.KV_SetSMSPPDownloadMode == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetSMSPPDownloadMode(mode) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

// Stores whatever status it is given and leaves protection and counts alone. The next PIN state
// reading with a listed state replaces it.
void CSimSetting::SetSimInvalid(KIV_RAX_SIM_STATUS status)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info.m_SimStatus = status;
}

// Holds until RefreshSpnInfo reaches its name part, which clears the name before reading it from
// the SIM.
void CSimSetting::SetServiceProviderName(const std::wstring& name)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info.m_Spn = name;
}

std::list<OperatorCode> CSimSetting::GetFriendlyOperatorList() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_FriendlyOperators;
}

// The low two bits of the name file's first byte, so 0 to 3; 0 also stands for a name file that
// could not be read.
int CSimSetting::GetSpnStatus() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_SpnDisplayCondition;
}

namespace {

// A restricted SIM read of `file` as hexadecimal text (at most 160 characters).
bool readSimFile(int file, int length, std::string& hex)
{
    if (qSdkApi.KV_GetSPNInfo == nullptr) return false;
    // The result record ends in the response text: room for 2 * length characters.
    alignas(_AT_CRSM_RES_T) char storage[sizeof(_AT_CRSM_RES_T) + 2 * 64 + 1] = {};
    // The answer record lies at the start of the larger buffer, so its response text can run on
    // past the structure's end. 64 bytes of file make 128 hexadecimal characters, which is why
    // `length` must not exceed 64.
    auto* answer = reinterpret_cast<_AT_CRSM_RES_T*>(storage);
    _AT_CRSM_PARA_T request{};
    request.command = 176;
    request.fileId = file;
    request.p3 = length;
    request.pResult = answer;
    if (qSdkApi.KV_GetSPNInfo(request) != PEM_ERROR_SUCCESS) return false;
    hex.assign(answer->response, strnlen(answer->response, 160));
    return true;
}

} // namespace

// Reads two SIM files in turn: the friendly operators, then the provider name with its display
// condition. Trouble with the first does not stop the second. Without a device the card type
// counts as 1; type 2 is not supported, and types other than 1 and 3 succeed with nothing read.
int CSimSetting::RefreshSpnInfo()
{
    IRaxDevice* device = GetDeviceContainer();
    CFunctorManager* functors = device ? device->GetRaxFunctorMgr() : nullptr;
    const int type = functors ? functors->Card().GetDatacardType() : 1;
    if (type == 2) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (type != 1 && type != 3) return KIV_RAX_ERROR_SUCCESS;

    std::string hex;
    if (readSimFile(28621, 64, hex) && !hex.empty()) {
        hex = hex.substr(0, hex.find("FF"));
        // The operator list follows an "80" marker and a length byte of two digits. In
        // "A305800364F000" the marker is at 4, the length "03" is 3 bytes, and the body is
        // "64F000".
        const auto marker = hex.find("80");
        if (marker != std::string::npos && marker + 4 <= hex.size()) {
            const int bytes = static_cast<int>(ParseDwordString(hex.substr(marker + 2, 2).c_str(), RADIX_16));
            // An operator takes 3 bytes, or 6 digits, so a length of 3 gives one operator and 7
            // would give two, the remainder being ignored.
            const int count = bytes / 3;
            const std::string body = hex.substr(marker + 4);
            char swapped[256] = {};
            // The body must hold all the operators its length byte promises, and must be shorter
            // than the 256-byte buffer the codec writes to.
            if (count > 0 && body.size() >= static_cast<std::size_t>(6 * count) && body.size() < sizeof swapped &&
                qCodecApi.KV_SpnFriendOperlistInvert != nullptr &&
                qCodecApi.KV_SpnFriendOperlistInvert(body.c_str(), swapped) == 0) {
                std::lock_guard<std::mutex> hold(m_Lock);
                for (int k = 0; k < count; ++k) {
                    // Three digits each for the two halves of an operator: "460001" is stored as
                    // 460 and 1.
                    const std::string op(swapped + 6 * k, 6);
                    m_FriendlyOperators.push_back(
                        {ParseDwordString(op.substr(0, 3).c_str(), RADIX_10), ParseDwordString(op.substr(3, 3).c_str(), RADIX_10)});
                }
            }
        }
    }

    {
        // Cleared before the read, so that a failed one leaves an empty name and condition 0
        // rather than the values of an earlier SIM.
        std::lock_guard<std::mutex> hold(m_Lock);
        m_SpnDisplayCondition = 0;
        m_Info.m_Spn.clear();
    }
    // The two condition digits and at least one digit of the name are needed; a shorter answer
    // counts as no name and is not an error.
    if (!readSimFile(28486, 17, hex) || hex.size() < 3) return KIV_RAX_ERROR_SUCCESS;
    // Only the low two bits count: "01" gives 1, "FE" gives 2.
    const int condition = static_cast<int>(ParseDwordString(hex.substr(0, 2).c_str(), RADIX_16)) & 3;
    std::string name = hex.substr(2);
    // The name ends where the FF fill begins: "01414243FFFF" has condition 1 and the name digits
    // "414243".
    name = name.substr(0, name.find("FF"));
    std::wstring decoded;
    if (!name.empty() && qCodecApi.KV_ParseSPNName != nullptr) {
        wchar_t text[64] = {};
        if (qCodecApi.KV_ParseSPNName(name.c_str(), text) == 0) decoded = text;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    m_SpnDisplayCondition = condition;
    // With no codec, or a name it rejects, the condition is still stored while the name stays
    // cleared.
    if (!decoded.empty()) m_Info.m_Spn = decoded;
    return KIV_RAX_ERROR_SUCCESS;
}
