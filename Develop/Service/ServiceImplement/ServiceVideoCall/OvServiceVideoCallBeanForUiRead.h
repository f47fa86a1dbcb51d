/*
 * Keeps the state of the one video call in plain public fields and announces events through
 * signals. Writing a field notifies nobody: the service sets the fields first and then calls an
 * emit helper, so directly connected slots read the new values. There is no lock, so reads and
 * writes belong on the GUI thread.
 */
#pragma once
// What a video-call page may read of the video-call service: the call's state and
// direction, the offered caller's name and the kind of the last ring.
#include "OvServiceBeanBase.h"

#include <QString>

// Events rather than states: when VIDEO_CALL_NO_ANSWER is emitted, m_CallState is already back to
// idle.
enum VIDEO_CALL_BACK_STATE {
    VIDEO_CALL_OPEN_DEVICE_FAILED = 0,
    VIDEO_CALL_CONNECTED = 1,
    VIDEO_CALL_FAILURE = 2,
    VIDEO_CALL_ANSWER_FAILURE = 3,
    VIDEO_CALL_REMOTE_REJECT = 4,
    VIDEO_CALL_NO_ANSWER = 5,
    VIDEO_CALL_LOCAL_CANCEL = 6,
    VIDEO_CALL_INCOMING = 7,
};

enum VIDEO_CALL_SIGNAL_TYPE { VIDEO_CALL_PLAY_RING_BACK = 0, VIDEO_CALL_STOP_RING_BACK = 1 };

// Call states, numbered as the voice call's.
enum { VIDEO_STATE_IDLE = 0, VIDEO_STATE_DIALLING = 1, VIDEO_STATE_INCOMING = 2, VIDEO_STATE_CONNECTED = 3 };

class OvServiceVideoCallBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceVideoCallBeanForUiRead() { clearStatus(); }

    // Resets the fields silently; a page learns of it only through a later signal.
    void clearStatus()
    {
        m_CallState = VIDEO_STATE_IDLE;
        m_PreCallState = VIDEO_STATE_IDLE;
        m_CallDirection = -1;
        m_OfferedFlag = 0;
        m_OfferedCount = 0;
        m_CallerName.clear();
        m_CallerExtra.clear();
        m_IsNotVoiceCall = true;
        m_CallerInfoState = 0;
    }
    void emitSignalVideoCall(VIDEO_CALL_SIGNAL_TYPE type)
    {
        if (type == VIDEO_CALL_PLAY_RING_BACK)
            emit signalVideoPlayRingBack();
        else if (type == VIDEO_CALL_STOP_RING_BACK)
            emit signalVideoStopPlayRingBack();
    }
    void emitSignalVideoCallStateChanged(VIDEO_CALL_BACK_STATE state) { emit signalVideoCallStateChanged(state); }

    int m_CallState = 0;
    // The state before the latest message or dial.
    int m_PreCallState = 0;
    // 0 while a call is offered, 1 once a dialled call connects, -1 initially and after an offered
    // call connects.
    int m_CallDirection = -1;
    int m_OfferedFlag = 0;
    int m_OfferedCount = 0;
    QString m_CallerName;
    QString m_CallerExtra;
    // False only after a ring whose type was exactly "VOICE".
    bool m_IsNotVoiceCall = true;
    int m_CallerInfoState = 0;

signals:
    void signalVideoPlayRingBack();
    void signalVideoStopPlayRingBack();
    void signalVideoCallStateChanged(VIDEO_CALL_BACK_STATE state);
};
