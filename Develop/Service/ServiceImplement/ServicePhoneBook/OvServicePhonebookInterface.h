#pragma once
// What forms and other services may ask of the phonebook service.
#include "OvServiceBase.h"

#include <QString>

class OvServicePhonebookInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- look-ups by number (GUI thread, no lock): a number matches a contact on its
    // last PhoneNumMatchBit characters, PC contacts first, then the SIM's.
    // The name of the contact with that number, or the number itself.
    virtual QString searchNameByNumber(const QString &number) = 0;
    // The contact's portrait; the default picture of its store when it has none.
    virtual QString searchPortaitPathByNumber(const QString &number) = 0;
    // The ring sound of the PC contact with that number; "" when none.
    virtual QString searchSoundPathByNumber(const QString &number) = 0;
};
