// The facts about this installation that the updater reads from "UpdateInfo.xml":
// the modem's identity, the network, the program's versions and this machine.
#include "OvServiceUpdate.h"

#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvSystemFacts.h"

#include <QPair>
#include <QVector>

namespace {
const QString kSoftwareRowKey = QStringLiteral("SettingDiagnostics_HardWare_software_Str");
}

bool OvServiceUpdate::initUpdateLocalInfo(bool automatic)
{
    OV_SERVICE_TRACE;
    // Either bean may be null. The items taken from it then become empty texts, but they are still
    // written, so the updater is given the same set of keys with or without a modem.
    const auto *card = static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    const auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    const OvSystemFacts system = OvSystemFacts::Current();
    // Read once and used for both "softwareversion" and "Generation", so the two entries agree
    // within one run.
    const QString software = getHardWareInfoByKey(kSoftwareRowKey);
    auto publicText = [](const char *key) {
        return OvConfig::text({OvConfigSection::Public, QString::fromLatin1(key)});
    };

    const QVector<QPair<const char *, QString>> items = {
        {"whetherauto", automatic ? QStringLiteral("1") : QStringLiteral("0")},
        {"operatingsystem", system.operatingSystem},
        {"device", card ? card->m_Model : QString()},
        {"softwareversion", software},
        {"firmwareversion", card ? card->m_FirmwareVersion : QString()},
        {"unsignedid", card ? card->m_Imei : QString()},
        {"clientgroup", network ? network->m_PlmnCode : QString()},
        {"language", system.language},
        {"extendParam", QString()},
        {"auth", QString()},
        {"WinInISOVersion", publicText("PCSoftVersion_WINDOWS")},
        {"MacInISOVersion", publicText("PCSoftVersion_MAC")},
        {"LinInISOVersion", publicText("PCSoftVersion_LINUX")},
        {"OSLanguage", system.language},
        {"OSCalSize", system.wordSize},
        {"Architecture", system.architecture},
        {"Generation", software},
    };
    // The shared store of the file: its lock between processes is the one the updater takes.
    OvFunctionConfig info(QStringLiteral("UpdateInfo.xml"));
    bool written = true;
    // The write stands to the left of &&, so it runs even after an earlier item failed. Written
    // the other way round, the first failure would short-circuit and skip all later items. If the
    // third item fails, the rest are still tried and written ends as false.
    for (const auto &item : items)
        written = info.WriteConfigItem(QStringLiteral("ClientInfo"), QString::fromLatin1(item.first), item.second) &&
                  written;
    written = info.WriteConfigItem(OvConfigSection::UpdatingInfo, QStringLiteral("MainUIExecPath"),
                                   getMainUIExecPath()) &&
              written;
    if (!written)
        WriteLog(QStringLiteral("OvServiceUpdate::initUpdateLocalInfo could not write UpdateInfo.xml"), Ov_LOG_WARNING);
    // A failed write is only logged. The caller gets true either way and can't tell from the
    // result whether the file is complete.
    return true;
}

// Looks up one row of the hardware diagnostics table in the system settings bean, under this
// service's mutex. A missing bean and an unknown key both give an empty text, so the caller can't
// tell them apart.
QString OvServiceUpdate::getHardWareInfoByKey(const QString &key) const
{
    QMutexLocker lock(&m_Mutex);
    const auto *settings =
        static_cast<OvServiceSystemSettingBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSystemSetting));
    if (!settings)
        return {};
    QString value;
    for (const KeyValueStruct &row : settings->m_DiagnosticsTables[DIAGNOSTICS_HARDWARE])
        if (row.key == key)
            value = row.value;  // the last matching row counts
    return value;
}
