#pragma once
// The modem's shared state. Every handler works on this one record (under the
// simulator's state lock); command families add their members here and fill
// them from the profile in State.cpp.
#include "modemsim/DialupState.h"
#include "modemsim/GpsDiagState.h"
#include "modemsim/NetworkState.h"
#include "modemsim/Profile.h"
#include "modemsim/SimSecurity.h"
#include "modemsim/SimStartup.h"
#include "modemsim/SmsState.h"
#include "modemsim/ToolkitState.h"
#include "modemsim/VendorMessagingState.h"
#include "modemsim/VendorState.h"

#include <map>
#include <string>
#include <vector>

namespace modemsim {

struct Identity {
    std::string manufacturer;
    std::string model;
    std::string revision;
    std::string hardware;
    std::string imei;
    std::vector<std::string> ati; // the ATI answer lines; empty: composed from the above
};

// The far end's audio that the voice port streams: 8000 Hz mono, 20 ms
// frames of 160 samples, as mu-law bytes or 16-bit little-endian PCM.
struct VoiceStream {
    enum class Coding { MuLaw, Pcm };
    Coding coding = Coding::MuLaw;
    int frameMs = 20;      // pause between two frames
    bool streaming = true; // whether frames go out at all
};

// Settings that belong to one port's command interpreter.
struct PortSettings {
    bool echo = true; // ATE1 / ATE0
};

struct ModemState {
    std::string family; // standard, lte, icera, cdma
    Identity identity;
    std::map<PortId, PortSettings> ports;
    VoiceStream voice;
    SecurityState security; // SIM codes and locks, device settings (SimSecurity.h)
    VendorState vendor;     // vendor network, device and SIM-setting commands (VendorState.h)
    NetworkState network;   // IMSI, SIM files, registration, operators, packet data (NetworkState.h)
    DialupState dialup;     // dial-up data calls on the modem port (DialupState.h)
    SimStartup simStartup;  // the card busy after power-on (SimStartup.h)
    GpsState gps;           // the GPS receiver (GpsDiagState.h)
    DiagFiles diagFiles;    // files written over the diag port (GpsDiagState.h)
    SmsState sms;           // message stores, centre and indications (SmsState.h)
    ToolkitState toolkit;   // the SIM toolkit menus and session (ToolkitState.h)
    VendorMessagingState vendorMessaging; // CDMA messages, vendor phonebooks (VendorMessagingState.h)

    PortSettings& port(PortId id) { return ports[id]; }

    static ModemState fromProfile(const Profile& profile);
};

} // namespace modemsim
