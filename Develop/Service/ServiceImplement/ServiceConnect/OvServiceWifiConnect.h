#pragma once
// Stand-in for the Wi-Fi connection service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceWifiConnectBeanForUiRead.h"
#include "OvServiceWifiInterface.h"

class OvServiceWifiConnect : public OvServiceWifiInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceWifiConnectBeanForUiRead m_Bean;
};
