#pragma once
// The connect page (form 3): choose an APN profile, connect and disconnect, follow the
// state. It does no connection work itself: every action is a call on the connection
// service, every outcome arrives through the connection read-bean's signals.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

class OvServiceRasInterface;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

class OvFormConnect : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnect(QWidget *parent = nullptr);
    ~OvFormConnect() override;

    void translateFormCtrl() override;
    bool formShouldClose() override;

    // Status and auto-update waits; tests shorten them.
    static void SetStatusDelayMs(int ms) { s_StatusDelayMs = ms; }
    QString currentButtonWordingId() const { return m_ButtonWordingId; }
    QString currentStatusWordingId() const { return m_StatusWordingId; }
    QString defaultApnName() const { return m_DefaultApnName; }

public slots:
    virtual void slotConnectClicked();
    virtual void slotBeginUpdateFirmware() { m_UpdateStarted = true; }
    virtual void slotToConnectLogForm();
    virtual void slotAPNSelectionChanged(int index);
    virtual void slotChangeApn();
    virtual void slotRefreshDefaultApn();
    virtual void slotRefreshApnList();
    virtual void slotConnectFailed();
    virtual void slotNetworkStatusChanged();
    virtual void slotDeviceStatusChanged();
    virtual void slotRefreshConnectStatus(DATA_CONNECT_STATE state);
    virtual void slotAutoConnect();
    virtual void slotAutoUpdateFirstConnected(DATA_CONNECT_STATE state);
    virtual void slotProcessGatewayConflict();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    bool eventFilter(QObject *object, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    void setFormConnectedStatus();
    void setFormDisconnectedStatus();
    void setFormConnectingStatus();
    void setFormDisconnectingStatus();
    void setConnectBtnWording();
    void AddStatusStackedWidget();
    void setInitDisconnectedStatus();
    void sendAutoUpdate();
    void setTextForConnectBtn(const QString &text);
    bool isDisplayRoamHint() const;

private:
    static OvServiceRasInterface *rasService();
    DATA_CONNECT_STATE connectState() const;
    bool deviceIsPresent() const;
    // Why no data link can come up: on this machine (PEMDASH_NO_LINK_REASON, set by
    // the demo run without a network namespace of its own), or with a modem that does
    // not answer; empty: a link can.
    QString noLinkReason();
    // Tells that reason at the status and the button, or puts back what they said.
    void showNoLinkReason();
    // The Connect button's tip: the reason when there is one.
    QString connectTip();
    bool apnCheckPasses();
    bool roamingCheckPasses();
    void showDisconnectedLook();
    void showCurrentState();
    void runExitCheck();
    void applyWordings(const QString &buttonId, const QString &statusId, const QString &picture);
    void setConnectEnabled(bool enabled);
    void showStatusForm(FormId id);
    void resetChildren();

    QPushButton *m_pButtonRecords = nullptr;
    QPushButton *m_pButtonApn = nullptr;
    QPushButton *m_pButtonConnect = nullptr;
    QComboBox *m_pComboApn = nullptr;
    QLabel *m_pLabelStatusText = nullptr;
    QLabel *m_pLabelStatusImage = nullptr;
    QLabel *m_pLabelConnectButtonText = nullptr;
    QStackedWidget *m_pStackedStatus = nullptr;
    QComboBox *m_pComboWifiAp = nullptr;
    QPushButton *m_pButtonWifiConnect = nullptr;
    QLabel *m_pLabelWifiConnectButtonText = nullptr;

    QString m_ButtonWordingId = QStringLiteral("Internet_Connect_Str");
    QString m_StatusWordingId = QStringLiteral("Internet_Disconnected_Str");
    QString m_DefaultApnName;
    FormId m_FrontStatusFormId = OvForms::DeviceStatus;
    bool m_CloseAfterDisconnect = false;
    bool m_UpdateStarted = false;
    bool m_FirstConnection = true;
    int m_StatusTimerId = 0;
    int m_AutoUpdateTimerId = 0;

    static int s_StatusDelayMs;
};
