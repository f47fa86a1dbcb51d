#pragma once
// A small always-on-top window standing in for the main window: one button hides it,
// the other brings the main window back and hides it. The editions fill it.
#include "OvFormBase.h"

class QPushButton;

class OvFormMiniMain : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormMiniMain(OvFormBase *parent = nullptr);

    void translateFormCtrl() override {}

public slots:
    virtual void slotMinToTray();
    virtual void slotMaxToNormal();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}

private:
    QPushButton *m_pButtonMini = nullptr;
    QPushButton *m_pButtonMax = nullptr;
};
