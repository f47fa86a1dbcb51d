#pragma once
// What forms may read of the network: registration, names to show, service type,
// signal, cell, search results, modes and bands.
#include "RaxNetworkTypes.h"
#include "OvServiceBeanBase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

enum NETWORK_SIGNAL_TYPE {
    NETWORK_SEARCH_SUCCESS = 0,
    NETWORK_SEARCH_FAILED = 1,
    NETWORK_SIGNAL_NONE = 2,
    NETWORK_REGISTER_SUCCESS = 3,
    NETWORK_REGISTER_FAILED = 4,
    NETWORK_SEARCH_START = 5,
    NETWORK_MANUAL_PRE_MODE_SUCCESS = 6,
    NETWORK_BACKGROUND_SEARCH_SUCCESS = 7,
    NETWORK_BACKGROUND_SEARCH_FAILED = 8,
};

// The network requests answered through signalNetworkRequestFinished.
enum NETWORK_REQUEST {
    NETWORK_REQUEST_GET_PREFER_MODE = 0,
    NETWORK_REQUEST_SET_NET_BAND = 1,
    NETWORK_REQUEST_GET_NET_BAND = 2,
    NETWORK_REQUEST_SET_MANUAL_SEARCH_MODE = 3,
    NETWORK_REQUEST_GET_ECI_PCI = 4,
    NETWORK_REQUEST_GET_LTE_FREQUENCY = 5,
    NETWORK_REQUEST_SET_LTE_FREQUENCY = 6,
};

class OvServiceNetworkBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    static constexpr int kManualSelectionMode = 5;

    OvServiceNetworkBeanForUiRead();

    // Resets the network state; search results, modes and display types stay.
    void ClearStatus();
    void EmitNetworkSignal(NETWORK_SIGNAL_TYPE type);
    // Everything a poll fills in, for telling a changed pass from a repeat.
    QVariantList StatusSnapshot() const;

    bool isAutoSearchNetwork() const { return m_PreferMode != kManualSelectionMode; }
    QString getCurrentServiceBeing2Gor3G() const;
    // True when an entry (blanks around it ignored) is the serving network's
    // code text; "00101" and "001001" are different networks.
    bool isInWhiteNetworkList(const QStringList &codes) const;
    bool isRoamOn() const { return m_RoamState == QLatin1String("ROAM_ON"); }
    bool isNetRegistedSuccess() const;

    QString m_PlmnDisplayName;
    QString m_SpnDisplayName;
    QString m_PlmnCode;  // serving network code: MCC and MNC digits; empty without a network
    QString m_RoamState;
    QString m_ServiceName;
    int m_ServiceType = 0;
    int m_SignalLevel = 0;
    int m_RscpEcioLevel = 0;
    std::vector<OperatorInfo> m_SearchResult;
    int m_PreferMode = 0;
    bool m_IsSettingPreferMode = false;  // a change waits for the modem's answer
    int m_LteFrequencyPreference = 0;
    int m_NetBand = 0;
    int m_CsqValue = 0;
    int m_RegisterDomain = 3;
    LteOperatorInfo m_BackgroundSearchResult;
    QString m_NetworkName;
    int m_SpnDisplayRule = 0;
    int m_SpnDisplayType = 0;
    int m_SignalDetailKind = 0;
    bool m_IsInfoValid = false;
    QString m_CellIdText;
    QString m_LacText;
    QString m_RssiText;
    QString m_ZrssiText;
    QString m_RscpText;
    QString m_EcioText;
    QString m_RsrpText;
    QString m_SinrText;
    QString m_TspCellId;
    QString m_TspLac;
    int m_Eci = 0;
    int m_Pci = 0;
    bool m_IsLteModem = false;
    bool m_IsSupportBandSelect = false;
    bool m_IsSearching = false;
    bool m_IsSupportIpv6 = false;
    QString m_HomePlmnCode;  // home network code, the same form

signals:
    // Every finished poll, changed or not: for services waiting on a condition that
    // the poll may newly meet (auto-connect, APN match). Forms follow signalStatusChanged.
    void signalNetworkPolled();
    void signalNetworkSearchSuccess();
    void signalNetworkSearchFailed();
    void signalNetworkRegisterSuccess();
    void signalNetworkRegisterFailed();
    void signalNetworkSearchStart();
    void signalNetworkManualPreModeSuccess();
    void signalBackgroundSearchSuccess();
    void signalBackgroundSearchFailed();
    // The modem answered a preferred-mode change; m_PreferMode holds the mode now.
    void signalPreferModeSet(bool succeeded);
    // The modem answered a request (NETWORK_REQUEST); on success the bean holds the
    // value read or set.
    void signalNetworkRequestFinished(int request, bool succeeded);
};
