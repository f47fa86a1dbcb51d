#pragma once
// The SMS settings page: the SMS centre, the store for new messages, the validity
// period of sent messages, delivery reports and the signature. It keeps no settings of
// its own: it shows the SMS service's read-bean and on Apply hands every value to the
// service, which sends it to the modem or stores it, then shows what was stored.
#include "OvFormBase.h"

#include <QStringList>

class OvServiceMainInterface;
class OvServiceSmsInterface;
class QGroupBox;

class OvFormSmsSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    virtual void slotReportEnableStatusChanged(bool checked);
    virtual void slotReceivedLocationChanged(int index);
    virtual void slotStoreTimeSpanChanged(int index);
    virtual void slotSetSmsSettingApply();
    virtual void slotSetSmsSettingCancel();
    virtual void slotSetSimCardStatus();
    virtual void slotInitSmsConfig();
    virtual void slotSmsCenterAddressChanged();
    virtual void slotSetSmsSignStatus();
    virtual void slotSetSmsSignTextChange();
    virtual void slotSimRemoved();
    virtual void slotResetDefualtSettings();
    // The modem answered one change of an Apply; stillPending: the changes unanswered then.
    void slotSmsSettingAnswered(bool accepted, int stillPending);

public:
    virtual void restoreOriegenalSettings();
    virtual bool SetStatusReportEnable();
    virtual bool isSmsCenterSettingChanged();
    virtual void setApplyBtnStatus();
    virtual void SetFunctionEnabled(bool enabled);

    QString getSignEnableState() const;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    // Settings the service changed since the page was filled (where new messages go is
    // set once the modem answers, after the page was first filled) show when it opens.
    void showEvent(QShowEvent *event) override;

    // A self-closing notice; tests record it.
    virtual void notifyUser(const QString &text);

    static OvServiceSmsInterface *getServiceSms();
    static OvServiceMainInterface *getServiceMain();
    void initSmsSignCtrl();
    bool saveSmsCenterAddress();
    bool saveSmsSignContent();
    bool setReceivedLocation();
    bool setStoreTimeSpan();
    bool checkSmsSettingsChanged();
    void updateWording();

    QLineEdit *m_pLineEditMessageCenter = nullptr;
    QComboBox *m_pComboBoxSaveLocation = nullptr;
    QComboBox *m_pComboBoxSmsPeriod = nullptr;
    QRadioButton *m_pRadioButtonTurnOn = nullptr;
    QRadioButton *m_pRadioButtonTurnOff = nullptr;
    QPushButton *m_pPushButtonApply = nullptr;
    QPushButton *m_pPushButtonCancel = nullptr;
    QCheckBox *m_pCheckBoxSignEnable = nullptr;
    QTextEdit *m_pTextEditSign = nullptr;
    QGroupBox *m_pGroupBoxDeliveryReriod = nullptr;
    // An Apply waits for the modem's answers; one change was refused or not sent.
    bool m_ApplyWaiting = false;
    bool m_ApplyRefused = false;

    // Ends an Apply: the outcome is told and the page shows what the modem holds.
    void finishApply();

private:
    // What the fields read now. Compared with what they read when the page last filled
    // them in, it tells whether the user has changed something not yet applied.
    QStringList fieldValues() const;
    QStringList m_FilledValues;
};
