#pragma once
// Stand-in for the SMS service until it is built.
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSms : public OvServicePlaceholder<OvServiceSmsInterface, OvServiceSmsBeanForUiRead> {
    Q_OBJECT
public:
    int loadUnreadSmsMeSimList() override { return 1; }
};
