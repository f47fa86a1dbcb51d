#pragma once
// Asks for the PUK and a new PIN typed twice (form 40); OK only for a valid entry.
#include "OvFormSimDialog.h"

class QLabel;
class QPushButton;

class OvFormInputPuk : public OvFormSimDialog {
    Q_OBJECT
public:
    OvFormInputPuk();

    void translateFormCtrl() override;
    virtual void setPukTimesLeft(int n, const QString &text);
    QString getInputPukCode() const { return m_PukCode; }
    QString getInputPinCode() const { return m_PinCode; }
    // Wipes the PUK and new PIN kept since OK once the caller has handed them on.
    void forgetCodes();
    bool getInputPinPukCode(QString &pin, QString &puk) const;
    bool checkPukIsValid() const;
    void resetCtrlStatus();

public slots:
    virtual void slotInputPukOK();
    virtual void slotInputPukCancel();
    virtual void slotCheckPukEdit();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    void cancelDialog() override { slotInputPukCancel(); }

private:
    QLineEdit *m_pLineEditPuk = nullptr;
    QLineEdit *m_pLineEditPin = nullptr;
    QLineEdit *m_pLineEditRepeatPin = nullptr;
    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLabel *m_pLabelLeftTimes = nullptr;
    QString m_PukCode;
    QString m_PinCode;
    int m_TimesLeft = 0;
};
