#pragma once
// Stand-in for the phonebook service until it is built.
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvServicePlaceholder.h"

class OvServicePhoneBook : public OvServicePlaceholder<OvServicePhonebookInterface, OvServicePhoneBookBeanForUiRead> {
    Q_OBJECT
};
