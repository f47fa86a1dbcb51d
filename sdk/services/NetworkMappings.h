#pragma once
// Pure mappings of the network service: roaming, registration state, the
// domains of a +ZPAS service domain bit set, and the "%d" reading of MCC and
// MNC texts. (The radio technology of a network type is at/vendor/RadioTechnology.h.)
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::services::network {

// KvRoamingState of a +ZDON roaming text: "ROAM_OFF" home, "ROAM_ON" roaming,
// anything else (a failed read included) not determined.
s32 roamingOfZdon(std::string_view roamStatus);
// KvRoamingState of an Icera +CREG read: failed 2, status 5 roaming, else home.
s32 roamingOfCreg(bool readOk, s32 stat);

// KvRegistrationState: searching while a scan runs; else by the radio
// technology: no or limited service 0, an unknown network type 4, else 1.
s32 registrationState(bool searching, s32 radioInterface);

// The KvDomainState pair of a +ZPAS service domain bit set (1 CS, 2 PS):
// 0 gives both not determined; otherwise each domain is available (1) when
// its bit is set, else not available (2).
struct Domains {
    s32 cs;
    s32 ps;
};
Domains domainsOfBits(s32 bits);

// A text read as sscanf "%d" does (leading blanks and a sign allowed); 0
// when it does not start with a number.
s32 decimalOrZero(std::string_view text);

} // namespace pem::services::network
