#pragma once
// Stand-in for the connection service until it is built.
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceConnect : public OvServicePlaceholder<OvServiceRasInterface, OvServiceConnectBeanForUiRead> {
    Q_OBJECT
public:
    int readDefaultApn() override;
};
