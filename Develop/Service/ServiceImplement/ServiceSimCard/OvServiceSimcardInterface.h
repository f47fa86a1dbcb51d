#pragma once
// What forms may ask of the SIM card service: answers to the start-up's PIN, PUK and
// unlock-code requests, the PIN lock and PIN change, attempts left, the PIN kept in
// the modem for automatic entry, the OTA check and the APN match.
#include "OvServiceBase.h"

#include <QString>

class OvServiceSimcardInterface : public OvServiceBase {
    Q_OBJECT
public:
    virtual bool processInputPinPassword(QString pin) = 0;
    virtual bool processInputPukPassword(QString newPin, QString puk) = 0;
    // The PIN management requests (PUK with a new PIN, PIN lock on or off, change PIN)
    // go to the device's worker: true means the request was sent and the bean is busy;
    // the answer comes as signalSimOperationFinished. false: no device, or another
    // request still runs.
    virtual bool processSetPuk(QString newPin, QString puk) = 0;
    virtual bool processInputpwdLocknetSoft(QString code) = 0;
    virtual bool processInputpwdLocknetHard() = 0;
    virtual bool processEnablePin(bool enable, QString pin) = 0;
    virtual bool processCheckPinLockStatus() = 0;
    virtual bool processCheckPinPukLeftTimes() = 0;
    virtual bool processCheckLockNetLeftTimes() = 0;
    virtual bool processChangePin(QString oldPin, QString newPin) = 0;
    virtual bool processStartCheckOtaThread() = 0;
    virtual bool processCheckSimOtaStatus() = 0;
    virtual bool processAutoMatchApn(bool force) = 0;
    virtual bool processSetPinAutoValid(bool enable) = 0;
    virtual bool processGetPinAutoValid() = 0;
    virtual bool processSetPinPwdToDev(QString pin) = 0;
    virtual bool processGetPinPwdFromDev() = 0;
    virtual bool processInputPinWithAutoValid(QString pin, bool autoValid) = 0;
};
