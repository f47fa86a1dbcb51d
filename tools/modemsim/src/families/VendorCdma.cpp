// Caret commands of the CDMA modems: system information (^SYSINFO), mode
// preference (^PREFMODE), EV-DO signal (^HDRCSQ), dormancy (^DSDORMANT),
// MEID, battery voltage (^VOLT), hardware version (^HWVER), flashing and
// reset (^FLASH, ^RESET) and the card's PIN state and entry (^CPIN).
#include "ArgCheck.h"
#include "CmeErrors.h"
#include "Families.h"
#include "VendorText.h"

#include <string>

namespace modemsim::families {

namespace {

VendorDevice& device(ModemState& state) { return state.vendor.device; }

Handler answerNumber(const std::string& prefix, int VendorDevice::*field)
{
    return [prefix, field](ModemState& state, const Request&) {
        return Reply::ok({prefix + std::to_string(device(state).*field)});
    };
}

// "^SYSINFO:<srv_status>,<srv_domain>,<roam_status>,<sys_mode>,<sim_state>",
// without a blank after the colon.
Reply sysinfoExec(ModemState& state, const Request&)
{
    return Reply::ok({"^SYSINFO:" + joinInts(device(state).sysinfo)});
}

// AT^PREFMODE=<mode>: 2 CDMA only, 4 HDR only, 8 hybrid.
Reply prefmodeSet(ModemState& state, const Request& req)
{
    const auto values = intArgs(req.args, {{0, 8}});
    if (!values || (values->front() != 2 && values->front() != 4 && values->front() != 8))
        return Reply::error();
    device(state).prefMode = values->front();
    return Reply::ok();
}

Reply hwverExec(ModemState& state, const Request&)
{
    return Reply::ok({"^HWVER: " + state.identity.hardware});
}

// AT^FLASH=<digits>; — the trailing ";" ends the command line's first
// command, so the parameter arrives without it.
Reply flashSet(ModemState& state, const Request& req)
{
    if (req.args.empty())
        return Reply::error();
    device(state).flashed.push_back(req.args);
    return Reply::ok();
}

// AT^RESET and AT^FLASH: the modem restarts (or starts flashing) at once and
// answers nothing.
Reply resetExec(ModemState& state, const Request&)
{
    ++device(state).resets;
    return Reply::none();
}

// "^CPIN: <code>,<times>,<puk_times>,<pin_times>,<puk2_times>,<pin2_times>";
// <times> is what is left for the code asked for, empty when none is.
Reply cpinRead(ModemState& state, const Request&)
{
    const SimSecurity& sim = state.security.sim;
    if (auto error = simCardError(sim))
        return cmeReply(state, *error);
    const std::string code = sim.pinState();
    std::string times;
    if (code == "SIM PIN")
        times = std::to_string(sim.pinRetries);
    else if (code == "SIM PUK")
        times = std::to_string(sim.pukRetries);
    return Reply::ok({"^CPIN: " + code + "," + times + "," + std::to_string(sim.pukRetries) + "," +
                      std::to_string(sim.pinRetries) + "," + std::to_string(sim.puk2Retries) + "," +
                      std::to_string(sim.pin2Retries)});
}

} // namespace

void registerVendorCdma(Registry& registry)
{
    registry.add("^SYSINFO", Form::Execute, sysinfoExec);
    registry.add("^PREFMODE", Form::Set, prefmodeSet);
    registry.add("^PREFMODE", Form::Read, answerNumber("^PREFMODE:", &VendorDevice::prefMode));
    registry.add("^HDRCSQ", Form::Execute, answerNumber("^HDRCSQ: ", &VendorDevice::hdrCsq));
    registry.add("^DSDORMANT", Form::Execute, answerNumber("^DSDORMANT: ", &VendorDevice::dsDormant));
    registry.add("^MEID", Form::Execute, answerNumber("^MEID: ", &VendorDevice::meid));
    registry.add("^VOLT", Form::Execute, answerNumber("^VOLT: ", &VendorDevice::volt));
    registry.add("^HWVER", Form::Execute, hwverExec);
    registry.add("^FLASH", Form::Set, flashSet);
    registry.add("^FLASH", Form::Execute, [](ModemState&, const Request&) { return Reply::none(); });
    registry.add("^RESET", Form::Execute, resetExec);
    registry.add("^CPIN", Form::Read, cpinRead);
    // Codes are entered as with AT+CPIN (PIN, or PUK and new PIN, quoted).
    if (const Handler* cpin = registry.find("+CPIN", Form::Set))
        registry.add("^CPIN", Form::Set, *cpin);
}

} // namespace modemsim::families
