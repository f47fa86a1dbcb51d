#pragma once
// What forms may read of the phonebook service.
#include "OvServiceBeanBase.h"

class OvServicePhoneBookBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
signals:
    // The SIM's contacts have been read into the local store.
    void signalSimStatusReady();
    // The SIM (or the modem) is gone and its contacts were dropped.
    void signalSimStatusRemoved();
};
