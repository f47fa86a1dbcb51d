#pragma once
// What forms and other services may ask of the phonebook service.
#include "OvServiceBase.h"

#include <QString>

class OvServicePhonebookInterface : public OvServiceBase {
    Q_OBJECT
public:
};
