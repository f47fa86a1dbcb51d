#pragma once
// The SIM book's parameters (g_PbSimParam) and the decisions they make:
// which command family speaks to the book and whether names travel as UCS-2.
#include <array>
#include <chrono>
#include <optional>
#include <thread>

#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/transport/ChannelHold.h"
#include "pem/PemPhonebook.h"
#include "pem/PemTypes.h"

namespace pem::services::phonebook {

// The process-wide parameters of the SIM book.
_KV_PB_INFO_T& simParams();

// How long a choice of the SIM book waits for the AT channel, in transport
// seconds: as long as the choice and the command after it waited before.
inline constexpr u32 kBookWaitSeconds = 10;

// The SIM book chosen (AT+CPBS="SM") for the commands that follow, with the
// AT channel held until the choice goes: no other caller (thread, process or
// client of the multi-client server) can choose another book or switch the
// character set in between, so a read, write or delete acts on the SIM book.
class SimBookChoice {
public:
    SimBookChoice();
    SimBookChoice(const SimBookChoice&) = delete;
    SimBookChoice& operator=(const SimBookChoice&) = delete;
    // The channel is held and the SIM book selected.
    bool chosen() const { return chosen_; }

private:
    pem::at::ChannelHold hold_;
    bool chosen_ = false;
};

// A step this slow leaves the channel free a moment after it, longer than a
// waiting caller's longest pause between its tries: on a slow SIM the
// polling, the messages and the user's requests get their turn between the
// steps of a long run (the parameter query, the book's initial read).
inline constexpr std::chrono::milliseconds kSlowStep{500};
inline constexpr std::chrono::milliseconds kGapAfterSlowStep{40};

// Runs the step with the SIM book chosen; false when it cannot be chosen.
template <typename Step>
bool onSimBook(Step step)
{
    const auto begun = std::chrono::steady_clock::now();
    bool chosen = false;
    {
        const SimBookChoice book;
        chosen = book.chosen();
        if (chosen) step();
    }
    if (!pem::at::channelHeldHere() && std::chrono::steady_clock::now() - begun > kSlowStep)
        std::this_thread::sleep_for(kGapAfterSlowStep);
    return chosen;
}

// The parameter query, each step with its own choice of the SIM book:
// AT+CPBS="SM" and AT+CPBS? (used, total); the card probes (not on Icera
// devices); the test commands for the range and lengths. Nothing is filled
// when the book cannot be chosen.
void queryParams(_KV_PB_INFO_T& params);

// The same query one exchange with the modem a step, for a caller that gives
// the channel and its own thread to other work between the steps (a slow SIM
// answers each test command seconds late). The commands, their order and what
// they fill are those of queryParams, which runs the steps in a row.
class ParamQuery {
public:
    explicit ParamQuery(_KV_PB_INFO_T& params);
    // Runs the next step; true once the query is over (every step run, or the
    // book could not be chosen).
    bool step();
    bool done() const { return stage_ == Stage::Done; }

private:
    enum class Stage { Usage, Probe, CardKind, Range, SimLengths, Done };
    using Values = std::array<s32, AT_CPBR_TEST_COUNT>;

    // One stage; false when it needed no exchange (the next one runs in the same step).
    bool run();
    // The range and the six lengths into the parameters.
    void apply();

    _KV_PB_INFO_T& params_;
    Stage stage_ = Stage::Usage;
    // The extended family's answer to its test command, when the probe had it.
    std::optional<Values> extendedAnswer_;
    Values values_{};
};

// The extended family: an LTE modem offering it, or another modem offering
// it with a USIM.
bool usesExtendedFamily(const _KV_PB_INFO_T& params);
// Standard commands switch the character set to UCS-2 around them.
inline bool switchesToUcs2(const _KV_PB_INFO_T& params) { return params.isExtended == 0; }

} // namespace pem::services::phonebook
