#pragma once
// The voice-call service: dials, answers and ends calls through the preferred modem's
// voice functor (modem exchanges on the device's worker), follows the call state,
// rings, counts the connected seconds, writes one call-log row per call, counts the
// missed calls, and loads the call log into the read-bean's models.
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceEntity.h"
#include "OvSideWork.h"
#include "OvServicePhonebookInterface.h"

#include <QBasicTimer>
#include <QHash>

#include <functional>

template <class Functor>
class HeldFunctor;
class IVoiceFunctor;

class OvServiceVoice : public OvServiceVoiceInterface {
    Q_OBJECT
public:
    OvServiceVoice();
    ~OvServiceVoice() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processDoVoiceCall(const QString &number) override;
    bool processHangUpVoiceCall() override;
    bool processAcceptVoiceCall() override;
    bool processGetEarVolume() override;
    bool processSetEarVolume(int volume) override;
    bool processGetMicVolume() override;
    bool processSetMicVolume(int volume) override;
    bool processIsMicMuted() override;
    bool processSetMicMuted(bool muted) override;
    bool processIsEarMuted() override;
    bool processSetEarMuted(bool muted) override;
    bool processLoadAllRecords() override;
    bool processLoadAllRecordsByCallType(CALL_RECORD_TYPE type) override;
    bool processLoadOneNumberRecords(const QString &number) override;
    bool processLoadOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type) override;
    bool processDeleteAllRecords() override;
    bool processDeleteAllRecordsByCallType(CALL_RECORD_TYPE type) override;
    bool processDeleteRecords(const QVector<int> &ids) override;
    bool processDeleteOneNumberRecords(const QString &number) override;
    bool processDeleteOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type) override;
    bool processSetCallDivertInfo(KIV_RAX_CALLDIVERT_INFO request) override;
    bool processGetCallWaitState() override;
    bool processSetCallWaitState(bool on) override;
    bool ProcessGetVoiceSetting() override;
    bool ProcessGetVoiceStatus() override;
    bool processIsEmergencyCallOrNormal(const QString &number) override;
    bool processSendDTMFNumber(const QString &digits) override;
    bool processResetUnreadMissedCallCount() override;
    bool translateCallLogTableHeader(const QStringList &headers) override;
    bool processLoadCallRecordsAll() override;
    bool processLoadCallRecordsByCallType(CALL_RECORD_TYPE type) override;

    // The display helpers the call pages share.
    QString getNameByPhoneNum(const QString &number);
    QString getPortraitPathByPhoneNum(const QString &number);
    static QString getCallTypeIcon(CALL_RECORD_TYPE type);

    // Tests run the duration clock faster; 1000 ms by default.
    void setDurationTickMs(int ms) { m_TickMs = ms; }
    // Call-log rows, the missed count or a ring start still on their way (tests wait).
    bool hasPendingSideWork() const { return m_SideWork.pending(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    HeldFunctor<IVoiceFunctor> voiceFunctor(const char *noDeviceLine);
    void onIncomingCall();
    // The rest of an incoming call once its audio path was opened (or not).
    void onIncomingAudio(bool opened);
    void updateComingCallNumber();
    // Looks the current call's number up again (the phonebook changed).
    void renameCaller();
    void playIncomingCallSound();
    void onVoiceReadyForAnyCall();
    void onVoiceReadyForEmergencyCall();
    void onVoiceReady(CallServiceAbility ability, CALL_SIGNAL_TYPE signal);
    void doProcessVoiceCallback();
    void updateVoiceCallState();
    void updateCallRecordData(int state);
    void doCallStateConnected();
    void doCallStateIdle();
    void saveCallRecord();
    void countMissedCall();
    void writeUnreadMissedCallCountToConfig(int count);
    void onDeviceRemoved();
    void finishRequest(CallRequest request, bool ok);
    QList<OvVoiceEntity> convertRecordListToEntityList(QList<OvDbItemBase *> &rows);
    // The log's three views, each filled by its own loads.
    enum LogView { NumberListView, NumberView, CallLogView, LogViewCount };
    // Gives the rows their contact's name and picture (found: by number) and the icon of their type.
    void nameEntities(QList<OvVoiceEntity> &entities, const QHash<QString, OvNumberContact> &found);
    // Shows the rows in a view once named. Their numbers are named at once when that is
    // quick; otherwise (many numbers, a large book) on the side work, and the rows shown
    // when named, unless a later load of the same view came first.
    void showNamed(QList<OvDbItemBase *> rows, LogView view, std::function<void(QList<OvVoiceEntity>)> show);
    NumberMatchType matchOf(const QString &number, QString &suffix) const;

    mutable OvServiceVoiceBeanForUiRead m_Bean;
    OvVoiceDbAccessor m_Db;
    QBasicTimer m_DurationTimer;
    quint64 m_ConnectedSeconds = 0;
    int m_PhoneNumMatchBit;
    int m_TickMs = 1000;
    // The unread count last handed to the side thread; -1 before the first.
    int m_QueuedUnreadCount = -1;
    // Each load of a view has its round: rows named on the side work for an older one are dropped.
    unsigned m_LogRound[LogViewCount] = {};
    // Last member: destroyed first, so its jobs finish while the service still stands.
    OvSideWork m_SideWork;
    bool m_Ended = false;
};
