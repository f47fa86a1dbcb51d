#pragma once
// The character set the modem's texts come in. The SDK asks every modem for
// plain text (IRA) at start; a modem that refuses and answers in the GSM
// alphabet (its "GSM" character set) sends operator names as GSM codes, one
// per byte: "@" there is the code of "¡", "$" of "¤". Such names are
// converted to UTF-8 where they leave the SDK.
#include <string>
#include <string_view>

namespace pem::services {

// Notes the character set the modem kept: its name as AT+CSCS? gives it
// ("" when unknown: plain text is assumed).
void noteModemCharset(std::string_view name);
// A text from the modem as UTF-8: converted from the GSM alphabet when the
// modem speaks it, else as it came.
std::string modemTextToUtf8(std::string_view text);

} // namespace pem::services
