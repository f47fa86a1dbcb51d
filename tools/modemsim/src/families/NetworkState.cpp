// The network state's start values: built-in defaults, then the profile.
//
//   [subscriber]  imsi = 460001234567890
//   [simfile]     12258 = 98680021436587092143     (decimal file id = hex contents)
//   [network]     stat = 1, lac = 2A3B, ci = 01C2D3E4, act = 2, rssi = 20, ber = 99,
//                 operators = 2,PEM Telecom,PEMTEL,46000,2;1,Other Net,OTHER,46001,2
//                 current = 46000, scan_ms = 3000, attached = 1
//   [ecm]         dns4 = 10.11.12.13,10.11.12.14
//                 dns6 = 2001:db8::53,2001:db8::54,fe80::1
#include "modemsim/NetworkState.h"

#include <cstdlib>
#include <sstream>

namespace modemsim {

namespace {

// An empty text gives no parts at all, and a separator at the very end adds no empty part. An
// empty field in the middle is kept, so "a,,b" gives three parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<NetworkOperator> parseOperators(const std::string& text)
{
    std::vector<NetworkOperator> operators;
    for (const auto& entry : split(text, ';')) {
        const auto f = split(entry, ',');
        // An entry needs status, long name, short name and numeric code; a shorter one is left out
        // without an error. The access technology may be missing and is then 2.
        if (f.size() < 4)
            continue;
        NetworkOperator op;
        op.status = std::atoi(f[0].c_str());
        op.longName = f[1];
        op.shortName = f[2];
        op.numeric = f[3];
        op.act = f.size() > 4 ? std::atoi(f[4].c_str()) : 2;
        operators.push_back(op);
    }
    return operators;
}

// The statuses are 2 current, 1 available and 3 barred. The third entry is passed over by the
// automatic choice and refused by a manual one.
const char* const kDefaultOperators = "2,PEM Telecom,PEMTEL,46000,2;1,Other Net,OTHER,46001,2;"
                                      "3,Barred Net,BARRED,46002,0";

} // namespace

const NetworkOperator* NetworkState::serving() const
{
    // Both conditions count: the current code may still be set while the registration was changed
    // to something else, and then no operator serves.
    if (current.empty() || !circuit.registered())
        return nullptr;
    for (const auto& op : operators) {
        if (op.numeric == current)
            return &op;
    }
    return nullptr;
}

NetworkState NetworkState::fromProfile(const Profile& profile)
{
    // Starts from the members' own defaults; most reads below pass the present value as the
    // fallback, so a key missing from the profile changes nothing.
    NetworkState s;
    s.imsi = profile.get("subscriber.imsi", s.imsi);
    // EF ICCID (89860012345678901234, digits swapped in pairs) and EF SPN.
    s.simFiles[12258] = "98680021436587092143";
    s.simFiles[28486] = "0050454D2054656C65636F6DFFFFFFFFFF";
    // Runs after the built-in files are set, so the profile can replace them or add others. The 8
    // skips "simfile.", and "simfile.12258" becomes file id 12258.
    for (const auto& [key, value] : profile.values()) {
        if (key.rfind("simfile.", 0) == 0)
            s.simFiles[std::atoi(key.c_str() + 8)] = value;
    }

    s.circuit.stat = static_cast<int>(profile.getInt("network.stat", s.circuit.stat));
    s.circuit.lac = profile.get("network.lac", s.circuit.lac);
    s.circuit.ci = profile.get("network.ci", s.circuit.ci);
    s.circuit.act = static_cast<int>(profile.getInt("network.act", s.circuit.act));
    // Copied only after the circuit values are complete, so that both domains start with the same
    // registration.
    s.packet = s.circuit;
    s.rssi = static_cast<int>(profile.getInt("network.rssi", s.rssi));
    s.ber = static_cast<int>(profile.getInt("network.ber", s.ber));
    s.operators = parseOperators(profile.get("network.operators", kDefaultOperators));
    // Has to follow the operators, because without a "current" key the first of them is taken;
    // with an empty list it stays empty and serving() returns nullptr.
    s.current = profile.get("network.current", s.operators.empty() ? "" : s.operators.front().numeric);
    s.scanDelay = std::chrono::milliseconds(profile.getInt("network.scan_ms", 3000));
    s.attached = profile.getInt("network.attached", 1) != 0;

    // One comma-separated list for each address family; +IPV4_INFO shows the first two entries and
    // +IPV6_INFO the first three.
    s.ipv4.addresses = split(profile.get("ecm.dns4", "10.11.12.13,10.11.12.14"), ',');
    s.ipv6.addresses = split(profile.get("ecm.dns6", "2001:db8::53,2001:db8::54,fe80::1"), ',');
    return s;
}

} // namespace modemsim
