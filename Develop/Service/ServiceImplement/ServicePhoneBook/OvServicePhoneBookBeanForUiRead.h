#pragma once
// What forms may read of the phonebook service.
#include "OvServiceBeanBase.h"

class OvServicePhoneBookBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
