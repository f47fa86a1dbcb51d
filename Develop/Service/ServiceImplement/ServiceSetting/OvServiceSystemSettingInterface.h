#pragma once
// What forms and other services may ask of the system settings service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceSystemSettingInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Records whether auto-connect has been offered for the current modem.
    virtual bool setHasTriedAutoConnect(bool tried) = 0;
    // Stores the language (name + ".xml"), reloads the wording table and announces the
    // change on the read-bean; an empty name changes nothing and gives false.
    virtual bool setDefaultLanguage(const QString &name) = 0;
    // Rebuilds the read-bean's language list from the configuration.
    virtual void initLanguageSettings() = 0;
    // Puts every setting back to the factory defaults; "not available" (false) until built.
    virtual bool resetFactoryDefaultSettings() { return false; }
};
