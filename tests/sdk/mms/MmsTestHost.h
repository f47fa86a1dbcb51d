#pragma once
// A composing host of our own for the MMS tests: the text conversions over
// iconv, exported from the test program so the library finds them by name.
namespace mmstest {

// Makes the host's names unavailable (false) or available again (true).
void setHostPresent(bool present);

} // namespace mmstest
