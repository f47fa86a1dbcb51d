#pragma once
// Asks for the network-unlock code of a modem locked to another operator (form 41),
// showing the IMEI and the tries left; only a code of the configured length is taken.
// It watches no read-bean: removing the modem does not close it.
#include "OvFormSimDialog.h"

class QLabel;
class QPushButton;

class OvFormInputLockNetCode : public OvFormSimDialog {
    Q_OBJECT
public:
    OvFormInputLockNetCode();

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }
    void setUnlockLeftTimes(int n);
    void setIMEI(const QString &imei);
    QString getUnlockCode() const { return m_UnlockCode; }
    // Wipes the code kept since OK once the caller has handed it on.
    void forgetCodes();
    // PublicConfig/InputCheckUnlockNetCodeLength, default 16.
    static int requiredLength();

public slots:
    virtual void slotInputOK();
    virtual void slotInputCancel();
    virtual void slotInputCodeChanged(const QString &text);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    void cancelDialog() override {}

private:
    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLineEdit *m_pLineEditUnlockCode = nullptr;
    QLabel *m_pLabelImeiCode = nullptr;
    QLabel *m_pLabelLeftTimes = nullptr;
    QString m_UnlockCode;
    QString m_Imei;
    int m_TimesLeft = 0;
};
