#pragma once
// Masks the secrets in modem traffic before it reaches the log: the codes of
// PIN entry and change, facility lock passwords and the stored PIN code, in
// commands and in the answer that reads the stored code back. Pure text work,
// bounded by the input's length.
#include <string>
#include <string_view>

namespace pem::log {

// The chunk with every secret parameter replaced by "***"; everything else,
// line ends included, unchanged.
std::string maskModemSecrets(std::string_view chunk);

} // namespace pem::log
