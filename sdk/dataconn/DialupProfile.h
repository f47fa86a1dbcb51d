#pragma once
// Turns the connection profile into the settings of pppd's files, refusing
// every value that could add a pppd option, a secrets entry or a chat step.
#include <optional>
#include <string>

#include "dataconn/ConnectObj.h"
#include "dataconn/PppConfigText.h"

namespace pem::dataconn {

// nullopt when a text is not terminated inside its array or fails its check
// (PppConfigCheck.h), or the authentication is not 0 to 3. An empty dial
// number takes `previousDialNumber`; `modemPort` is the port monitor's name.
std::optional<ppp::DialSettings> dialSettingsFromProfile(const ConnectProfile& profile,
                                                         const std::string& modemPort,
                                                         const std::string& previousDialNumber);

} // namespace pem::dataconn
