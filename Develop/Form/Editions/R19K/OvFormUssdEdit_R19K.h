#pragma once
// The R19K USSD shortcut editor (form 36): picking a shortcut fills the fields, editable
// when the shortcut may be changed, and the first change the user makes enables Apply;
// there is no separate edit step.
#include "FormCall/OvFormUssdEdit.h"

class OvFormUssdEdit_R19K : public OvFormUssdEdit {
    Q_OBJECT
public:
    explicit OvFormUssdEdit_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    void slotSelectUssdRowChanged() override;
    // A field changed: Apply becomes available while the fields are editable (filling
    // or clearing locked fields is no change of the user's).
    virtual void slotSetApplyButtonEnabled();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
};
