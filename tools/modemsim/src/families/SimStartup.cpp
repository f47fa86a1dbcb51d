// The SIM card's start-up after power-on: the commands that need the card
// answer "SIM busy" until its busy time has passed. Wraps the handlers the
// family registered before (registerSimStartup comes last).
#include "Families.h"

#include "ArgCheck.h"

#include <optional>
#include <string>

namespace modemsim {

void SimStartup::powerOn(SimSecurity& sim, Clock::time_point now)
{
    if (busyAfterPowerOn.count() <= 0 || (sim.card != SimSecurity::Card::Present && !holding))
        return;
    sim.card = SimSecurity::Card::Busy;
    holding = true;
    busyUntil = now + busyAfterPowerOn;
}

void SimStartup::settle(SimSecurity& sim, Clock::time_point now)
{
    if (holding && now >= busyUntil)
        finish(sim);
}

void SimStartup::finish(SimSecurity& sim)
{
    if (!holding)
        return;
    sim.card = SimSecurity::Card::Present;
    holding = false;
}

SimStartup SimStartup::fromProfile(const Profile& profile, SimSecurity& sim, int functionality)
{
    SimStartup startup;
    startup.busyAfterPowerOn = std::chrono::milliseconds(profile.getInt("sim.busy_after_power_on", 0));
    if (functionality == 1)
        startup.powerOn(sim, Clock::now());
    return startup;
}

namespace families {

namespace {

// Commands that reach the card, by form.
struct CardCommand {
    const char* name;
    Form form;
};

constexpr CardCommand kCardCommands[] = {
    {"+CPIN", Form::Read},      {"+CPIN", Form::Set},     {"+CLCK", Form::Set},   {"+CPWD", Form::Set},
    {"+CIMI", Form::Execute},   {"+CRSM", Form::Set},     {"+CNUM", Form::Execute}, {"+ZPINPUK", Form::Test},
    {"%PINNUM", Form::Read},    {"+ZNCK", Form::Read},    {"+ZNCK", Form::Set},
};

// The handler, once the card's busy time is settled.
Handler settled(Handler inner)
{
    return [inner](ModemState& state, const Request& req) {
        state.simStartup.settle(state.security.sim, SimStartup::Clock::now());
        return inner(state, req);
    };
}

// AT+CFUN=1 from another level, or with the reset flag, powers the card up.
Handler poweringUp(Handler inner)
{
    return [inner](ModemState& state, const Request& req) {
        const int before = state.security.settings.functionality;
        Reply reply = inner(state, req);
        const auto args = splitArgs(req.args);
        const bool reset = args.size() == 2 && argInt(args[1]) == std::optional<int>(1);
        if (reply.final == Reply::Final::Ok && state.security.settings.functionality == 1 && (before != 1 || reset))
            state.simStartup.powerOn(state.security.sim, SimStartup::Clock::now());
        return reply;
    };
}

} // namespace

void registerSimStartup(Registry& registry)
{
    for (const CardCommand& command : kCardCommands) {
        if (const Handler* inner = registry.find(command.name, command.form))
            registry.add(command.name, command.form, settled(*inner));
    }
    if (const Handler* cfun = registry.find("+CFUN", Form::Set))
        registry.add("+CFUN", Form::Set, poweringUp(*cfun));
}

} // namespace families

} // namespace modemsim
