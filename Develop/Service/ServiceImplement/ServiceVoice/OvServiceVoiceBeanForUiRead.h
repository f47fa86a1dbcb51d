#pragma once
// What forms may read of the voice service.
#include "OvServiceBeanBase.h"

class OvServiceVoiceBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // CallState: 0 idle, 1 dialling, 2 incoming, 3 connected; announced with
    // signalStatusChanged.
    int m_CallState = 0;
};
