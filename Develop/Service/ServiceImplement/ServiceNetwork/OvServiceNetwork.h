#pragma once
// Stand-in for the network service (network information, search and selection, polling) until it is built.
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceNetwork : public OvServicePlaceholder<OvServiceNetworkInterface, OvServiceNetworkBeanForUiRead> {
    Q_OBJECT
};
