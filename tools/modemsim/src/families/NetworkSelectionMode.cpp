// Network selection seen by the vendor commands.
//  - The second value of AT+ZSNT= is the selection mode (0 automatic, 1
//    manual). Setting it to automatic while the modem is registered by hand
//    makes it choose a network again, as AT+COPS=0 does; setting it to manual
//    keeps the network it is on.
//  - After a registration by AT+COPS= (or the automatic choice above), the
//    operator display (+ZDON), the roaming flag and the Icera network state
//    (%NWSTATE) name the network the modem is on.
// Wraps the +ZSNT and +COPS handlers registered before.
#include "Families.h"
#include "VendorText.h"

namespace modemsim::families {

namespace {

constexpr size_t kMccDigits = 3;

// The vendor view of the serving network after a change of registration.
void showServing(ModemState& state)
{
    const NetworkOperator* op = state.network.serving();
    VendorNetwork& vendor = state.vendor.network;
    if (op == nullptr) {
        vendor.serving = {};
        vendor.roaming = false;
        return;
    }
    vendor.serving = {op->longName, op->numeric.substr(0, kMccDigits),
                      op->numeric.size() > kMccDigits ? op->numeric.substr(kMccDigits) : std::string()};
    vendor.roaming = state.network.circuit.stat == 5;
    vendor.plmn = op->numeric;
}

bool registers(const Request& req)
{
    const std::vector<std::string> f = splitArgs(req.args);
    return !f.empty() && f[0] != "3";
}

} // namespace

void registerNetworkSelectionMode(Registry& registry)
{
    const Handler* copsFound = registry.find("+COPS", Form::Set);
    if (copsFound == nullptr)
        return;
    const Handler cops = [inner = *copsFound](ModemState& state, const Request& req) {
        Reply reply = inner(state, req);
        if (reply.final == Reply::Final::Ok && registers(req))
            showServing(state);
        return reply;
    };
    registry.add("+COPS", Form::Set, cops);

    const Handler* zsnt = registry.find("+ZSNT", Form::Set);
    if (zsnt == nullptr)
        return;
    registry.add("+ZSNT", Form::Set, [zsnt = *zsnt, cops](ModemState& state, const Request& req) {
        Reply reply = zsnt(state, req);
        if (reply.final != Reply::Final::Ok)
            return reply;
        const int selection = state.vendor.network.zsnt.at(1);
        if (selection == 1 && state.network.selectionMode == 0) {
            state.network.selectionMode = 1;
        } else if (selection == 0 && state.network.selectionMode == 1) {
            Request automatic = req;
            automatic.name = "+COPS";
            automatic.args = "0";
            Reply chosen = cops(state, automatic);
            reply.after.insert(reply.after.end(), chosen.after.begin(), chosen.after.end());
        }
        return reply;
    });
}

} // namespace modemsim::families
