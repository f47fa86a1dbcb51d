#pragma once
// Stand-in for the SIM card service (PIN, PUK and unlock codes, SIM state) until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"

class OvServiceSimCard : public OvServiceSimcardInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceSimCardBeanForUiRead m_Bean;
};
