#pragma once
// The SMS configuration: service centre, stores, status reports, validity,
// SMS bearer and store usage. Part of it lives in "sdk.config.ini".
#include <mutex>

#include "Interface/ISettingFunctors.h"

class CSmsSetting : public ISmsSetting {
public:
    void SetDeviceContainer(IRaxDevice* device) override { ISmsSetting::SetDeviceContainer(device); }

    SmsConfig GetSmsConfig() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Config;
    }
    int SaveSmsc(const std::wstring& address) override;
    int EnableStatusReport(bool enable) override;
    int SaveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) override;
    int SetStorageForCurrentOperation(LOCATION_TYPE location) override;
    int SetStorageForNewSms(LOCATION_TYPE location) override;
    int GetStorageForNewSms(LOCATION_TYPE& location) override;
    int SetSmsServiceMode(KIV_RAX_SMS_SERVICE_MODE mode) override;
    int GetSmsServiceMode(int& mode) override;
    int SetStatusReportOnly(bool enable) override;
    int SaveSmsConfig(const std::wstring& address, int validity, int statusReport, int newSmsStore) override;

    // Initialises the SDK's SMS service and reads the configuration; 0, or
    // 103 when the SDK has no SMS service.
    int InitSmsConfig();
    int UpdateStorebility(LOCATION_TYPE location);
    int SetStorageForCurrentOperation(SmsStorage storage);
    // Reads the service centre (up to 11 tries); 0 and the address, or 105.
    int ReadSmsc(std::wstring& address);

    // Pure rules, public for their tests.
    static int SmscTypeFor(const std::wstring& address);
    static std::wstring SmscAsRead(const std::wstring& address, int type);
    // The SDK's store code (0 SIM, 1 device, 2 status reports) for a modem store.
    static int SdkLocationOf(SmsStorage storage);

private:
    mutable std::mutex m_Lock;
    SmsConfig m_Config;
    int m_Tsp = 0;
};
