#pragma once
// Stand-in for the voice service until it is built.
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceVoice : public OvServicePlaceholder<OvServiceVoiceInterface, OvServiceVoiceBeanForUiRead> {
    Q_OBJECT
};
