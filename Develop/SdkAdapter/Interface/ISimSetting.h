#pragma once
// The SIM functor's interface: PIN state and codes, network and hardware
// locks, IMSI, ICCID and service provider name.
#include <string>

#include "Interface/IRaxComponent.h"

enum KIV_RAX_SIM_STATUS {
    KIV_RAX_SIM_READY = 1,
    KIV_RAX_SIM_NOT_INSERTED = 3,
    KIV_RAX_SIM_PIN_REQUIRED = 4,
    KIV_RAX_SIM_PUK_REQUIRED = 5,
    KIV_RAX_SIM_FAILURE = 6,
    KIV_RAX_SIM_BUSY = 7,
    KIV_RAX_SIM_INVALID = 8,
    KIV_RAX_SIM_NET_LOCKED = 10
};

// 0 check failed, 1 not locked, 2-4 locked, 5 undecided (ask again).
using LOCK_NET_MODE = int;
// 0-5 from the modem's hardware lock numbers; 4 locked, 5 free.
using KIV_RAX_HARDWARE_LOCK_STATUS = int;

struct SimcardInfo {
    std::wstring m_Imsi;
    std::wstring m_Iccid;
    KIV_RAX_SIM_STATUS m_SimStatus = KIV_RAX_SIM_NOT_INSERTED;
    int m_Reserved = 0;
    std::wstring m_Spn;
};

class ISimSetting : public ISettingFunctor {
public:
    // A copy taken under the functor's lock.
    virtual SimcardInfo GetSimcardInfo() = 0;
    virtual int EnablePin(bool enable, const std::wstring& pin) = 0;
    virtual int SetZVPINState(bool enable) = 0;
    virtual int SetZPSWDCode(const std::wstring& pin) = 0;
    virtual int GetZPSWDCode(std::wstring& pin) = 0;
    virtual int GetZVPINState(int& pinStatus, int& simStatus) = 0;
    virtual int CheckPinLockEnabled(bool& enabled) = 0;
    virtual int GetPinPukLeftTimes(int& pinLeft, int& pukLeft) = 0;
    virtual int SetPuk(const std::wstring& puk, const std::wstring& newPin) = 0;
    virtual int ChangePin(const std::wstring& oldPin, const std::wstring& newPin) = 0;
    virtual int GetNetLockLeftTimes(int& left) = 0;
    virtual int UnlockNetwork(const std::wstring& code) = 0;
    virtual int IsUsim(bool& usim) = 0;
    virtual int CheckVoiceLimitStatus(const std::wstring& facility, bool& limited) = 0;
    virtual int SetVoiceLimitStatus(const std::wstring& facility, bool enable, const std::wstring& password) = 0;
    virtual int RefreshSimCardInfo() = 0;
    virtual int GetSMSPPDownloadMode(int* mode) = 0;
    virtual int SetSMSPPDownloadMode(int mode) = 0;
    virtual void SetSimInvalid(KIV_RAX_SIM_STATUS status) = 0;
};
