#pragma once
// Looks up a client's entry in a pppd secrets file.
#include <string>
#include <string_view>

namespace standin {

// True when an entry's first word (the client) is `client` or "*" and it
// has a secret.
bool hasSecretFor(std::string_view secretsText, const std::string& client);

} // namespace standin
