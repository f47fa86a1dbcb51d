#pragma once
// Stand-in for the phonebook service until it is built: it answers the look-ups by
// number from the PhoneBook table and nothing else.
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvServicePlaceholder.h"

class OvServicePhoneBook : public OvServicePlaceholder<OvServicePhonebookInterface, OvServicePhoneBookBeanForUiRead> {
    Q_OBJECT
public:
    // The contact table is there from the start, as the service keeps it.
    bool Init() override;
    QString searchNameByNumber(const QString &number) override;
    QString searchPortaitPathByNumber(const QString &number) override;
    QString searchSoundPathByNumber(const QString &number) override;
};
