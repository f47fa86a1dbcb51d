#pragma once
// The borderless start-up picture shown while the main window is being built. Its look
// is wholly its .ui file; it binds nothing and is never translated.
#include "OvFormBase.h"

class OvFormWelcome : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormWelcome(OvFormBase *parent = nullptr);

    void translateFormCtrl() override {}

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
};
