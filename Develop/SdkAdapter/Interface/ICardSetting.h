/*
 * Describes a data card as one plain record and declares the calls that read its identity, switch
 * its radio, handle its lock and reset it. The record comes back by value, while the yes/no and
 * counter queries mostly answer through a reference and keep the int for the result code. Callers
 * reach the interface through the device's functor manager.
 */
#pragma once
// The data card functor's interface: identity, radio and factory reset.
#include <cstdint>
#include <string>

#include "Interface/IRaxComponent.h"

using KIV_RAX_DEVCIE_FUNCTIONALITY = int; // 1 radio on, 0 radio off
using KIV_RAX_AT_ERROR_FORMAT = int;

struct DatacardBaseInfo {
    std::wstring m_Manufacturer;
    std::wstring m_Model;
    std::wstring m_FirmwareRevision;
    std::wstring m_HardwareRevision;
    std::wstring m_UiVersion;
    int m_DatacardType = 0;
};

struct DatacardExtendInfo_Cdma {
    std::wstring m_Field1;
    std::wstring m_Field2;
    int m_Field3 = 0;
    bool m_Field4 = false;
    std::wstring m_Field5;
};

struct DatacardExtendInfo_Wcdma {
    std::wstring m_Imei;
    std::wstring m_SerialNumber;
    std::wstring m_Field3;
    uint32_t m_Field4 = 0;
    uint32_t m_Field5 = 0;
    int m_Field6 = 0;
    int m_Field7 = 0;
    std::wstring m_VendorName = L"KIV";
    std::wstring m_VoiceNumber;
};

// Both radio parts are present whatever the card type, so an empty string or a zero may just mean
// nothing was filled in.
struct DatacardInfo {
    DatacardBaseInfo m_Base;
    DatacardExtendInfo_Cdma m_Cdma;
    DatacardExtendInfo_Wcdma m_Wcdma;
};

class ICardSetting : public ISettingFunctor {
public:
    // A copy taken under the functor's lock.
    virtual DatacardInfo GetDatacardInfo() = 0;
    virtual int GetDatacardType() = 0;
    // WithFunctor passes this result on, or KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE when there is no
    // functor.
    virtual int TurnOnRadio(bool on) = 0;
    virtual int IsRadioOn(bool& on) = 0;
    virtual bool IsActivated() = 0;
    virtual int ChangeCardLockCode(const std::wstring& oldCode, const std::wstring& newCode) = 0;
    virtual int QueryCardLockLeftTimes(int& left) = 0;
    virtual int EnableCardLock(bool enable, const std::wstring& code) = 0;
    virtual int GetCardLockStatus(bool& locked) = 0;
    virtual int UnlockCardLock(const std::wstring& code) = 0;
    virtual int RestoreFactory() = 0;
};
