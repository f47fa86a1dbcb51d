#pragma once
// CDMA text messages (^HCMGS, ^HCMGW, ^HCMGR, ^HCMGL with ^HSMSSS settings)
// and the CDMA phonebook (^CPBR, ^CPBW) of the simulated modem. The vendor's
// extended phonebook (+ZCPBR, +ZCPBW) is the SIM's own book (PhonebookState).
#include <map>
#include <string>
#include <vector>

namespace modemsim {

struct CdmaMessage {
    std::string number;
    std::vector<std::string> fields; // tooa, stat, ptr, type, format, lang
    std::vector<std::string> date;   // year, month, day, hour, minute, second
    int stat = 0;
    int format = 1;                  // 1 single-byte, 6 UCS-2
    std::string body;                // as received (UCS-2 bytes when format 6)
};

struct PhonebookEntry {
    std::vector<std::string> fields; // number, type, name, then further texts
};

struct VendorMessagingState {
    std::vector<int> hsmsss{0, 0, 1, 0};
    int capacity = 50;
    std::map<int, CdmaMessage> cdmaMessages;
    int nextReference = 0;
    int sendFailure = 0;   // nonzero: ^HCMGSF: <n> follows every send
    std::vector<std::string> sentBodies;
    std::map<int, PhonebookEntry> cdmaBook;     // ^CPBR / ^CPBW
    bool extendedSupported = true;              // false: +ZCPBR=? answers "not support"
};

} // namespace modemsim
