#pragma once
// The SIM functor: PIN state and counters, PIN, PUK and unlock codes (wiped
// after use, never logged), network and hardware locks, IMSI, ICCID, SPN.
// Two locks: m_ExchangeLock keeps a read-then-act sequence of AT exchanges
// whole; m_Lock guards the cached state only and is never held across an
// exchange, so the cached getters answer at once while a code is verified.
#include <list>
#include <mutex>

#include "Interface/ISimSetting.h"

struct OperatorCode {
    uint32_t m_Mcc = 0;
    uint32_t m_Mnc = 0;
};

class CSimSetting : public ISimSetting {
public:
    CSimSetting() = default;
    ~CSimSetting() override;

    void SetDeviceContainer(IRaxDevice* device) override { ISimSetting::SetDeviceContainer(device); }

    SimcardInfo GetSimcardInfo() override;
    int EnablePin(bool enable, const std::wstring& pin) override;
    int SetZVPINState(bool enable) override;
    int SetZPSWDCode(const std::wstring& pin) override;
    int GetZPSWDCode(std::wstring& pin) override;
    int GetZVPINState(int& pinStatus, int& simStatus) override;
    int CheckPinLockEnabled(bool& enabled) override;
    int GetPinPukLeftTimes(int& pinLeft, int& pukLeft) override;
    int SetPuk(const std::wstring& puk, const std::wstring& newPin) override;
    int ChangePin(const std::wstring& oldPin, const std::wstring& newPin) override;
    int GetNetLockLeftTimes(int& left) override;
    int UnlockNetwork(const std::wstring& code) override;
    int IsUsim(bool& usim) override;
    int CheckVoiceLimitStatus(const std::wstring& facility, bool& limited) override;
    int SetVoiceLimitStatus(const std::wstring& facility, bool enable, const std::wstring& password) override;
    int RefreshSimCardInfo() override;
    int GetSMSPPDownloadMode(int* mode) override;
    int SetSMSPPDownloadMode(int mode) override;
    void SetSimInvalid(KIV_RAX_SIM_STATUS status) override;

    // Used by the start-up sequence and the network functor.
    int GetPinState(KIV_RAX_SIM_STATUS& status);
    int SetPin(const std::wstring& pin);
    int GetNetLockMode(LOCK_NET_MODE& mode);
    int GetHardLockMode(KIV_RAX_HARDWARE_LOCK_STATUS& status);
    bool GetSimSmsReady() const { return true; }
    bool GetSimPbReady() const { return true; }
    void SetServiceProviderName(const std::wstring& name);
    std::list<OperatorCode> GetFriendlyOperatorList() const;
    int GetSpnStatus() const;
    int RefreshSpnInfo();

private:
    int readPinState(KIV_RAX_SIM_STATUS& status); // takes m_Lock only to store
    void unlocked(int pinLeft, int pukLeft);       // takes m_Lock
    void storeCounts(int pinLeft, int pukLeft);    // takes m_Lock
    int platform() const;

    std::recursive_mutex m_ExchangeLock;
    mutable std::mutex m_Lock;
    // -1 while the modem has not told (or cannot tell) them.
    int m_PinLeft = -1;
    int m_PukLeft = -1;
    SimcardInfo m_Info;
    int m_SpnDisplayCondition = 0;
    std::list<OperatorCode> m_FriendlyOperators;
    bool m_PinProtection = false;
};
