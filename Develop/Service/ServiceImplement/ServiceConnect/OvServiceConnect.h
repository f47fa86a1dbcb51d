#pragma once
// The connection service (service 4): dials and hangs up through the adapter's data
// connector, follows the connection-state events through its state machine with the
// retry, reconnect and connection-time timers and auto-connect, polls the live
// statistics, writes one connection-log row per finished connection, accounts data
// against the user's limit and keeps the APN profiles. Runs on the GUI thread; its
// polling thread only fetches snapshots.
#include "OvApnDbAccessor.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvLinkFinalCounters.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvOwedLogRows.h"
#include "OvSideWork.h"
#include "RaxConnectTypes.h"

#include <QElapsedTimer>
#include <QMutex>
#include <mutex>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IRasConnector;
class OvConnectRecord;
class OvServiceConnectThread;
class OvWindowAudience;
template <class Functor>
class HeldFunctor;
struct ConnectSetParameter;

class OvServiceConnect : public OvServiceRasInterface {
    Q_OBJECT
public:
    OvServiceConnect();
    ~OvServiceConnect() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processRasAction() override;
    bool processDeleteRecord(const QVector<int> &ids) override;
    bool processDeleteAllRecord() override;
    bool processGetRecordsTotalData() override;
    bool processGetRecordsTotalTime() override;
    bool processAddApn(OvApnRecord &record) override;
    bool processEditApn(int id, OvApnRecord record) override;
    bool processDelApn(int id) override;
    bool processDelMoreApn(const QVector<int> &ids) override;
    bool processSetDefaultApn(int id) override;
    bool processReadApnPassword(int id, QString &password) override;
    bool processSetApnToFirmware(int id) override;
    bool processGetDefaultApn() override;
    bool processGetConnectionInfo() override;
    bool processReadAllRecord() override;
    bool processGetCurCycTotalDataAndTime() override;
    bool processGetIsLimitControl() override;
    bool processGetDataLimitInfo() override;
    bool processSetDataLimitInfo(ConnectDataLimitControl control) override;
    bool processGetTotalDataByLimitInfo() override;
    bool processGetLimitDataByLimitInfo() override;
    bool processGetLimitWarnType() override;
    bool processGetHasPercentWarned() override;
    bool processSetHasPercentWarned(ConnectDataLimitControl control) override;
    bool processAutoConnect() override;
    bool getDataConnectType() override;
    bool setDataConnectType(int type) override;
    bool processSetLastResetRecordTime(const QString &text) override;
    bool processGetNewApnName() override;
    bool processReadRecordFromDateToDate(QDateTime from, QDateTime to) override;
    bool processDeleteRecordsFromDateToDate() override;
    bool processDelPreSimApnMatchedInfo() override;
    bool processGetLimitType() override;
    bool setIsUserManulDisconnect(bool manual) override;
    bool processIPV4V6ConnectWithOneFailed(bool ipv4) override;
    bool processResetDefaultApnSettings() override;
    bool processSearchApnRecord(const QString &name) override;
    bool processReadRecordAccordingToDay(QDateTime from, QDateTime to) override;
    bool setShowingConnectedDisplay(const bool &show) override;
    bool getCurrentPortState() override;
    bool getTotalDataFromDate(QDate date) override;
    bool readDefaultApn() override;
    void afterApnWrites(std::function<void()> then) override;
    void resetApns(bool dropUserApns, std::function<void()> then) override;
    // The side thread of the profile writes (tests wait for it).
    OvSideWork &storeWork() { return m_StoreWork; }
    // How long a write refused at start waits before it is tried again.
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }
    OvOwedRows &owedLogFile() { return m_OwedLog.file(); }
    OvDbItemBase *processGetConnectLog(int id) override;
    virtual bool processSetApn2ToFirmware(int id);
    virtual void readApnFromConfigFile();

public slots:
    void slotOnApnAutoMatched();
    void slotOnNetworkInfoChanged();

protected:
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    // Makes the profile the default (configuration, read-bean, list signal).
    void commitDefaultApn(int id);
    // Frame and state machine.
    void onDeviceReady();
    void onDeviceRemoved();
    void onConnectStateChanged();
    void enterState(DATA_CONNECT_STATE state);
    // While connected: the statistics poll and the time tick at the rate a user can see
    // them (a window shown: once a second; all hidden: the slow poll for the data limit,
    // no tick). Runs when a window is shown or hidden.
    void followAudience(bool shown);
    // The statistics pace while every window is hidden: slow on a link whose last
    // counters come with its end (a data limit sets how slow), else 10 s.
    int hiddenPollMs() const;
    // Follows the session's ppp0 (dial-up), whose counters come with its deletion.
    void followLinkEnd();
    // The link's last counters into info where they are higher (the link is gone, or
    // was last polled long ago).
    void takeLinkCounters(DataServiceInfo &info);
    OvLinkFinalCounters m_LinkEnd;
    // The session's duration into the read-bean, from its own clock.
    void updateDuration();
    OvWindowAudience *m_Audience = nullptr; // watches windows being shown and hidden
    bool m_WindowShown = true;
    // Set on the GUI thread while every window is hidden and no data limit is on: a
    // statistics pass that finds the figures of the pass before then wakes nobody.
    std::atomic<bool> m_PollQuietly{false};
    bool m_StatsPosted = false; // under m_DataServiceInfoMutex: a pass of this session was posted
    void followQuietPolls();
    bool isConnectedFailedWithDeviceState(DATA_CONNECT_STATE state) const;
    bool isSaveLogWithDeviceState(DATA_CONNECT_STATE state) const;
    bool disconnectConnected();
    void onSystemSuspend();
    bool checkAutoConnectFactor();
    bool checkAutoReconnectFactor();
    bool getCurrentNetWorkService();
    bool hasTriedAutoConnect() const;
    void setHasTriedAutoConnect(bool tried);
    // Kills the timer held in `id` (when any) and starts a new one in its place.
    void restartTimer(int &id, int intervalMs);
    void killTimerId(int &id);

    // Dialling. The dial and the hang-up run on the device's worker; the modem's state
    // reports then drive the state machine as before.
    // The families a dial starts, IPv6 first, each with its request.
    struct DialPlan {
        std::optional<RasConnectParameter> ipv6;
        std::optional<RasConnectParameter> ipv4;
    };
    HeldFunctor<IRasConnector> connector();
    void initDataService();
    int getConnectType() const;
    RasConnectParameter rasParameter(PDP_Type pdp) const;
    DialPlan dialPlan(PDP_Type pdp) const;
    // Dials now, or once the profile writes sent before have been answered.
    bool rasConnect();
    bool dialNow();
    // Sends the dial to the worker; false when it could not be sent.
    bool sendDial(const DialPlan &plan);
    // The worker's answer to a dial: started, skipped by a cancel, or refused.
    void dialFinished(const std::shared_ptr<std::atomic<bool>> &cancel, int result, bool dialled);
    void dialAfterApnWrite();
    // A connecting attempt that ends without the modem's report (nothing dialled, or
    // refused before it went out): DISCONNECTED, a failure unless cancelled.
    void endDialAttempt(bool cancelled);
    // Sends the hang-up to the worker; a dial not yet on the modem never goes out.
    bool rasDisconnect();
    DATA_CONNECT_STATE getCurDeviceConnectionState(PDP_Type pdp);
    DATA_CONNECT_STATE getCurDeviceConnectionStateWhenIPV4V6();
    void dealWithV4V6ConnectedInfo();
    bool onlyDialV6WhenV4V6() const;

    // Records and statistics.
    void OnConnectStatisticsChanged();
    void getConnectionInfo(const DataServiceInfo &info);
    void getBackupConnectionInfo(const DataServiceInfo &info);
    void saveConnectLog();
    // Logs a session that ends without a disconnect (removal, quit) from the last snapshot.
    void logSessionCutShort();
    void writeConnectLog(const DataServiceInfo &info);
    void connectLogStored();
    bool getLastResetRecordTime();
    void setDisconnectTime();
    void setInitDisconnectTimeAsConnectTime();

    // Data limit.
    void getLimitAccumulateType();
    void getLimitTypeAndData();
    void getTotalDataByDate();
    void getCycDataFromWeekDay(int day);
    void getCycDataFromMonthDay(int day);
    void getCurCycTotalData();
    void getCycDurationTime();
    void updateSessionAmount(const DataServiceInfo &info);

    // APN profiles.
    void clearApnMap();
    bool readAllApn();
    QString getNewApnName();
    // A preset's fields from its row of the configuration.
    void formApnRecord(OvApnRecord &record, const QStringList &row);
    // Sends the profile to the modem's default (second: its second) profile on the
    // device's worker; onAnswer runs here with the modem's answer. false when no
    // request could be sent. A dial waits until every such write is answered.
    bool sendApnToModem(const char *name, int id, bool second, std::function<void(bool succeeded, int result)> onAnswer);
    bool writeApnToFirmware(int id, bool second);
    // A profile change on the store thread in one transaction (all or none); the list is
    // read again once it is written, then signalApnWritten tells how it went (`done`,
    // when given, runs first with whether it was written). Returns the change's ticket.
    int writeApns(std::function<bool(OvApnDbAccessor &)> write, std::function<void(bool)> done = {});
    // The tables made on the store thread, and the presets seeded when asked for.
    void prepareTables();
    // The presets of the configuration as profiles, and which are marked default.
    struct Presets {
        std::vector<OvApnRecord> rows;
        std::vector<bool> isDefault;
    };
    std::shared_ptr<Presets> readPresets();
    // Stores them all or none (on the store thread); their IDs are set.
    static bool storePresets(OvApnDbAccessor &db, Presets &presets);
    // The same inside a transaction the caller holds.
    static bool insertPresets(OvApnDbAccessor &db, Presets &presets);
    // Once stored: NeedReadDefaultApn cleared, the list read, the marked one the default.
    void presetsStored(const Presets &presets);
    ConnectSetParameter apnParameter(int id, bool second);

    mutable OvServiceConnectBeanForUiRead m_Bean;
    OvApnDbAccessor m_ApnDbAccessor;
    OvConnectRecordDbAccessor m_ConnectLogDbAccessor;
    // Profile writes and the start's table making, one at a time in the order asked:
    // the GUI thread never waits on the database for them.
    OvSideWork m_StoreWork;
    int m_StoreRetryMs = 1000;
    // The log rows not stored yet, kept across a quit or a crash until the database
    // takes them.
    OvOwedLogRows m_OwedLog{OvOwedLogRows::Of::Modem};
    bool m_Ended = false;
    bool m_IsDataServiceInited = false;
    bool m_IsUserCancelConnecting = false;
    bool m_IsConnectLogSaved = false;
    int m_ApnWritesInFlight = 0;      // profile writes sent to the worker, not yet answered
    bool m_DialAfterApnWrite = false;  // a dial waits for them
    // Set while a dial is on its way to the worker; a cancel or hang-up sets the flag so
    // that a dial which has not reached the modem yet never goes out.
    std::shared_ptr<std::atomic<bool>> m_DialCancel;
    OvServiceConnectThread *m_ConnectThread;
    int m_AutoConnectCount = 0;
    int m_AutoConnectTimerId = 0;
    int m_ReconnectTimerId = 0;
    int m_ConnectTimeTimerId = 0;
    QElapsedTimer m_ConnectElapsedTimer;
    QDateTime m_RecordStartTime;
    QDateTime m_RecordEndTime;
    DataServiceInfo m_DataServiceInfo;
    std::mutex m_DataServiceInfoMutex;
};
