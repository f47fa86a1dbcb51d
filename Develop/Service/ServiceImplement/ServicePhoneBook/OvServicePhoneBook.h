#pragma once
// Stand-in for the phonebook service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"

class OvServicePhoneBook : public OvServicePhonebookInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServicePhoneBookBeanForUiRead m_Bean;
};
