#pragma once
// Stand-in for the USSD service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"

class OvServiceUssd : public OvServiceUssdInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceUssdBeanForUiRead m_Bean;
};
