#pragma once
// What forms and other services may ask of the voice service.
#include "OvServiceBase.h"

#include "RaxTeleTypes.h"

#include <QString>

class OvServiceVoiceInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- call settings (every operation answers false without a modem)
    // Passes one call-forwarding request (reason 0-3; mode 2 query, 3 registration,
    // 4 erasure) to the modem; the answer for the voice class is left in the
    // read-bean's divert answer.
    virtual bool processSetCallDivertInfo(KIV_RAX_CALLDIVERT_INFO request) = 0;
    // Call waiting for the voice class on or off.
    virtual bool processSetCallWaitState(bool on) = 0;
    // Re-reads divert, barring and waiting from the modem into the read-bean and
    // announces the call-setting ability before it returns.
    virtual bool ProcessGetVoiceStatus() = 0;
};
