#pragma once
// The R19K default portraits (form 12): the man and woman sets are chosen by two push
// buttons, the chosen one highlighted, in place of the base page's radio buttons.
#include "FormPhoneBook/OvFormPbPhotoDefault.h"

class OvFormPbPhotoDefault_R19K : public OvFormPbPhotoDefault {
    Q_OBJECT
public:
    explicit OvFormPbPhotoDefault_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;

public slots:
    void slotManPushButtonClicked();
    void slotWomanPushButtonClicked();

public:
    QPushButton *manButton() const { return m_pButtonMan; }
    QPushButton *womanButton() const { return m_pButtonWoman; }

private:
    void highlight(bool man);

    QPushButton *m_pButtonMan = nullptr;
    QPushButton *m_pButtonWoman = nullptr;
};
