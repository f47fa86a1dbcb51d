#pragma once
// The device status panel of the connect page: one line that says what still keeps the
// modem from connecting (no modem, starting, SIM missing or invalid, PIN or PUK awaited,
// not registered) or that a connection can be made. The last read-bean signal handled
// decides the text.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

class OvServiceRasInterface;
class QLabel;

class OvFormDeviceStatus : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormDeviceStatus(OvFormBase *parent = nullptr);

    QString statusWordingId() const { return m_StatusWordingId; }

public slots:
    void translateFormCtrl() override;
    virtual void slotDeviceStatusChanged();
    virtual void slotStartUpSimError();
    virtual void slotNetworkStatusChanged();
    virtual void slotRefreshConnectStatus(DATA_CONNECT_STATE state);
    virtual void slotSimStatusChanged();

public:
    virtual QPixmap GetPixmapFromName(const QString &name);
    void setInvalidSIMStatus();
    OvServiceRasInterface *GetServiceConnect();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    void setStatus(const QString &wordingId);
    void showCurrentStatus();

    QLabel *m_pLabelDeviceStatus = nullptr;
    QString m_StatusWordingId;
};
