#pragma once
// The R19K portrait chooser (form 11): the base chooser with a title.
#include "FormPhoneBook/OvFormPbPhoto.h"

class QLabel;

class OvFormPbPhoto_R19K : public OvFormPbPhoto {
    Q_OBJECT
public:
    explicit OvFormPbPhoto_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;

protected:
    void bindFormCtrlToWidget() override;

private:
    QLabel *m_pLabelPhotoSetting = nullptr;
};
