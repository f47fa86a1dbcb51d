#pragma once
// What forms and other services may ask of the SMS service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceSmsInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Reloads the bean's list of unread SIM messages; when there are any, sets the
    // new-message flag and emits signalSmsPlayNewSMS. Returns 1.
    virtual int loadUnreadSmsMeSimList() = 0;
};
