#pragma once
// Stand-in for the connection service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"

class OvServiceConnect : public OvServiceRasInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    int readDefaultApn() override;

private:
    mutable OvServiceConnectBeanForUiRead m_Bean;
};
