#pragma once
// What forms may read of the voice service.
#include "OvServiceBeanBase.h"

class OvServiceVoiceBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
