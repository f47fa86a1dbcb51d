#pragma once
// Stand-in for the voice service until it is built: every request answers "not available".
#include "OvServicePlaceholder.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"

class OvServiceVoice : public OvServicePlaceholder<OvServiceVoiceInterface, OvServiceVoiceBeanForUiRead> {
    Q_OBJECT
public:
    bool processSetCallDivertInfo(KIV_RAX_CALLDIVERT_INFO) override { return false; }
    bool processSetCallWaitState(bool) override { return false; }
    bool ProcessGetVoiceStatus() override { return false; }
};
