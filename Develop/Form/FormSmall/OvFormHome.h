#pragma once
// The home page: shown as a page of a main window, exactly as its .ui file holds it.
// The editions derive from it and fill it.
#include "OvFormBase.h"

class OvFormHome : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormHome(OvFormBase *parent = nullptr);

    void translateFormCtrl() override {}

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
};
