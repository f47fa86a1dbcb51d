/*
 * Derives what the SIM is waiting for from its lock flags and retry counters, and builds the
 * starting security state and device settings from a profile. Nothing stores the PIN state:
 * pinState() works it out afresh on each call, so a handler changes it by changing a flag or
 * counter. ready() builds on that answer, and restart() resets the flags that last for one
 * session.
 */
#include "modemsim/SimSecurity.h"

#include <cstdlib>

namespace modemsim {

// The order of the tests is the priority: with the PIN blocked and the network lock on, the answer
// is "SIM PUK". Empty means that no usable card is there.
std::string SimSecurity::pinState() const
{
    if (card != Card::Present || pukRetries == 0)
        return {};
    if (pinRetries == 0)
        return "SIM PUK";
    if (pinLock && !pinVerified)
        return "SIM PIN";
    if (netLock)
        return "PH-NET PIN";
    // With PUK2 used up as well, this is passed over and the card can still be "READY".
    if (pin2Retries == 0 && puk2Retries > 0)
        return "SIM PUK2";
    if (pin2Requested)
        return "SIM PIN2";
    return "READY";
}

// A pending PIN2 or PUK2 does not hold up ordinary use, so both count as ready.
bool SimSecurity::ready() const
{
    const std::string state = pinState();
    return state == "READY" || state == "SIM PIN2" || state == "SIM PUK2";
}

void SimSecurity::restart()
{
    // A PIN changed since it was stored no longer matches, so it has to be entered again. Retry
    // counters and the network lock survive a restart.
    pinVerified = autoVerify && !storedPin.empty() && storedPin == pin;
    pin2Requested = false;
}

namespace {

// Unknown text counts as a present card.
SimSecurity::Card cardFromText(const std::string& text)
{
    if (text == "absent")
        return SimSecurity::Card::Absent;
    if (text == "busy")
        return SimSecurity::Card::Busy;
    if (text == "failure")
        return SimSecurity::Card::Failure;
    return SimSecurity::Card::Present;
}

bool isOn(const std::string& text) { return text == "on" || text == "1" || text == "yes"; }

} // namespace

SecurityState SecurityState::fromProfile(const Profile& profile)
{
    SecurityState state;
    SimSecurity& sim = state.sim;
    sim.card = cardFromText(profile.get("sim.card", "present"));
    // Passing the current value as the fallback keeps the struct's own default when the key is
    // missing.
    sim.pin = profile.get("sim.pin", sim.pin);
    sim.puk = profile.get("sim.puk", sim.puk);
    sim.pin2 = profile.get("sim.pin2", sim.pin2);
    sim.puk2 = profile.get("sim.puk2", sim.puk2);
    sim.pinLock = isOn(profile.get("sim.pin_lock", "off"));
    sim.pinRetries = static_cast<int>(profile.getInt("sim.pin_retries", sim.pinRetries));
    sim.pukRetries = static_cast<int>(profile.getInt("sim.puk_retries", sim.pukRetries));
    sim.pin2Retries = static_cast<int>(profile.getInt("sim.pin2_retries", sim.pin2Retries));
    sim.puk2Retries = static_cast<int>(profile.getInt("sim.puk2_retries", sim.puk2Retries));
    sim.netLock = isOn(profile.get("sim.net_lock", "off"));
    sim.netCode = profile.get("sim.net_code", sim.netCode);
    sim.netRetries = static_cast<int>(profile.getInt("sim.net_retries", sim.netRetries));
    for (const char* fac : {"AO", "OI", "OX", "AI", "IR", "AB", "AG", "AC"})
        sim.facilities[fac] = SimSecurity::Facility{};

    DeviceSettings& settings = state.settings;
    settings.functionality = static_cast<int>(profile.getInt("settings.cfun", 1));
    settings.errorMode = static_cast<int>(profile.getInt("settings.cmee", 2));
    settings.charset = profile.get("settings.cscs", "IRA");
    // Without the key no entry is added, rather than an empty one.
    if (profile.has("sim.own_number"))
        settings.ownNumbers.push_back({profile.get("sim.own_number_alpha"), profile.get("sim.own_number")});
    for (const auto& [key, value] : profile.values()) {
        if (key.rfind("pdp.", 0) != 0)
            continue;
        // Skips the four characters of "pdp."; a key without a number gives 0 and is dropped
        // below.
        const int cid = std::atoi(key.c_str() + 4);
        const size_t comma = value.find(',');
        if (cid <= 0 || comma == std::string::npos)
            continue;
        // Split at the first comma: "IP,internet" gives "IP" and "internet".
        settings.contexts[cid] = PdpContext{value.substr(0, comma), value.substr(comma + 1), {}, 0, 0};
    }
    return state;
}

} // namespace modemsim
