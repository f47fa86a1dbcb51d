#pragma once
// Stand-in for the SMS service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"

class OvServiceSms : public OvServiceSmsInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceSmsBeanForUiRead m_Bean;
};
