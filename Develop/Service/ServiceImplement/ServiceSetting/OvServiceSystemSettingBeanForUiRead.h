#pragma once
// What forms may read of the system settings service.
#include "OvConfigKeys.h"
#include "OvServiceBeanBase.h"

#include <QString>
#include <QVector>

// One entry of an ordered list shown by forms: key = what is stored, value = what is shown.
struct KeyValueStruct {
    QString key;
    QString value;
};

// The three diagnostics tables.
enum DIAGNOSTICS_TABLE_TYPE { DIAGNOSTICS_NETWORK = 0, DIAGNOSTICS_HARDWARE = 1, DIAGNOSTICS_SIM = 2 };

class OvServiceSystemSettingBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // "BasicConfig"/"isAutoConnect" and "isAutoReonnect" as last read.
    bool m_IsAutoConnect = false;
    bool m_IsAutoReconnect = false;
    // Whether auto-connect was offered for the current modem; kept only in memory.
    bool m_HasTriedAutoConnect = false;
    // The other basic switches as last read or set.
    bool m_IsRoamHint = true;
    bool m_IsQuitAppDeviceRemoved = false;
    bool m_IsStartWhenDeviceInserted = true;
    bool m_IsStartWithOs = false;

    // The four alerts (connected, disconnected, new SMS, incoming call): sound file,
    // mute switch; the personal switches of the SMS and call alerts.
    QString m_ConnectAlertFile;
    QString m_DisconnectAlertFile;
    QString m_SmsAlertFile;
    QString m_CallAlertFile;
    bool m_IsConnectMute = false;
    bool m_IsDisConnectMute = false;
    bool m_IsSmsMute = false;
    bool m_IsCallMute = false;
    bool m_IsPersonalSmsAlert = false;
    bool m_IsPersonalCallAlert = false;
    // The offered languages: key = language name (base name of its file), value = display name.
    // Until the service has read its list, the one language every installation has.
    QVector<KeyValueStruct> m_LanguageList{{QStringLiteral("English"), QStringLiteral("English")}};
    // "LanguageConfig"/"DefaultLanguage" as last read, e.g. "English.xml".
    QString m_DefaultLanguageFile = QStringLiteral("English.xml");

    // The configured language's name, read from "LanguageConfig"/"DefaultLanguage" at
    // every call (so a change shows at once): the file name up to ".xml", "English"
    // without one.
    QString getDefaultLanguage() const
    {
        const QString file = OvConfig::text(OvConfigKey::DefaultLanguage, QStringLiteral("English.xml"));
        const int dot = file.indexOf(QStringLiteral(".xml"));
        return dot < 0 ? QStringLiteral("English") : file.left(dot);
    }

    // The diagnostics tables, one list per DIAGNOSTICS_TABLE_TYPE, each rebuilt from
    // scratch by the service: key = a wording id "SettingDiagnostics_<table>_<item>_Str",
    // value = a wording id or plain text.
    QVector<KeyValueStruct> m_DiagnosticsTables[3];
    // This machine as the hardware table's rebuild last found it (the update client
    // reports them): word size ("64bit"), the system locale's language ("English") and
    // the processor architecture ("x86_64"). No row shows them.
    QString m_SystemWordSize;
    QString m_SystemLanguage;
    QString m_SystemArchitecture;
signals:
    // After the new language file was loaded: every form marks itself for translation.
    void signalLanguageChanged();
    void signalLanguageInitFinished();
    void signalBasicSettingChanged();
    void signalAlertSettingChanged();
    void signalResetFactoryDefaultSettings();
    // A diagnostics table was rebuilt.
    void signalRefreshDiagnosticsTable(DIAGNOSTICS_TABLE_TYPE type);
};
