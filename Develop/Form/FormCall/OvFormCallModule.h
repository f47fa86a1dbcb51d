#pragma once
// The call page of the main window (form 30): one stack holding the dial pad, the call
// history, the edition's number picker and the per-number detail page, with slots that
// switch between them and carry a number or a record into them. The dial pad is built
// with the page, the others when first shown. A page the registry does not give (an
// edition without its own number picker) is left out of the stack.
#include "OvFormBase.h"

class QStackedWidget;

class OvFormCallModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormCallModule(OvFormBase *parent = nullptr);
    ~OvFormCallModule() override;

    // Translates the sub-page shown; the container has no wording of its own.
    void translateFormCtrl() override;

    // Shows the form of that id (built and stacked when first shown) and records it;
    // nothing without a stack or for a form the registry does not give.
    void selectCallSubForm(int formId);
    void addStackedWidgetSubForm(int formId);
    void initCallStackedForm();

    int currentFormId() const { return m_CurrentFormId; }
    QStackedWidget *stack() const { return m_pStack; }

public slots:
    virtual void slotToVoiceCall();
    // The history, reloaded for its filter; the main window's missed-call sign follows.
    virtual void slotToCallLog();
    virtual void slotToSelectNumber();
    virtual void slotToRecordDetailView(QString strName, QString strNumber);
    // The dial pad with the number, dialled at once when no call is up.
    virtual void slotCreateVoiceCallButtonClicked(QString strNumber);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    QStackedWidget *m_pStack = nullptr;
    int m_CurrentFormId = 31;
};
