#pragma once
// What forms may read of the SMS service.
#include "OvServiceBeanBase.h"

#include "Interface/ISettingFunctors.h"

#include <QString>
#include <QStringList>
#include <string>

class OvServiceSmsBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // ---- SMS settings as last read from the modem or stored
    std::wstring m_SmsCenterAddress;
    int m_StorageForNewSms = LOCATION_SIM; // LOCATION_TYPE: 0 SIM, 1 PC, 2 third store
    bool m_IsStatusReportEnabled = false;
    SMS_STORE_TIME_SPAN m_StoreTimeSpan = 3;
    QString m_SignText;
    QString m_SignEnable; // "1" when the signature is on
    // The SIM's messages were read at start-up; cleared when the SIM goes.
    bool m_IsSmsReady = false;
    // A received message waits to be noticed (main window, tray icon).
    bool m_HasNewSms = false;
    // How many messages the SIM can hold (0 while unknown).
    int m_SimSmsCapacity = 0;
    // The unread SIM messages as last listed by loadUnreadSmsMeSimList.
    QStringList m_UnreadSmsList;

signals:
    // The SMS part of the modem is ready and the settings have been read.
    void signalSmsStartupReady();
    // The SIM or the device is gone.
    void signalSIMRemoved();
    // A new message is to be announced.
    void signalSmsPlayNewSMS();
    void signalSmsPlayNewSMSAlert();
};
