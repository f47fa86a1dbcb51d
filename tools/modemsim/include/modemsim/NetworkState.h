#pragma once
// The subscriber, network and packet-data side of the simulated modem: IMSI
// and SIM files, circuit and packet registration with LAC and cell id,
// signal, the operator list and selection, attach and PDP contexts, and the
// USB-ethernet (ECM) data calls with their DNS servers.
#include "modemsim/Profile.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace modemsim {

// One network as the scan (AT+COPS=?) lists it.
struct NetworkOperator {
    int status = 1; // 0 unknown, 1 available, 2 current, 3 forbidden
    std::string longName;
    std::string shortName;
    std::string numeric; // MCC and MNC, "46000"
    int act = 2;         // 0 GSM, 2 UTRAN, 7 E-UTRAN
};

// +CREG / +CGREG.
struct Registration {
    int mode = 0; // n: 0 no notices, 1 status, 2 status with location
    int stat = 1; // 0 not registered, 1 home, 2 searching, 3 denied, 5 roaming
    std::string lac = "2A3B";
    std::string ci = "01C2D3E4";
    int act = 2;

    bool registered() const { return stat == 1 || stat == 5; }
};

// One USB-ethernet data call (AT+ZMCON for IPv4, AT+ZMCONV6 for IPv6).
struct EcmCall {
    int status = 0;           // as +CON_STATUS reports it: 2 connected, 0 not
    int failCause = 0;        // nonzero: the next start fails with "+ZMCON: <cause>,..."
    std::vector<std::string> addresses; // DNS servers (and, for IPv6, the gateway)
};

struct NetworkState {
    // Subscriber.
    std::string imsi = "460001234567890";
    // SIM elementary files by decimal id, hexadecimal contents in SIM order.
    std::map<int, std::string> simFiles;
    int rsdlCount = 0; // AT+ZRSDL executions

    Registration circuit; // +CREG
    Registration packet;  // +CGREG
    int rssi = 20;
    int ber = 99;

    // Operators and the selection (+COPS).
    std::vector<NetworkOperator> operators;
    int selectionMode = 0; // 0 automatic, 1 manual, 2 deregistered
    int nameFormat = 0;    // 0 long, 1 short, 2 numeric
    std::string current;   // numeric code of the serving network; empty: none
    // How long a network scan takes before its answer.
    std::chrono::milliseconds scanDelay{3000};

    // Packet domain.
    bool attached = true;
    std::map<int, bool> contexts; // cid -> active

    EcmCall ipv4;
    EcmCall ipv6;

    // The serving operator, or nullptr.
    const NetworkOperator* serving() const;

    static NetworkState fromProfile(const Profile& profile);
};

} // namespace modemsim
