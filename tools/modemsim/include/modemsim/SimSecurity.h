#pragma once
// The SIM card's security state (PIN, PUK, PIN2, facility locks, the network
// personalisation lock, the PIN kept for automatic verification) and the
// device settings that go with it (functionality level, error report mode,
// character set, PDP contexts, own numbers).
//
// Profile keys (all optional):
//   [sim]       card = present | absent | busy | failure
//               pin = 1234, puk = 12345678, pin2 = 5678, puk2 = 87654321
//               pin_lock = on | off (off), pin_retries = 3, puk_retries = 10,
//               pin2_retries = 3, puk2_retries = 10
//               net_lock = on | off (off), net_code = 12345678, net_retries = 5
//               own_number = +8613800000001, own_number_alpha = Voice
//   [settings]  cfun = 1, cmee = 2, cscs = IRA
//   [pdp]       <cid> = <type>,<apn>     e.g. 1 = IP,cmnet
#include "modemsim/Profile.h"

#include <map>
#include <string>
#include <vector>

namespace modemsim {

struct SimSecurity {
    enum class Card { Present, Absent, Busy, Failure };
    static constexpr int kPinAttempts = 3;
    static constexpr int kPukAttempts = 10;
    static constexpr int kNetAttempts = 5;

    Card card = Card::Present;
    std::string pin = "1234";
    std::string puk = "12345678";
    std::string pin2 = "5678";
    std::string puk2 = "87654321";
    int pinRetries = kPinAttempts;
    int pukRetries = kPukAttempts;
    int pin2Retries = kPinAttempts;
    int puk2Retries = kPukAttempts;
    bool pinLock = false;     // facility "SC": the PIN is asked for at power-up
    bool pinVerified = false; // the PIN was entered since power-up
    bool pin2Requested = false; // an operation asked for PIN2 ("+CPIN: SIM PIN2")

    // Network personalisation ("PH-NET PIN", facility "PN").
    bool netLock = false;
    std::string netCode = "12345678";
    int netRetries = kNetAttempts;

    // Other facilities (call barring, fixed dialling...): lock state and password.
    struct Facility {
        bool locked = false;
        std::string password = "0000";
    };
    std::map<std::string, Facility> facilities;

    // Automatic PIN verification: the PIN kept in the modem and whether the
    // modem enters it by itself after a restart.
    bool autoVerify = false;
    std::string storedPin;

    // What AT+CPIN? reports: "READY", "SIM PIN", "SIM PUK", "SIM PIN2",
    // "SIM PUK2", "PH-NET PIN"; empty when the card answers with an error.
    std::string pinState() const;
    // The card is present, needs no code and is not busy.
    bool ready() const;
    // Power-up of the card (radio reset): the PIN must be entered again,
    // unless automatic verification holds the right one.
    void restart();
};

struct PdpContext {
    std::string type; // IP, IPV6, IPV4V6, PPP
    std::string apn;
    std::string address;
    int dataCompression = 0;
    int headerCompression = 0;
};

struct OwnNumber {
    std::string alpha;
    std::string number;
};

struct DeviceSettings {
    int functionality = 1;   // +CFUN: 0 minimum, 1 full, 4 radio off
    int errorMode = 2;       // +CMEE: 0 plain ERROR, 1 numeric, 2 verbose
    std::string charset = "IRA";
    std::map<int, PdpContext> contexts; // by context id
    std::vector<OwnNumber> ownNumbers;
};

struct SecurityState {
    SimSecurity sim;
    DeviceSettings settings;

    static SecurityState fromProfile(const Profile& profile);
};

} // namespace modemsim
