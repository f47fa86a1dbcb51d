/*
 * Keeps a cached record of the card's identity and passes radio and factory reset requests
 * straight to the SDK. ReadBaseInfo and ReadExtendInfo query the modem and fill m_Info, and
 * GetDatacardInfo returns a copy of it, so the identity texts are only as fresh as the last read.
 * m_Lock guards m_Info and m_ExtendInfoOK.
 */
#pragma once
// The data card functor: identity, functionality (radio), factory reset and
// the modem platform the other functors ask for.
#include <mutex>

#include "Interface/ICardSetting.h"

class CCardSetting : public ICardSetting {
public:
    CCardSetting();

    DatacardInfo GetDatacardInfo() override;
    int GetDatacardType() override;
    int TurnOnRadio(bool on) override;
    int IsRadioOn(bool& on) override;
    bool IsActivated() override;
    int ChangeCardLockCode(const std::wstring&, const std::wstring&) override;
    int QueryCardLockLeftTimes(int&) override;
    int EnableCardLock(bool, const std::wstring&) override;
    int GetCardLockStatus(bool&) override;
    int UnlockCardLock(const std::wstring&) override;
    int RestoreFactory() override;

    int GetDatacardFunctionality(KIV_RAX_DEVCIE_FUNCTIONALITY& functionality);
    int SetDatacardFunctionality(KIV_RAX_DEVCIE_FUNCTIONALITY functionality);
    void ReadBaseInfo();
    void ReadExtendInfo();
    void ReadExtendInfoIMEI_WCDMA();
    bool IsReadExtendInfoOK() const;
    int GetDatacardPlatformInfo() const { return m_Platform; }
    int GetDefaultChannel() const { return 1; }
    std::wstring CalculateEsnFromHex(const std::wstring& hex) const { return hex; }
    int SetAtErrorFormat(KIV_RAX_AT_ERROR_FORMAT) { return 1; }
    int MatchDatacardTypeByDeviceModel(const std::wstring&) { return 1; }

private:
    mutable std::mutex m_Lock;
    DatacardInfo m_Info;
    int m_DeviceType = 0;
    int m_Platform = 1;
    bool m_Tsp = false;
    // Starts true, so IsReadExtendInfoOK also answers true before the first ReadExtendInfo.
    bool m_ExtendInfoOK = true;
};
