#pragma once
// What forms may read of the video-call service.
#include "OvServiceBeanBase.h"

class OvServiceVideoCallBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
