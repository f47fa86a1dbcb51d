#pragma once
// The stored connection profiles of the data service and their conversion
// into the connection profile of the connection objects.
#include "dataconn/ConnectObj.h"

namespace pem::dataconn {

struct WdsProfile {
    u32 profileType = 0;    // 1 to 4, also the object kind
    u32 pdpType = 0;        // 1 PPP, 2 IPV6, 3 IPV4V6, other IP
    u32 ipAddress = 0;      // first number in the most significant byte
    u32 primaryDns = 0;     // 0: the network assigns the DNS servers
    u32 secondaryDns = 0;
    u32 authentication = 0; // bit 0 PAP, bit 1 CHAP
    char name[128] = "default";
    char apn[128] = {};
    char dialNumber[128] = {}; // empty: "*99#"
    char user[128] = {};
    char password[128] = {};
};

// The fields of a profile as the API hands them; null pointers leave the
// field at its reset value.
struct WdsProfileArgs {
    u32 profileType;
    const u32* pdpType;
    const u32* ipAddress;
    const u32* primaryDns;
    const u32* secondaryDns;
    const u32* authentication;
    const char* name;
    const char* apn;
    const char* dialNumber;
    const char* user;
    const char* password;
};

// A reset profile with the given fields (strings cut to 127 bytes).
WdsProfile makeWdsProfile(const WdsProfileArgs& args);

// Texts are UTF-8; the dial number defaults to L"*99#"; autoDns when no
// primary DNS is set; authentication 0 none, 1 PAP, 2 CHAP, 3 both.
ConnectProfile toConnectProfile(const WdsProfile& profile);

} // namespace pem::dataconn
