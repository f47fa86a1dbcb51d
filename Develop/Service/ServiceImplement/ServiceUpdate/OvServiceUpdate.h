#pragma once
// Stand-in for the update service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"

class OvServiceUpdate : public OvServiceUpdateInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    bool closeKovilso() override;
    bool needUPdateByCheakVersionInFirmware(const QString &uiVersion) override;

private:
    mutable OvServiceUpdateBeanForUiRead m_Bean;
};
