#pragma once
// Stand-in for the update service until it is built.
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceUpdate : public OvServicePlaceholder<OvServiceUpdateInterface, OvServiceUpdateBeanForUiRead> {
    Q_OBJECT
public:
    bool closeKovilso() override;
    bool needUPdateByCheakVersionInFirmware(const QString &uiVersion) override;
};
