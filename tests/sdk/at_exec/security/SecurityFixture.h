#pragma once
// A simulated modem with the AT service open on its at port: the executors
// run through the real transport and serial device, and the simulator's
// transcript shows the exact command lines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "TempRoot.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/transport/AtTransport.h"
#include "modemsim/Simulator.h"

namespace pemtest::security {

inline AT_PIN_PARA_T pinCodes(const char* first, const char* second = "")
{
    AT_PIN_PARA_T codes{};
    std::strncpy(codes.pin, first, sizeof(codes.pin));
    std::strncpy(codes.newPin, second, sizeof(codes.newPin));
    return codes;
}

class SecuritySimTest : public ::testing::Test {
protected:
    void SetUp() override { startModem(modemsim::Profile()); }

    void TearDown() override
    {
        EXPECT_EQ(CloseAtService(), 0);
        sim.reset();
    }

    // Restarts the modem with another profile ("icera" family...).
    void startModem(const modemsim::Profile& profile)
    {
        if (sim) {
            CloseAtService();
            sim.reset();
        }
        sim = std::make_unique<modemsim::Simulator>(root.path(), profile);
        sim->start();
        ASSERT_EQ(OpenAtService("/dev/atttyUSB0"), 0);
    }

    void modem(const std::function<void(modemsim::ModemState&)>& change) { sim->withState(change); }
    // The SIM and the settings as the standard profile starts them.
    void resetModem()
    {
        modem([](modemsim::ModemState& s) { s.security = modemsim::SecurityState::fromProfile(modemsim::Profile()); });
    }
    modemsim::SecurityState state()
    {
        modemsim::SecurityState copy;
        sim->withState([&](modemsim::ModemState& s) { copy = s.security; });
        return copy;
    }

    // The last command line the modem received ("" when none).
    std::string lastCommand() const
    {
        const auto lines = sim->commands();
        return lines.empty() ? std::string() : lines.back();
    }
    std::size_t commandCount() const { return sim->commands().size(); }

    TempRoot root;
    std::unique_ptr<modemsim::Simulator> sim;
};

} // namespace pemtest::security
