// Answers of the stand-in: the auto-connect options from the configuration and the
// language list and switch.
#include "OvServiceSystemSetting.h"

#include "OvFunctionConfig.h"
#include "OvLanguageTool.h"
#include "OvLog.h"

namespace {
const QString kLanguageSection = QStringLiteral("LanguageConfig");

QString configItem(const QString &section, const QString &key, const QString &fallback)
{
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, fallback);
}
}

OvServiceSystemSettingBeanForUiRead *OvServiceSystemSetting::bean()
{
    return static_cast<OvServiceSystemSettingBeanForUiRead *>(GetBeanForUiRead());
}

bool OvServiceSystemSetting::Init()
{
    initAlertSettings();
    initBasicSettings();
    initLanguageSettings();
    return true;
}

bool OvServiceSystemSetting::setHasTriedAutoConnect(bool tried)
{
    bean()->m_HasTriedAutoConnect = tried;
    return true;
}

void OvServiceSystemSetting::initLanguageSettings()
{
    const int count = configItem(kLanguageSection, QStringLiteral("LanguageCount"), QStringLiteral("1")).toInt();
    bean()->m_DefaultLanguageFile = configItem(kLanguageSection, QStringLiteral("DefaultLanguage"), QStringLiteral("English.xml"));
    QVector<KeyValueStruct> list;
    if (count < 2) {
        list.append({QStringLiteral("English"), QStringLiteral("English")});
    } else {
        OvLanguageTool *tool = OvLanguageTool::GetInstance();
        for (int i = 0; i < count; ++i) {
            const QString key = configItem(kLanguageSection, QStringLiteral("LanguageItem") + QString::number(i), {});
            const QString shown = tool ? tool->GetWording(QStringLiteral("LanguageName_") + key) : QString();
            list.append({key, shown.isEmpty() ? key : shown});
        }
    }
    bean()->m_LanguageList = list;
    emit bean()->signalLanguageInitFinished();
}

bool OvServiceSystemSetting::setDefaultLanguage(const QString &name)
{
    if (name.isEmpty()) {
        OV_WRITE_NOT_IMPLEMENT(QStringLiteral("0"));
        return false;
    }
    OvFunctionConfig(kOvConfigFileName).WriteConfigItem(kLanguageSection, QStringLiteral("DefaultLanguage"), name + QStringLiteral(".xml"));
    OvLanguageTool::GetInstance();
    OvLanguageTool::InitLanguage();
    emit bean()->signalLanguageChanged();
    return true;
}
