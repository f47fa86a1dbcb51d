#pragma once
// Stand-in for the SIM toolkit service until it is built.
#include "OvServiceStkBeanForUiRead.h"
#include "OvServiceStkInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceStk : public OvServicePlaceholder<OvServiceStkInterface, OvServiceStkBeanForUiRead> {
    Q_OBJECT
};
