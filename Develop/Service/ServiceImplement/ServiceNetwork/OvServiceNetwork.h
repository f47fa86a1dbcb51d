#pragma once
// Stand-in for the network service (network information, search and selection, polling) until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"

class OvServiceNetwork : public OvServiceNetworkInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceNetworkBeanForUiRead m_Bean;
};
