#pragma once
// What forms may read of the SMS service.
#include "OvServiceBeanBase.h"

class OvServiceSmsBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
