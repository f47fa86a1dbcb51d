// Answers of the stand-in: the auto-connect options from the configuration.
#include "OvServiceSystemSetting.h"

#include "OvFunctionConfig.h"

namespace {
bool basicFlag(const QString &key)
{
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(QStringLiteral("BasicConfig"), key, QStringLiteral("0")).toInt() != 0;
}
}

bool OvServiceSystemSetting::Init()
{
    auto *bean = static_cast<OvServiceSystemSettingBeanForUiRead *>(GetBeanForUiRead());
    bean->m_IsAutoConnect = basicFlag(QStringLiteral("isAutoConnect"));
    bean->m_IsAutoReconnect = basicFlag(QStringLiteral("isAutoReonnect"));
    return true;
}

bool OvServiceSystemSetting::setHasTriedAutoConnect(bool tried)
{
    static_cast<OvServiceSystemSettingBeanForUiRead *>(GetBeanForUiRead())->m_HasTriedAutoConnect = tried;
    return true;
}
