#pragma once
// Store and language codes shared by the SDK adapter, the local database and the
// services: where a message or contact is kept, and the SDK's national language
// of a message, which the program carries without reading it. Free of Qt, so the
// adapter's records and the database rows use the same definition.
#include <cstdint>

enum LOCATION_TYPE : std::int32_t {
    LOCATION_SIM = 0,
    LOCATION_PC = 1,
    LOCATION_THIRD = 2,
    // None of the stores: the state of a cleared SMS row.
    LOCATION_NONE = 3,
};

// The SDK's national language table of a message; 0 is the default alphabet.
using SmsNationalLanguage = std::uint32_t;
inline constexpr SmsNationalLanguage SmsNationalLanguage_Default = 0;
