#pragma once
// A composing host of our own for the MMS tests: the text conversions over
// iconv, exported from the test program so the library finds them by name.
#include "pem/PemMms.h"

namespace mmstest {

// Makes the host's names unavailable (false) or available again (true).
void setHostPresent(bool present);

// The composing host's message answers and call counts.
struct ComposerState {
    int initResult = 0;    // what CPSInitNewMMStruct answers
    int checkResult = 1;   // what CPSCheckNewMMStruct answers
    int clearedSlides = 0; // CPSClearSlideStruct calls
    int clearedAttachments = 0;
};
ComposerState& composer();

} // namespace mmstest
