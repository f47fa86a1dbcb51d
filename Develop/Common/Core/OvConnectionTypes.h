#pragma once
// Value types shared by the connection service, its read-bean, its forms and the
// APN and connection-log tables, so they live below all three: connection state,
// PDP type, authentication, dual-stack outcome, one connection's statistics and the
// data-limit settings.
#include <QDate>
#include <QString>
#include <QtGlobal>

enum DATA_CONNECT_STATE : qint32 {
    CONNECT_STATE_DISCONNECTED = 1,
    CONNECT_STATE_CONNECTED = 2,
    CONNECT_STATE_CONNECTING = 3,
    CONNECT_STATE_DISCONNECTING = 4,
};

enum PDP_Type : qint32 {
    PDP_Type_IP = 0,
    PDP_Type_PPP = 1,
    PDP_Type_IPV6 = 2,
    PDP_Type_IPV4V6 = 3,
};

// Configuration texts: "PAP", "CHAP", any other non-empty text both, empty none.
enum AuthType : qint32 {
    AuthType_PAP = 0,
    AuthType_CHAP = 1,
    AuthType_PAP_CHAP = 2,
    AuthType_NONE = 3,
};

enum CONNECT_STATE_IPV4V6 : qint32 {
    CONNECT_STATE_IPV4V6_V4_ONLY = 0,
    CONNECT_STATE_IPV4V6_V6_ONLY = 1,
    CONNECT_STATE_IPV4V6_BOTH = 2,
    CONNECT_STATE_IPV4V6_OTHER = 3,
};

// One connection's statistics as the pages show them; rates in bit/s.
struct ConnectionDataItem {
    quint64 m_TxTotalBytes = 0;
    quint64 m_RxTotalBytes = 0;
    quint64 m_TxRate = 0;
    quint64 m_RxRate = 0;
    quint64 m_TxMaxRate = 0;
    quint64 m_RxMaxRate = 0;
    quint64 m_DurationInMS = 0;
    QString m_Ipv4Address;
    QString m_Ipv6Address;
    QString m_Ipv4Gateway;
    QString m_Ipv6Gateway;
    QString m_PrimaryDns;
    QString m_SecondaryDns;
    QString m_PrimaryDnsIpv6;
    QString m_SecondaryDnsIpv6;
    // Set after every accepted dial request, cleared by the hang-up.
    bool m_DialStarted = false;
};

// The data-limit settings; the service reads and writes them in "DataLimitConfig".
struct ConnectDataLimitControl {
    bool m_ChooseLimitControl = false;
    bool m_WarnBeforeLimit = false;
    bool m_WarnReachOrExceedLimit = false;
    bool m_HasFirstWarned = false;
    bool m_HasSecondWarned = false;
    int m_FirstWarnPercent = 0;
    int m_SecondWarnPercent = 0;
    // true: count from the mark date on; false: count by cycle.
    bool m_ChooseComOrCycControl = false;
    QDate m_MarkDate;
    // 0 day, 1 week, 2 month.
    int m_CycleControl = 0;
    // 1 Monday to 7 Sunday.
    int m_MarkWeekDay = 1;
    // 1 to 31.
    int m_MarkMonthDay = 1;
    // true: the limit is on volume; false: on connected time.
    bool m_ChooseVolumeOrTimeControl = true;
    quint64 m_LimitVolume = 0;
    // Hours.
    quint64 m_LimitTime = 0;
    // "MB" or "GB".
    QString m_LimitVolUnit;
};
