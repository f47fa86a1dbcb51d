// The R19K SIM toolkit page (see the header).
#include "OvFormStk_R19K.h"

OvFormStk_R19K::OvFormStk_R19K(QWidget *parent)
    : OvFormStk(parent)
{
}

// Each override from here to initFormCtrl only calls the base version. The class name in front of
// the call is needed: an unqualified call would dispatch back to this override and recurse without
// end.
void OvFormStk_R19K::translateFormCtrl() { OvFormStk::translateFormCtrl(); }
void OvFormStk_R19K::generateFormByUiFile() { OvFormStk::generateFormByUiFile(); }
void OvFormStk_R19K::bindFormCtrlToWidget() { OvFormStk::bindFormCtrlToWidget(); }
void OvFormStk_R19K::bindCtrlSlot() { OvFormStk::bindCtrlSlot(); }
void OvFormStk_R19K::bindServiceSignal() { OvFormStk::bindServiceSignal(); }
void OvFormStk_R19K::initFormCtrl() { OvFormStk::initFormCtrl(); }
