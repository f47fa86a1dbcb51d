// The R19K phonebook page (see the header).
#include "OvFormPhonebookModule_R19K.h"

OvFormPhonebookModule_R19K::OvFormPhonebookModule_R19K(QWidget *parent)
    : OvFormPhonebookModule(parent)
{
}

void OvFormPhonebookModule_R19K::initFormCtrl()
{
    OvFormPhonebookModule::initFormCtrl();
    addStackedWidgetSubForm(OvForms::PhonebookGroup);
}
