#pragma once
// Stand-in for the update service until it is built: the update settings are kept;
// the updater program is not reached yet.
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceUpdate : public OvServicePlaceholder<OvServiceUpdateInterface, OvServiceUpdateBeanForUiRead> {
    Q_OBJECT
public:
    bool closeKovilso() override;
    bool needUPdateByCheakVersionInFirmware(const QString &uiVersion) override;
    bool postDataDiconnectInfoToKovilso() override;

    bool Init() override;
    void initUpdateSettings() override;
    void setUpdateSettings(bool autoUpdate, int hours, const QString &server) override;
    bool initUpdateLocalInfo(bool automatic) override;
    bool startUpdate(bool automatic) override;
    QString startUpdateByHttpRequest(bool automatic) override;

private:
    OvServiceUpdateBeanForUiRead *bean();
};
