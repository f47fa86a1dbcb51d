#pragma once
// The R19K APN editor: a page of the settings module that the APN list runs modally,
// with a title that says whether a profile is new, edited or only shown. It offers no
// DNS or PDP-address choice. OK refuses an empty name or one another profile carries
// and then keeps the editor open, however the warning was closed.
#include "FormConnect/OvFormApnSetting.h"

class QLabel;

class OvFormApnSetting_R19K : public OvFormApnSetting {
    Q_OBJECT
public:
    explicit OvFormApnSetting_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    void setCurrentTitle(QString wordingId) override;
    QString currentTitle() const { return m_TitleId; }
    // Copies the form into a profile; DNS and PDP address are always automatic.
    virtual void setFormEditToApn(OvApnRecord &apn);
    void setUserNameAndPasswordStatus(bool enabled) { SetUsrPwdState(enabled); }

public slots:
    void slotOkButtonClicked() override;
    void slotCancelButtonClicked() override;

protected:
    void mouseMoveEvent(QMouseEvent *) override {}
    void showEvent(QShowEvent *event) override;
    void generateFormByUiFile() override { OvFormApnSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override { OvFormApnSetting::bindCtrlSlot(); }
    void bindServiceSignal() override { OvFormApnSetting::bindServiceSignal(); }
    void initFormCtrl() override;

private:
    void selectSettingPage() const;

    QLabel *m_pLabelConfigItem = nullptr;
    QString m_TitleId;
};
