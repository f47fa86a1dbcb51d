#pragma once
// What forms may read of the SIM card: code attempts left and which code was wrong,
// PIN lock, identity, start-up state and step, provider name, matched APN profiles.
// No code is ever kept here.
#include "OvServiceBeanBase.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum SIM_SIGNAL_TYPE {
    SIM_SPPD_MODE_CHANGED = 0,
    SIM_APN_AUTO_MATCHED = 1,
    SIM_PIN_AUTO_VALID_STATE_CHANGED = 2,
    SIM_PB_START_READY = 3,
};

// The SIM requests whose result signalSimOperationFinished carries: the PIN
// management (one at a time, m_IsOperationBusy) and the settings beside it.
enum SIM_OPERATION_TYPE {
    SIM_OPERATION_ENABLE_PIN = 0,
    SIM_OPERATION_CHANGE_PIN = 1,
    SIM_OPERATION_SET_PUK = 2,
    SIM_OPERATION_SET_PIN_AUTO_VALID = 3,
    SIM_OPERATION_GET_PIN_AUTO_VALID = 4,
    SIM_OPERATION_STORE_PIN_IN_DEVICE = 5,
    SIM_OPERATION_LOCK_NET_LEFT_TIMES = 6,
};

class OvServiceSimCardBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceSimCardBeanForUiRead() { ClearStatus(); }

    // Resets everything but the start-up step.
    void ClearStatus()
    {
        m_PinLeftTimes = -1;
        m_IsPinWrong = false;
        m_IsPukWrong = false;
        m_IsLockNetCodeWrong = false;
        m_IsPinLockEnabled = false;
        m_IsRoaming = false;
        m_PukLeftTimes = -1;
        m_LockNetLeftTimes = -1;
        m_PhoneNumber.clear();
        m_Imsi.clear();
        m_Iccid.clear();
        m_PinStatus = 0;
        m_SimStartState = 0;
        m_Spn.clear();
        m_MatchedApnList.clear();
        m_IsPinAutoValid = false;
        m_HasPinCodeInDevice = false;
    }

    void EmitSimCardSignal(SIM_SIGNAL_TYPE type)
    {
        switch (type) {
        case SIM_SPPD_MODE_CHANGED: emit signalSPPDModeChanged(); break;
        case SIM_APN_AUTO_MATCHED: emit signalApnAutoMatched(); break;
        case SIM_PIN_AUTO_VALID_STATE_CHANGED: emit signalPinAutoValidStateChanged(); break;
        case SIM_PB_START_READY: emit signalPbStartReady(); break;
        }
    }

    // The attempts left of each code; -1 while the modem has not told (or cannot tell)
    // them: unknown, which is neither blocked nor shown.
    int m_PinLeftTimes = -1;
    bool m_IsPinWrong = false;
    bool m_IsPukWrong = false;
    bool m_IsLockNetCodeWrong = false;
    bool m_IsPinLockEnabled = false;
    bool m_IsRoaming = false;
    int m_PukLeftTimes = -1;
    int m_LockNetLeftTimes = -1;
    QString m_PhoneNumber;
    QString m_Imsi;
    QString m_Iccid;
    int m_PinStatus = 0;      // 1 ready, 4 PIN required, 5 PUK required
    int m_SimStartState = 0;  // 0 none, 1 PIN, 2 PUK, 3 network-unlock code, 4 hardware locked, 5 ready
    int m_SimStartStep = 0;   // 1 PIN, 2 PUK, 3 network-unlock code, 5 ready, 0 after removal
    QString m_Spn;
    QVector<QStringList> m_MatchedApnList;
    bool m_IsPinAutoValid = false;
    // Only whether a PIN for automatic entry is stored in the device; the code itself
    // is never kept in a read-bean.
    bool m_HasPinCodeInDevice = false;
    // A PIN management request waits for the modem's answer; its end is announced by
    // signalSimOperationFinished. Not cleared by ClearStatus: the request still ends.
    bool m_IsOperationBusy = false;

signals:
    // The answer to a SIM request (SIM_OPERATION_TYPE); the counts, the PIN lock state
    // and the value read or set are already in the bean.
    void signalSimOperationFinished(int operation, bool succeeded);
    void signalSPPDModeChanged();
    void signalApnAutoMatched();
    void signalPinAutoValidStateChanged();
    void signalPbStartReady();
};
