#pragma once
// A stand-in form for the registry's tests: it loads the .ui file of the form it stands
// for, translates by its wording ids and closes with its close button, nothing more.
// Its log lines carry the class name it stands for.
#include "OvFormBase.h"

class QPushButton;

class OvFormPlaceholder : public OvFormBase {
    Q_OBJECT
public:
    OvFormPlaceholder(const QString &className, FormNameId nameId, QWidget *parent = nullptr);

    QString standsFor() const { return m_ClassName; }
    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}

private:
    QString m_ClassName;
    QPushButton *m_pButtonClose = nullptr;
};
