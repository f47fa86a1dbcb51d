/*
 * Builds the simulator's vendor state from a profile. The state starts from its defaults, and each
 * setting takes its key's value if the profile has the key, the current default otherwise. Values
 * with several fields are comma lists: they are split and trimmed, then converted to numbers or
 * padded to a fixed number of fields. Text that is not a number in a list field ends the load with
 * a ProfileError naming the key.
 */
#include "modemsim/VendorState.h"

#include "TextUtil.h"

#include <charconv>

namespace modemsim {

namespace {

// Empty items are kept, so fields stay in position: "a,,b" gives three items, "a," gives two and
// an empty value gives one. The result therefore always has at least one item.
std::vector<std::string> splitList(const std::string& value)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        items.push_back(text::trim(value.substr(start, comma - start)));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

// The whole item must be a decimal number that fits an int. An empty item, "12a" or "+5" throws,
// since from_chars takes a minus sign but no plus.
int toInt(const std::string& key, const std::string& item)
{
    int n = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
    if (ec != std::errc() || end != item.data() + item.size())
        throw ProfileError(key + ": \"" + item + "\" is not a number");
    return n;
}

// The list under key, or the fallback when the key is missing.
std::vector<int> intList(const Profile& profile, const std::string& key, std::vector<int> fallback)
{
    // Only a missing key gives the fallback. A key with an empty item throws in toInt.
    if (!profile.has(key))
        return fallback;
    std::vector<int> values;
    for (const std::string& item : splitList(profile.get(key)))
        values.push_back(toInt(key, item));
    return values;
}

int intValue(const Profile& profile, const std::string& key, int fallback)
{
    return static_cast<int>(profile.getInt(key, fallback));
}

VendorOperator operatorOf(const Profile& profile, const std::string& key, VendorOperator fallback)
{
    if (!profile.has(key))
        return fallback;
    std::vector<std::string> items = splitList(profile.get(key));
    // Missing fields become empty strings, not the fallback's fields, and extra ones are dropped.
    items.resize(3);
    return {items[0], items[1], items[2]};
}

} // namespace

VendorState VendorState::fromProfile(const Profile& profile)
{
    VendorState state;
    VendorNetwork& net = state.network;
    net.networkType = profile.get("vendor.network_type", net.networkType);
    net.serviceDomain = profile.get("vendor.service_domain", net.serviceDomain);
    net.serving = operatorOf(profile, "vendor.serving", net.serving);
    net.home = operatorOf(profile, "vendor.home", net.home);
    // Only the exact text "on" turns this on; a missing key means off, whatever the default state
    // holds.
    net.roaming = profile.get("vendor.roaming", "off") == "on";
    net.rssi = intList(profile, "vendor.rssi", net.rssi);
    net.lteSignal = intList(profile, "vendor.lte_signal", net.lteSignal);
    if (profile.has("vendor.cell")) {
        std::vector<std::string> cell = splitList(profile.get("vendor.cell"));
        // Padding with "0" lets toInt accept a short value: "123,45" gives eci 123, pci 45,
        // cellText "0" and cellExtra 0. A field written but left empty still throws.
        cell.resize(4, "0");
        net.eci = toInt("vendor.cell", cell[0]);
        net.pci = toInt("vendor.cell", cell[1]);
        net.cellText = cell[2];
        net.cellExtra = toInt("vendor.cell", cell[3]);
    }
    net.zsnt = intList(profile, "vendor.zsnt", net.zsnt);
    net.zdsnt = intValue(profile, "vendor.zdsnt", net.zdsnt);
    net.zbandi = intValue(profile, "vendor.zbandi", net.zbandi);
    if (profile.has("vendor.prefband"))
        net.prefBands = splitList(profile.get("vendor.prefband"));
    net.ipsys = intList(profile, "vendor.ipsys", net.ipsys);
    if (profile.has("vendor.nwstate")) {
        std::vector<std::string> nw = splitList(profile.get("vendor.nwstate"));
        // Here the padding is empty text, which is enough because only the first field is
        // converted, and splitList always supplies that one.
        nw.resize(4);
        net.nwState = toInt("vendor.nwstate", nw[0]);
        net.plmn = nw[1];
        net.technology = nw[2];
        net.radioRelease = nw[3];
    }
    if (profile.has("vendor.ihplmn")) {
        std::vector<std::string> hplmn = splitList(profile.get("vendor.ihplmn"));
        hplmn.resize(2);
        net.homeMcc = hplmn[0];
        net.homeMnc = hplmn[1];
    }

    VendorDevice& dev = state.device;
    dev.serial = profile.get("vendor.serial", dev.serial);
    dev.sysinfo = intList(profile, "vendor.sysinfo", dev.sysinfo);
    dev.prefMode = intValue(profile, "vendor.prefmode", dev.prefMode);
    dev.hdrCsq = intValue(profile, "vendor.hdrcsq", dev.hdrCsq);
    dev.dsDormant = intValue(profile, "vendor.dsdormant", dev.dsDormant);
    dev.meid = intValue(profile, "vendor.meid", dev.meid);
    dev.volt = intValue(profile, "vendor.volt", dev.volt);

    VendorSimSettings& sim = state.sim;
    sim.ppdl = intValue(profile, "vendor.zppdl", sim.ppdl);
    sim.oprt = intValue(profile, "vendor.zoprt", sim.oprt);
    sim.usim = intValue(profile, "vendor.zusim", sim.usim);
    sim.zlock = intList(profile, "vendor.zlock", sim.zlock);
    sim.zsec = intList(profile, "vendor.zsec", sim.zsec);
    return state;
}

} // namespace modemsim
