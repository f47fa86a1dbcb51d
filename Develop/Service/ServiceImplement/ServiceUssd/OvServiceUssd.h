#pragma once
// Stand-in for the USSD service until it is built.
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceUssd : public OvServicePlaceholder<OvServiceUssdInterface, OvServiceUssdBeanForUiRead> {
    Q_OBJECT
};
