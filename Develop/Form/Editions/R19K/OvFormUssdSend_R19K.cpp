// The R19K USSD send page (see the header).
#include "OvFormUssdSend_R19K.h"

OvFormUssdSend_R19K::OvFormUssdSend_R19K(QWidget *parent)
    : OvFormUssdSend(parent)
{
}

// The six form steps go straight to the base page. Each call names the base class, which switches
// off virtual dispatch; without that the override would call itself for ever.
void OvFormUssdSend_R19K::translateFormCtrl() { OvFormUssdSend::translateFormCtrl(); }
void OvFormUssdSend_R19K::generateFormByUiFile() { OvFormUssdSend::generateFormByUiFile(); }
void OvFormUssdSend_R19K::bindFormCtrlToWidget() { OvFormUssdSend::bindFormCtrlToWidget(); }
void OvFormUssdSend_R19K::bindCtrlSlot() { OvFormUssdSend::bindCtrlSlot(); }
void OvFormUssdSend_R19K::bindServiceSignal() { OvFormUssdSend::bindServiceSignal(); }
void OvFormUssdSend_R19K::initFormCtrl() { OvFormUssdSend::initFormCtrl(); }
