// Vendor network and identity commands of the WCDMA and LTE modems:
// signal (+ZRSSI), cell (+ZCELLINFO), network type (+ZPAS), operator display
// (+ZDON), mode and band preferences (+ZSNT, +ZDSNT, +ZBANDI, +ZPREFBAND), and
// the serial number and board version (+ZMSN, +ZPCB).
#include "ArgCheck.h"
#include "Families.h"
#include "VendorText.h"

#include <string>
#include <vector>

namespace modemsim::families {

namespace {

VendorNetwork& net(ModemState& state) { return state.vendor.network; }

// AT+ZRSSI: "+ZRSSI: <rssi>,<ecio>,<rscp>".
Reply zrssiExec(ModemState& state, const Request&)
{
    return Reply::ok({"+ZRSSI: " + joinInts(net(state).rssi)});
}

// AT+ZRSSI? on LTE modems: one value (RSSI), two (RSCP, Ec/Io) or three
// (RSRP, a second value, SINR), by the serving technology.
Reply zrssiRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZRSSI: " + joinInts(net(state).lteSignal)});
}

Reply zcellinfoRead(ModemState& state, const Request&)
{
    const VendorNetwork& n = net(state);
    return Reply::ok({"+ZCELLINFO: " + std::to_string(n.eci) + "," + std::to_string(n.pci) + "," +
                      quoted(n.cellText) + "," + std::to_string(n.cellExtra)});
}

Reply zpasRead(ModemState& state, const Request&)
{
    const VendorNetwork& n = net(state);
    return Reply::ok({"+ZPAS: " + quoted(n.networkType) + "," + quoted(n.serviceDomain)});
}

// Registered: seven values. Without a serving network the first three are
// empty and the answer starts with ",,,".
Reply zdonRead(ModemState& state, const Request&)
{
    const VendorNetwork& n = net(state);
    const std::string home = quoted(n.home.name) + "," + quoted(n.home.mcc) + "," + quoted(n.home.mnc);
    if (n.serving.mcc.empty())
        return Reply::ok({"+ZDON: ,,," + home});
    return Reply::ok({"+ZDON: " + quoted(n.serving.name) + "," + quoted(n.serving.mcc) + "," +
                      quoted(n.serving.mnc) + "," + home + "," +
                      quoted(n.roaming ? "ROAM_ON" : "ROAM_OFF")});
}

// AT+ZSNT=<cm_mode>,<net_sel_mode>,<pref_acq>.
Reply zsntSet(ModemState& state, const Request& req)
{
    const auto values = intArgs(req.args, {{0, 7}, {0, 1}, {0, 3}});
    if (!values)
        return Reply::error();
    net(state).zsnt = *values;
    return Reply::ok();
}

Reply zsntRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZSNT: " + joinInts(net(state).zsnt)});
}

Reply zdsntSet(ModemState& state, const Request& req)
{
    const auto values = intArgs(req.args, {{0, 2}});
    if (!values)
        return Reply::error();
    net(state).zdsnt = values->front();
    return Reply::ok();
}

Reply zdsntRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZDSNT: " + std::to_string(net(state).zdsnt)});
}

Reply zbandiSet(ModemState& state, const Request& req)
{
    const auto values = intArgs(req.args, {{0, 0xFFFF}});
    if (!values)
        return Reply::error();
    net(state).zbandi = values->front();
    return Reply::ok();
}

Reply zbandiRead(ModemState& state, const Request&)
{
    return Reply::ok({"+ZBANDI: " + std::to_string(net(state).zbandi)});
}

// AT+ZPREFBAND="<band>": one band number in quotes; "0" lets the modem choose.
Reply zprefbandSet(ModemState& state, const Request& req)
{
    if (req.args.size() < 3 || req.args.front() != '"' || req.args.back() != '"')
        return Reply::error();
    const std::string band = req.args.substr(1, req.args.size() - 2);
    if (!isDigits(band, 1, 3))
        return Reply::error();
    net(state).prefBands = {band};
    return Reply::ok();
}

Reply zprefbandRead(ModemState& state, const Request&)
{
    std::string line = "+ZPREFBAND: ";
    const auto& bands = net(state).prefBands;
    for (size_t i = 0; i < bands.size(); ++i)
        line += (i ? "," : "") + quoted(bands[i]);
    return Reply::ok({line});
}

// The serial number and the board version answer with the bare text.
Reply zmsnRead(ModemState& state, const Request&) { return Reply::ok({state.vendor.device.serial}); }
Reply zpcbRead(ModemState& state, const Request&) { return Reply::ok({state.identity.hardware}); }

} // namespace

void registerVendorNetwork(Registry& registry)
{
    registry.add("+ZRSSI", Form::Execute, zrssiExec);
    registry.add("+ZPAS", Form::Read, zpasRead);
    registry.add("+ZDON", Form::Read, zdonRead);
    registry.add("+ZSNT", Form::Set, zsntSet);
    registry.add("+ZSNT", Form::Read, zsntRead);
    registry.add("+ZDSNT", Form::Set, zdsntSet);
    registry.add("+ZDSNT", Form::Read, zdsntRead);
    registry.add("+ZBANDI", Form::Set, zbandiSet);
    registry.add("+ZBANDI", Form::Read, zbandiRead);
    registry.add("+ZMSN", Form::Read, zmsnRead);
    registry.add("+ZPCB", Form::Read, zpcbRead);
}

void registerVendorLte(Registry& registry)
{
    registry.add("+ZRSSI", Form::Read, zrssiRead);
    registry.add("+ZCELLINFO", Form::Read, zcellinfoRead);
    registry.add("+ZPREFBAND", Form::Set, zprefbandSet);
    registry.add("+ZPREFBAND", Form::Read, zprefbandRead);
}

} // namespace modemsim::families
