#pragma once
// What forms and other services may ask of the connection service (service 4). Every
// operation runs on the caller's thread and returns at once; results are read from
// the read-bean afterwards.
#include "OvApnRecord.h"
#include "OvConnectionTypes.h"
#include "OvDbItemBase.h"
#include "OvServiceBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class OvServiceRasInterface : public OvServiceBase {
    Q_OBJECT
public:
    // The connect button: connect, disconnect or cancel by the present state.
    virtual bool processRasAction() = 0;
    virtual bool processDeleteRecord(const QVector<int> &ids) = 0;
    virtual bool processDeleteAllRecord() = 0;
    virtual bool processGetRecordsTotalData() = 0;
    virtual bool processGetRecordsTotalTime() = 0;
    // Profile changes are written off the GUI thread: true when asked for (the bean's
    // m_ApnWriteTicket names it); signalApnWritten tells when it was written, with the
    // list read again (an added profile's ID in m_LastAddedApnId), or refused.
    virtual bool processAddApn(OvApnRecord &record) = 0;
    virtual bool processEditApn(int id, OvApnRecord record) = 0;
    virtual bool processDelApn(int id) = 0;
    virtual bool processDelMoreApn(const QVector<int> &ids) = 0;
    // With a modem, sent to its worker: true when sent; the profile becomes the default
    // once the modem took it (signalDefaultApnSet). Without one, kept at once (true).
    virtual bool processSetDefaultApn(int id) = 0;
    // The profile's password, read from the database for the editor (the read-bean
    // holds none). false when there is no such profile.
    virtual bool processReadApnPassword(int id, QString &password) = 0;
    // Sent to the modem's worker: true when sent; the answer is signalApnWrittenToModem.
    // A dial asked for before the answer goes out after it.
    virtual bool processSetApnToFirmware(int id) = 0;
    virtual bool processGetDefaultApn() = 0;
    // Polling thread: takes a fresh statistics snapshot and posts event 1976.
    virtual bool processGetConnectionInfo() = 0;
    virtual bool processReadAllRecord() = 0;
    virtual bool processGetCurCycTotalDataAndTime() = 0;
    virtual bool processGetIsLimitControl() = 0;
    virtual bool processGetDataLimitInfo() = 0;
    virtual bool processSetDataLimitInfo(ConnectDataLimitControl control) = 0;
    virtual bool processGetTotalDataByLimitInfo() = 0;
    virtual bool processGetLimitDataByLimitInfo() = 0;
    virtual bool processGetLimitWarnType() = 0;
    virtual bool processGetHasPercentWarned() = 0;
    virtual bool processSetHasPercentWarned(ConnectDataLimitControl control) = 0;
    virtual bool processAutoConnect() = 0;
    virtual bool getDataConnectType() = 0;
    virtual bool setDataConnectType(int type) = 0;
    virtual bool processSetLastResetRecordTime(const QString &text) = 0;
    virtual bool processGetNewApnName() = 0;
    virtual bool processReadRecordFromDateToDate(QDateTime from, QDateTime to) = 0;
    virtual bool processDeleteRecordsFromDateToDate() = 0;
    virtual bool processDelPreSimApnMatchedInfo() = 0;
    virtual bool processGetLimitType() = 0;
    virtual bool setIsUserManulDisconnect(bool manual) = 0;
    // Dials one family again after the other failed: true IPv4, false IPv6.
    virtual bool processIPV4V6ConnectWithOneFailed(bool ipv4) = 0;
    virtual bool processResetDefaultApnSettings() = 0;
    virtual bool processSearchApnRecord(const QString &name) = 0;
    virtual bool processReadRecordAccordingToDay(QDateTime from, QDateTime to) = 0;
    virtual bool setShowingConnectedDisplay(const bool &show) = 0;
    virtual bool getCurrentPortState() = 0;
    virtual bool getTotalDataFromDate(QDate date) = 0;
    // Adds the preset APN profiles of "OvConfig.xml" to the local APN table (off the
    // GUI thread, tried again while another program holds the database).
    virtual bool readDefaultApn() = 0;
    // Runs `then` on the GUI thread once the profile changes asked for so far are
    // written or refused.
    virtual void afterApnWrites(std::function<void()> then) = 0;
    // The factory reset's profiles: the user's dropped when asked, an empty table given
    // the presets again; off the GUI thread after the changes asked for before, tried
    // again while another program holds the database. `then` runs on the GUI thread
    // once they are written.
    virtual void resetApns(bool dropUserApns, std::function<void()> then) = 0;
    // One connection-log row by ID, or null; the caller deletes it.
    virtual OvDbItemBase *processGetConnectLog(int id) = 0;
};
