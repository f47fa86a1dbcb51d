#pragma once
// What forms may ask of the SIM toolkit service: menus, choices, going back, and the
// answers to the card's texts, input and key requests. Each request goes to the
// device's worker; what the card does next arrives through the read-bean's signals.
#include "OvServiceBase.h"

#include <QString>

class OvServiceStkInterface : public OvServiceBase {
    Q_OBJECT
public:
    virtual bool selectMenuItem(int itemId) = 0;
    virtual bool createMenu() = 0;
    virtual bool backToLastMenu() = 0;
    virtual bool inputText(const QString &text) = 0;
    // Ends a pending input or key request with the back command.
    virtual bool cancelInput() = 0;
    virtual bool confirmDisplayText() = 0;
    // Answers a pending key request with one key.
    virtual bool inputKey(const QString &key) = 0;
};
