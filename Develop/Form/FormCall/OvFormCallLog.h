#pragma once
// The older call-log page (form 32) that the base main window's call-log button shows:
// its filter and action buttons are bound, but it lists nothing and its buttons have no
// effect; the call history page took its place in the call page.
#include "OvFormBase.h"

class QTableView;

class OvFormCallLog : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormCallLog(OvFormBase *parent = nullptr);
    ~OvFormCallLog() override;

    // The captions of its buttons, so the page reads as what it is.
    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

public slots:
    virtual void slotDisplayMissCall() {}
    virtual void slotDisplayReceiveCall() {}
    virtual void slotDisplayDialedCall() {}
    virtual void slotDialPhoneNumber() {}
    virtual void slotSendSms() {}
    virtual void slotSaveContact() {}
    virtual void slotDeleteCallHistory() {}
    virtual void slotClearCallHistroy() {}

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}

    QPushButton *m_pButtonMissedCalls = nullptr;
    QPushButton *m_pButtonReceivedCalls = nullptr;
    QPushButton *m_pButtonDialedCalls = nullptr;
    QPushButton *m_pButtonDial = nullptr;
    QPushButton *m_pButtonSms = nullptr;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QPushButton *m_pButtonClear = nullptr;
    QLabel *m_pLabelCallInfo = nullptr;
    QTableView *m_pTableCallHistory = nullptr;
};
