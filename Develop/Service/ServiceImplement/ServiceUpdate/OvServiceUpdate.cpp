// Answers of the stand-in: nothing is available yet.
#include "OvServiceUpdate.h"

#include "OvConfigKeys.h"
#include "OvFunctionIni.h"

#include <QFileInfo>

bool OvServiceUpdate::closeKovilso()
{
    return false;
}

bool OvServiceUpdate::needUPdateByCheakVersionInFirmware(const QString &uiVersion)
{
    Q_UNUSED(uiVersion);
    return false;
}

bool OvServiceUpdate::postDataDiconnectInfoToKovilso()
{
    return false;
}

// ---- update settings

namespace {

const OvConfigEntry kServiceAddress{OvConfigSection::Update, QStringLiteral("ServiceAddress")};

// Hours between checks to the index of the frequency list; any other number is 0.
int frequencyIndex(int hours)
{
    switch (hours) {
    case 720: return 1;
    case 336: return 2;
    case 24: return 3;
    default: return 0;
    }
}

} // namespace

OvServiceUpdateBeanForUiRead *OvServiceUpdate::bean()
{
    return static_cast<OvServiceUpdateBeanForUiRead *>(GetBeanForUiRead());
}

bool OvServiceUpdate::Init()
{
    initUpdateSettings();
    return true;
}

void OvServiceUpdate::initUpdateSettings()
{
    auto *b = bean();
    b->m_IsAutoUpdate = OvConfig::isOn(OvConfigKey::EnableAutoUpdate);
    b->m_FrequencyIndex = frequencyIndex(int(OvConfig::number(OvConfigKey::UpdateFrequency)));
    b->m_ServerAddress = OvConfig::text(kServiceAddress);
    b->m_IsAutoUpdateDisplay = OvConfig::isOn({OvConfigSection::Update, QStringLiteral("isAutoUpdateDisplay")});
    b->m_IsDisplayUpdateSettings = OvConfig::isOn({OvConfigSection::Update, QStringLiteral("DisplayUpdateSettings")});
}

void OvServiceUpdate::setUpdateSettings(bool autoUpdate, int hours, const QString &server)
{
    auto *b = bean();
    b->m_IsAutoUpdate = autoUpdate;
    OvConfig::writeSwitch(OvConfigKey::EnableAutoUpdate, autoUpdate);
    OvConfig::writeNumber(OvConfigKey::UpdateFrequency, hours);
    OvConfig::write(kServiceAddress, server);
    // The updater's own settings, when it is installed beside the program.
    if (QFileInfo::exists(QStringLiteral("UpdateCfg.ini"))) {
        OvFunctionIni ini(QStringLiteral("UpdateCfg.ini"));
        ini.WriteIniItem(QStringLiteral("UPDATE"), QStringLiteral("ENABLE_UPDATE"),
                       autoUpdate && hours != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        ini.WriteIniItem(QStringLiteral("UPDATE"), QStringLiteral("UPDATE_FREQUENCE"), QString::number(hours));
        ini.WriteIniItem(QStringLiteral("Service"), QStringLiteral("ServiceURL"), server);
    }
    b->m_FrequencyIndex = frequencyIndex(hours);
    b->m_ServerAddress = server;
}

// The updater link is not built yet: nothing is handed over.
bool OvServiceUpdate::initUpdateLocalInfo(bool automatic)
{
    Q_UNUSED(automatic);
    return false;
}

bool OvServiceUpdate::startUpdate(bool automatic)
{
    Q_UNUSED(automatic);
    return false;
}

QString OvServiceUpdate::startUpdateByHttpRequest(bool automatic)
{
    Q_UNUSED(automatic);
    return {};
}
