#pragma once
// Stand-in for the video-call service until it is built.
#include "OvServiceVideoCallBeanForUiRead.h"
#include "OvServiceVideoCallInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceVideoCall : public OvServicePlaceholder<OvServiceVideoCallInterface, OvServiceVideoCallBeanForUiRead> {
    Q_OBJECT
};
