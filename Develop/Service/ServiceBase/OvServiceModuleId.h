#pragma once
// The numbers under which the service manager hands out the services.
enum ServiceModuleId {
    ServiceMain = 0,
    ServiceNetwork = 1,
    ServiceSimCard = 2,
    ServiceNetCard = 3,
    ServiceConnect = 4,
    ServiceSms = 5,
    ServicePhoneBook = 6,
    ServiceUssd = 7,
    ServiceStk = 8,
    ServiceVoice = 9,
    ServiceSystemSetting = 10,
    ServiceUpdate = 11,
    ServiceWifiConnect = 12,
    ServiceVideoCall = 13,
};

inline constexpr int kServiceModuleCount = 14;
