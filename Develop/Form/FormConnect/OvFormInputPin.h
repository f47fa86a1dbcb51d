#pragma once
// Asks for the SIM PIN (form 39). The caller fills it, runs it modally and, after OK,
// reads the PIN; the length rule (4 to 8) is the caller's.
#include "OvFormSimDialog.h"

class QLabel;
class QPushButton;

class OvFormInputPin : public OvFormSimDialog {
    Q_OBJECT
public:
    OvFormInputPin();

    void translateFormCtrl() override;
    virtual void setPinTimesLeft(int n);
    void setPinLastTime(int n, const QString &text);
    void setPincodeText(const QString &text);
    // Title, prompt and OK text for a use other than unlocking the SIM (turning the PIN
    // lock on or off); translateFormCtrl() brings the unlock texts back.
    void setPurposeTexts(const QString &title, const QString &prompt, const QString &okText);
    QString getInputPinCode() const { return m_PinCode; }
    // Wipes the PIN kept since OK once the caller has handed it on.
    void forgetCodes();
    void clearPinLine();

public slots:
    virtual void slotInputPinOK();
    virtual void slotInputPinCancel();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    void cancelDialog() override { slotInputPinCancel(); }

private:
    QPushButton *m_pButtonOk = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLineEdit *m_pLineEditPin = nullptr;
    QLabel *m_pLabelLeftTime = nullptr;
    QLabel *m_pLabelPinCode = nullptr;
    QLabel *m_pLabelTitle = nullptr;
    QString m_PinCode;
    int m_TimesLeft = 0;
};
