/*
 * Builds the modem's initial state from a profile. Simple values are read here, while the larger
 * areas are built by their own fromProfile functions. The order matters in two places: the default
 * SIM file needs the network and vendor states, and the SIM start-up needs the security state.
 */
#include "modemsim/State.h"

namespace modemsim {

ModemState ModemState::fromProfile(const Profile& profile)
{
    ModemState state;
    state.family = profile.family();
    state.identity.manufacturer = profile.get("identity.manufacturer");
    state.identity.model = profile.get("identity.model");
    state.identity.revision = profile.get("identity.revision");
    state.identity.hardware = profile.get("identity.hardware");
    state.identity.imei = profile.get("identity.imei");
    // In the profile file the ATI lines are one value, separated by "\n" (backslash, n).
    const std::string ati = profile.get("identity.ati");
    // The value A\nB, four characters long, gives "A" from positions 0 to 1, then start becomes 3
    // and gives "B"; start then passes the size and the loop ends. A trailing separator adds one
    // empty line, and an empty value adds none.
    for (size_t start = 0; !ati.empty() && start <= ati.size();) {
        size_t end = ati.find("\\n", start);
        if (end == std::string::npos)
            end = ati.size();
        state.identity.ati.push_back(ati.substr(start, end - start));
        start = end + 2;
    }
    // Values other than "pcm" select mu-law, misspelt ones included.
    state.voice.coding = profile.get("voice.coding", "mulaw") == "pcm" ? VoiceStream::Coding::Pcm
                                                                      : VoiceStream::Coding::MuLaw;
    state.voice.frameMs = static_cast<int>(profile.getInt("voice.frame_ms", 20));
    // Only the exact word "off" switches this off; the same holds for phonebook.extended below.
    state.voice.streaming = profile.get("voice.stream", "on") != "off";
    state.security = SecurityState::fromProfile(profile);
    state.vendor = VendorState::fromProfile(profile);
    state.network = NetworkState::fromProfile(profile);
    // EF AD (6FAD): its fourth byte tells the MNC length of the IMSI, here the
    // home network's unless the profile gives the file.
    constexpr int kAdministrativeData = 28589;
    // Must follow the vendor and network assignments. A home MNC of three digits gives "00000003",
    // other lengths give "00000002".
    if (state.network.simFiles.count(kAdministrativeData) == 0)
        state.network.simFiles[kAdministrativeData] = state.vendor.network.home.mnc.size() == 3 ? "00000003" : "00000002";
    state.dialup = DialupState::fromProfile(profile);
    state.phonebook = PhonebookState::fromProfile(profile);
    state.calls = CallState::fromProfile(profile);
    state.vendorMessaging.extendedSupported = profile.get("phonebook.extended", "on") != "off";
    state.sms = SmsState::fromProfile(profile);
    state.ussd = UssdState::fromProfile(profile);
    // Takes the SIM state and functionality level from state.security, so that must be filled
    // first.
    state.simStartup = SimStartup::fromProfile(profile, state.security.sim, state.security.settings.functionality);
    return state;
}

} // namespace modemsim
