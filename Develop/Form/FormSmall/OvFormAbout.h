#pragma once
// The program's about information with a close button; texts come from the wording ids
// named after its widgets. Shown without blocking and hidden again by its button.
#include "OvFormBase.h"

class QPushButton;

class OvFormAbout : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormAbout(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

public slots:
    virtual void slotClose();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}

private:
    QPushButton *m_pButtonClose = nullptr;
};
