// The R19K phonebook page (see the header).
#include "OvFormPhonebookModule_R19K.h"

OvFormPhonebookModule_R19K::OvFormPhonebookModule_R19K(QWidget *parent)
    : OvFormPhonebookModule(parent)
{
}

void OvFormPhonebookModule_R19K::initFormCtrl()
{
    OvFormPhonebookModule::initFormCtrl();
    // Like the base page's other sub-pages, built when first shown.
    addStackedWidgetPlaceholder(OvForms::PhonebookGroup);
}
