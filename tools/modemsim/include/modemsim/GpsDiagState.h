#pragma once
// The GPS receiver and the modem's own file system as the diag port sees it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace modemsim {

struct GpsState {
    int enabled = 0;        // +ZGSTATE
    bool initialised = false;
    int sessionMode = 0;    // +ZGRUN: 0 no session
    int locationMode = 1;   // +ZGMODE
    int accuracy = 50;      // +ZGQOS
    int desiredLevel = 1;
    int fixNumbers = 1;     // +ZGFIXRATE
    int fixInterval = 1;
    std::string server = "supl.example.net:7275"; // +ZGURL
    std::string lastTimeInjection;                 // +ZGTIMEINJ arguments
    bool xtra = false;
    int autoDownload = 0;   // +zgautodown
    int autoInterval = 24;
    // The fixes a started session reports, each a "+ZGPSR: " line's values.
    std::vector<std::string> fixes = {"11358000,48137000,0,0,520,12,20"};
    // The validity the XTRA query reports: week, offset, duration.
    std::string xtraValidity = "2245,3600,168";
};

// Files written over the diag port, by path; open descriptors.
struct DiagFiles {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<int, std::string> open; // descriptor -> path
    std::vector<std::string> removedDirectories;
    int nextDescriptor = 3;
    bool corruptNextReply = false; // the next reply frame goes out with a wrong check sequence
    bool silent = false;           // requests get no reply
    int writeShortBy = 0;          // writes report this many bytes fewer than asked
};

} // namespace modemsim
