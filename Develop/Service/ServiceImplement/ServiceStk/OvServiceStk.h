#pragma once
// Stand-in for the SIM toolkit service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceStkBeanForUiRead.h"
#include "OvServiceStkInterface.h"

class OvServiceStk : public OvServiceStkInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceStkBeanForUiRead m_Bean;
};
