#pragma once
// Value types of the Wi-Fi connection service: one listed access point, the connect
// settings of the chosen one, the live counters, the bean's signal selector.
#include "OvWifiRecord.h"

#include <QString>
#include <QtGlobal>

using kiv_NotifyCodeType = int;

struct WifiAPInfo {
    quint16 value0 = 0;
    kiv_AuthenticationType authType = 0;  // 0 open, other values secured
    qint32 apParam = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;
    QString name;
    QString text;
    QString ssid;
    qint32 signal = 0;  // 0 to 100
};

struct WifiAPSettings {
    QString ssid;
    QString name;
    QString shortText1, shortText2, shortText3, shortText4, shortText5;
    qint32 matched = 0;
    QString networkKey;
    QString longText;
    kiv_AuthenticationType authType = 0;
    qint32 apParam = 0;
    qint32 option = 0;
    quint8 flag = 0;
};

struct WifiConnectionDataItem {
    quint64 sentBytes = 0;
    quint64 receivedBytes = 0;
    quint64 sendRate = 0;
    quint64 receiveRate = 0;
    quint64 extra1 = 0, extra2 = 0, extra3 = 0;
    QString extraText1, extraText2, extraText3, extraText4, extraText5, extraText6;
};

struct ConnectorSurvey {
    quint64 sentBytes = 0;
    quint64 receivedBytes = 0;
};

enum WIFI_SIGNAL_TYPE {
    WIFI_SIGNAL_AP_SCAN_RESULT_CHANGED = 0,
    WIFI_SIGNAL_PROFILES_CHANGED = 1,
    WIFI_SIGNAL_STATISTICS_CHANGED = 2,
};
