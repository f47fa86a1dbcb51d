// The R19K portrait chooser (see the header).
#include "OvFormPbPhoto_R19K.h"

#include <QLabel>

// Adds a title label to the base portrait chooser, looked up after the base has bound its own
// controls and given its wording again at each translation.
OvFormPbPhoto_R19K::OvFormPbPhoto_R19K(QWidget *parent)
    : OvFormPbPhoto(parent)
{
}

void OvFormPbPhoto_R19K::bindFormCtrlToWidget()
{
    OvFormPbPhoto::bindFormCtrlToWidget();
    m_pLabelPhotoSetting = child<QLabel>("labelPhotoSetting");
}

void OvFormPbPhoto_R19K::translateFormCtrl()
{
    OvFormPbPhoto::translateFormCtrl();
    SetLabelText(m_pLabelPhotoSetting, GetWording(QStringLiteral("FormPhonebook_PhotoSetting_Str")));
}
