#pragma once
// Stand-in for the SIM card service (PIN, PUK and unlock codes, SIM state) until it is built.
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSimCard : public OvServicePlaceholder<OvServiceSimcardInterface, OvServiceSimCardBeanForUiRead> {
    Q_OBJECT
};
