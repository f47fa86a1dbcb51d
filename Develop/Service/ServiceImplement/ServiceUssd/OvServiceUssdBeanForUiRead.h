#pragma once
// What forms may read of the USSD service: the dialogue's status, the network's last
// answer (plain text), the loaded group of shortcuts as a list model and the record
// fetched last.
#include "OvServiceBeanBase.h"
#include "OvUssdRecord.h"

#include <QMap>
#include <QString>

class OvUssdListModel;

enum USSD_SIGNAL_TYPE {
    USSD_SIGNAL_NOTIFY_INIT_FINISHED = 0,
    USSD_SIGNAL_RESPONSE_ARRIVED = 1,
    USSD_SIGNAL_RECORD_NAME_EXIST = 2,
    USSD_SIGNAL_REQUEST_NOT_SENT = 3,
};

// Dialogue status as the adapter reports it.
enum USSD_STATUS {
    USSD_STATUS_UNREGISTERED = 0,
    USSD_STATUS_IDLE = 2,
    USSD_STATUS_WAITING_NETWORK = 3,
    USSD_STATUS_WAITING_USER = 5,
};

class OvServiceUssdBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceUssdBeanForUiRead();
    ~OvServiceUssdBeanForUiRead() override;

    void ClearStatus();
    void EmitUssdSignal(USSD_SIGNAL_TYPE type);
    // Drops the loaded records (the model is emptied first).
    void ClearRecords();
    // The network waits for the user's reply to its last answer.
    bool isWaitingForReply() const { return m_UssdStatus == USSD_STATUS_WAITING_USER; }

    int m_UssdStatus = 0;
    int m_ResponseStatus = 3;
    QString m_ResponseText;
    OvUssdListModel *m_UssdListModel = nullptr;
    QMap<int, OvUssdRecord *> m_UssdRecordMap;
    OvUssdRecord m_CurrentRecord;
    bool m_IsRecordNameExist = false;
    // The adapter's code of the last refused request (0 when the last one went out).
    int m_LastSendResult = 0;
    // The ticket of the last change of shortcuts asked for (signalUssdRecordsWritten
    // names it when written or refused).
    int m_WriteTicket = 0;
    // The last change answered (written or refused).
    int m_WrittenTicket = 0;

signals:
    void signalUssdNotifyInitFinished();
    void signalUssdResponceArrived();
    void signalUssdRecordNameExist();
    // A request the modem or the SDK refused: nothing reached the network.
    void signalUssdRequestNotSent();
    // A change of shortcuts written to the database, or refused (nothing of it kept).
    void signalUssdRecordsWritten(int ticket, bool written);
};
