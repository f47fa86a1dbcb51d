#pragma once
// What the SIM code dialogs share: they are frameless draggable pop-ups, their code
// fields take digits only (at most eight) with password echo and refuse Cut, and the
// PIN, PUK and change-PIN dialogs cancel themselves when the modem goes away. They
// call no service: the caller fills them, runs them and reads the codes.
#include "OvFormBase.h"

class QLineEdit;

class OvFormSimDialog : public OvFormBase {
    Q_OBJECT
public:
    // At most eight digits: PIN and PUK are digit strings ("+" is no digit).
    static QString codePattern() { return QStringLiteral("[0-9]{0,8}"); }

public slots:
    virtual void slotDeviceStatusChanged();

protected:
    explicit OvFormSimDialog(FormNameId nameId);

    // Dragging on; tool window, frameless, close button, on top when asked.
    void setPopUpFlags(bool stayOnTop);
    // Password echo, the digits-only validator, Cut refused, emptied.
    void prepareCodeField(QLineEdit *field);
    // The main read-bean's status to slotDeviceStatusChanged.
    void bindServiceSignal() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // What the dialog does when the modem is removed while it shows.
    virtual void cancelDialog() = 0;
    // The wording with "%1" replaced by the number.
    QString countText(const QString &wordingId, int count);
};
