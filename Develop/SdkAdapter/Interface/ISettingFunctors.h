/*
 * Four independent pure abstract interfaces derived from ISettingFunctor, so a caller can work
 * with a settings functor without naming its implementing class; adding a method here forces an
 * implementing class to define it before it can be instantiated.
 */
#pragma once
// Interfaces of the SMS, phonebook, connection and hotspot settings functors.
#include <string>

#include "Interface/IRaxComponent.h"
#include "RaxSettingTypes.h"

class ISmsSetting : public ISettingFunctor {
public:
    virtual SmsConfig GetSmsConfig() = 0;
    virtual int SaveSmsc(const std::wstring& address) = 0;
    virtual int EnableStatusReport(bool enable) = 0;
    virtual int SaveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) = 0;
    virtual int SetStorageForCurrentOperation(LOCATION_TYPE location) = 0;
    virtual int SetStorageForNewSms(LOCATION_TYPE location) = 0;
    virtual int GetStorageForNewSms(LOCATION_TYPE& location) = 0;
    virtual int SetSmsServiceMode(KIV_RAX_SMS_SERVICE_MODE mode) = 0;
    // The mode comes back through a plain int although the setter takes KIV_RAX_SMS_SERVICE_MODE,
    // so the caller must pass an int variable.
    virtual int GetSmsServiceMode(int& mode) = 0;
    virtual int SetStatusReportOnly(bool enable) = 0;
    virtual int SaveSmsConfig(const std::wstring& address, int validity, int statusReport, int newSmsStore) = 0;
};

class IPbSetting : public ISettingFunctor {
public:
    virtual SimPbConfig GetSimPbConfig() = 0;
};

class IConnectionSetting : public ISettingFunctor {
public:
    virtual int SetApn(const ConnectSetParameter& profile) = 0;
    virtual int SetApnIpv6(const ConnectSetParameter& profile) = 0;
    virtual int SetApn2(const ConnectSetParameter& profile) = 0;
    // All three outputs have the same type, so arguments passed in the wrong order still compile.
    virtual int GetUpdateAddress(std::wstring& first, std::wstring& second, std::wstring& third) = 0;
};

class IHotspotSetting : public ISettingFunctor {
public:
    virtual HotspotInfo GetHotspotInfo() = 0;
};
