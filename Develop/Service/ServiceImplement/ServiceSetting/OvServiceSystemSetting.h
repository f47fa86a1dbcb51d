#pragma once
// Stand-in for the system settings service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"

class OvServiceSystemSetting : public OvServiceSystemSettingInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceSystemSettingBeanForUiRead m_Bean;
};
