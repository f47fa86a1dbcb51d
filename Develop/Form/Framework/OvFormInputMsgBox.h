#pragma once
// Asks the user for one free text whose length lies between a minimum and a maximum,
// with a hint above the field and a line stating the allowed length. Form id 59.
#include "OvFormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class OvFormInputMsgBox : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormInputMsgBox(OvFormBase *parent = nullptr);

    // Only the OK and Cancel texts; the other wording ids of the form are not applied.
    void translateFormCtrl() override;
    void setHintText(const QString &text);
    void setInputLengthLimit(int min, int max);
    QString getInputString() const { return m_InputString; }
    void cleanBox();
    // Entries of at most this many characters are typed on one line.
    static constexpr int kOneLineMaxLength = 40;
    bool isOneLine() const { return m_OneLine; }

public slots:
    virtual void slotReject();
    virtual void slotAccept();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override { cleanBox(); }

private:
    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QTextEdit *m_pTextEditInput = nullptr;
    // A short entry (a code, a PIN, a menu number) is typed on one line.
    QLineEdit *m_pLineEditInput = nullptr;
    bool m_OneLine = false;
    QLabel *m_pLabelHint = nullptr;
    QLabel *m_pLabelInputLimit = nullptr;
    int m_MinLength = 0;
    int m_MaxLength = 0;
    QString m_InputString;
};
