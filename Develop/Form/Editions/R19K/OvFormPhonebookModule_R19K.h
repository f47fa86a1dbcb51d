#pragma once
// The R19K phonebook page (form 14): the base page's stack of phonebook pages with the
// group page (form 15) stacked too.
#include "FormPhoneBook/OvFormPhonebookModule.h"

class OvFormPhonebookModule_R19K : public OvFormPhonebookModule {
    Q_OBJECT
public:
    explicit OvFormPhonebookModule_R19K(QWidget *parent = nullptr);

protected:
    void initFormCtrl() override;
};
