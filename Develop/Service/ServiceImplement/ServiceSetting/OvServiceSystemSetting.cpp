// Start-up of the system settings service and the languages: the list offered by the
// language menus and pages, and the change of the current language.
#include "OvServiceSystemSetting.h"

#include "OvConfigKeys.h"
#include "OvLanguageTool.h"
#include "OvLog.h"

#include <QMutexLocker>

namespace {
OvConfigEntry languageEntry(const QString &key)
{
    return {OvConfigSection::Language, key};
}
} // namespace

bool OvServiceSystemSetting::Init()
{
    loadAlertSettings();
    loadBasicSettings();
    // A first start lacks a dozen of them: one write of the file, not one each, and
    // on the start's worker: the GUI thread does not wait for the disk.
    OvConfig::writeNotedAhead();
    initDiagnostics();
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
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const int count = int(OvConfig::number(languageEntry(QStringLiteral("LanguageCount")), 1));
    bean()->m_DefaultLanguageFile = OvConfig::text(OvConfigKey::DefaultLanguage, QStringLiteral("English.xml"));
    QVector<KeyValueStruct> list;
    if (count < 2) {
        list.append({QStringLiteral("English"), QStringLiteral("English")});
    } else {
        OvLanguageTool *tool = OvLanguageTool::GetInstance();
        for (int i = 0; i < count; ++i) {
            const QString key = OvConfig::text(languageEntry(QStringLiteral("LanguageItem") + QString::number(i)));
            const QString shown = tool ? tool->GetWording(QStringLiteral("LanguageName_") + key) : QString();
            list.append({key, shown.isEmpty() ? key : shown});
        }
    }
    bean()->m_LanguageList = list;
    emit bean()->signalLanguageInitFinished();
}

bool OvServiceSystemSetting::setDefaultLanguage(const QString &name)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (name.isEmpty()) {
        OV_WRITE_NOT_IMPLEMENT(QStringLiteral("0"));
        return false;
    }
    OvConfig::write(OvConfigKey::DefaultLanguage, name + QStringLiteral(".xml"));
    OvLanguageTool::GetInstance();
    OvLanguageTool::InitLanguage();
    emit bean()->signalLanguageChanged();
    return true;
}
