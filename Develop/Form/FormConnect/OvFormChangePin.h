#pragma once
// Takes the current PIN and a new PIN typed twice (form 42); checks only the form of
// the entry, the SIM service judges the old PIN afterwards.
#include "OvFormSimDialog.h"

class QLabel;
class QPushButton;

class OvFormChangePin : public OvFormSimDialog {
    Q_OBJECT
public:
    OvFormChangePin();

    void translateFormCtrl() override;
    virtual void setPinTimesLeft(int n);
    QString getPinCode() const { return m_OldPin; }
    QString getNewPinCode() const { return m_NewPin; }
    QString getRepeatNewPinCode() const { return m_RepeatPin; }
    bool getPinTimesLeft();
    bool checkLineEditInputValid() const;
    void resetCtrlStatus();

public slots:
    virtual void slotInputPinOK();
    virtual void slotInputPinCancel();
    virtual void slotCheckPinEdit();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    void cancelDialog() override { slotInputPinCancel(); }

private:
    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLineEdit *m_pLineEditOldPin = nullptr;
    QLineEdit *m_pLineEditNewPin = nullptr;
    QLineEdit *m_pLineEditRepeatPin = nullptr;
    QLabel *m_pLabelLeftTime = nullptr;
    QString m_OldPin;
    QString m_NewPin;
    QString m_RepeatPin;
    int m_TimesLeft = 0;
};
