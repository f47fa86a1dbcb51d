#pragma once
// Store and language codes shared by the SDK adapter, the local database and the
// services: where a message or contact is kept, and the SDK's national language
// of a message, which the program carries without reading it.
#include <QtGlobal>

enum LOCATION_TYPE : qint32 {
    LOCATION_SIM = 0,
    LOCATION_PC = 1,
    LOCATION_THIRD = 2,
    // None of the stores: the state of a cleared SMS row.
    LOCATION_NONE = 3,
};

enum SmsNationalLanguage : qint32 {
    SmsNationalLanguage_Default = 0,
};
