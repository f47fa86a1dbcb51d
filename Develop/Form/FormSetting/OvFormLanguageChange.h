#pragma once
// The language selection page: the offered languages in a combo box, the one in use
// selected; picking another switches the program's language at once through the system
// settings service.
#include "OvFormBase.h"

class QComboBox;
class QLabel;
class OvServiceSystemSettingInterface;

class OvFormLanguageChange : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormLanguageChange(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }
    void InitComboBoxLanguageItem();

public slots:
    virtual void slotComboBoxLanguageIndexChange(int index);
    virtual void slotpushButtonCancel();
    virtual void slotpushButtonApply() {}
    void slotDefaultLanguageChanged() override;
    virtual void slotInitLanguageSettings();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override { InitComboBoxLanguageItem(); }

private:
    static OvServiceSystemSettingInterface *getSysSettingServiceInterface();

    QComboBox *m_pComboBoxLanguage = nullptr;
    QLabel *m_pLabelSelectLanguage = nullptr;
};
