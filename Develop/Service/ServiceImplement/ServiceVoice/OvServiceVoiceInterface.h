#pragma once
// What forms and other services may ask of the voice service.
//
// Dial, answer, hang-up and tones go to the modem's worker: the operation answers
// whether the request went out, and the read-bean's signalCallRequestFinished tells
// how it ended; the call state follows through signalStatusChanged. The call-log
// operations work on the database and need no modem.
#include "OvServiceBase.h"

#include "OvDbRecordTypes.h"
#include "RaxTeleTypes.h"

#include <QString>
#include <QStringList>
#include <QVector>

class OvServiceVoiceInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- calls (false without a modem)
    virtual bool processDoVoiceCall(const QString &number) = 0;
    virtual bool processHangUpVoiceCall() = 0;
    virtual bool processAcceptVoiceCall() = 0;
    virtual bool processGetEarVolume() = 0;
    virtual bool processSetEarVolume(int volume) = 0;
    virtual bool processGetMicVolume() = 0;
    virtual bool processSetMicVolume(int volume) = 0;
    virtual bool processIsMicMuted() = 0;
    virtual bool processSetMicMuted(bool muted) = 0;
    virtual bool processIsEarMuted() = 0;
    virtual bool processSetEarMuted(bool muted) = 0;

    // ---- call log, newest first
    // Grouped by number into the number list model.
    virtual bool processLoadAllRecords() = 0;
    virtual bool processLoadAllRecordsByCallType(CALL_RECORD_TYPE type) = 0;
    // One number's calls into the number view model.
    virtual bool processLoadOneNumberRecords(const QString &number) = 0;
    virtual bool processLoadOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type) = 0;
    virtual bool processDeleteAllRecords() = 0;
    virtual bool processDeleteAllRecordsByCallType(CALL_RECORD_TYPE type) = 0;
    virtual bool processDeleteRecords(const QVector<int> &ids) = 0;
    virtual bool processDeleteOneNumberRecords(const QString &number) = 0;
    virtual bool processDeleteOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type) = 0;

    // ---- call settings (every operation answers false without a modem)
    // These go to the modem's worker too: true when the request went out; the read-bean's
    // signalCallRequestFinished(CallRequestDivert, CallRequestGetWaiting or
    // CallRequestSetWaiting, ok) tells how it ended.
    // One call-forwarding request (reason 0-3; mode 2 query, 3 registration, 4 erasure);
    // the answer for the voice class is left in the read-bean's divert answer.
    virtual bool processSetCallDivertInfo(KIV_RAX_CALLDIVERT_INFO request) = 0;
    // Reads call waiting into the read-bean's call waiting state.
    virtual bool processGetCallWaitState() = 0;
    // Call waiting for the voice class on or off.
    virtual bool processSetCallWaitState(bool on) = 0;
    // Copies the settings the modem's functor holds into the read-bean and announces
    // the call-setting ability; false in every case.
    virtual bool ProcessGetVoiceSetting() = 0;
    // Re-reads divert, barring and waiting from the modem; the read-bean announces
    // the call-setting ability when they are in.
    virtual bool ProcessGetVoiceStatus() = 0;
    // Whether the number is one of the emergency numbers read when calls became
    // possible (no modem exchange); false before they were read.
    virtual bool processIsEmergencyCallOrNormal(const QString &number) = 0;
    virtual bool processSendDTMFNumber(const QString &digits) = 0;
    virtual bool processResetUnreadMissedCallCount() = 0;
    virtual bool translateCallLogTableHeader(const QStringList &headers) = 0;
    // All calls, or those of one type, into the call-log table model.
    virtual bool processLoadCallRecordsAll() = 0;
    virtual bool processLoadCallRecordsByCallType(CALL_RECORD_TYPE type) = 0;
};
