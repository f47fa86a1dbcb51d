#pragma once
// The executors against the modem simulator over real pseudo-terminals: the
// simulator's at port opened as the AT service, so every call goes through
// the serial device, the AT transport and the response cutter.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "at/transport/AtTransport.h"
#include "at/transport/AtTransportTiming.h"
#include "modemsim/Simulator.h"
#include "pem/PemErrors.h"

namespace pemtest::exec {

class ExecSimTest : public pemtest::TempRootTest {
protected:
    // A profile text on top of the built-in standard profile.
    virtual std::string profileText() const { return {}; }

    void SetUp() override
    {
        root.write("var/run/.keep", "");
        pem::at::TransportTiming timing;
        timing.lockRetryPause = std::chrono::milliseconds(5);
        pem::at::setTransportTiming(timing);

        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profileText()));
        sim->start();
        sim->withState([](modemsim::ModemState& s) { s.network.scanDelay = std::chrono::milliseconds(0); });
        ASSERT_EQ(OpenAtService("/dev/atttyUSB0"), PEM_ERROR_SUCCESS);
        sim->clearTranscript();
    }

    void TearDown() override
    {
        CloseAtService();
        sim.reset();
    }

    // A "second" of a time-out lasts 20 ms from now on, for tests whose
    // commands are meant to time out (5 s pass in 100 ms, 180 s in 3.6 s).
    static void shortSeconds()
    {
        pem::at::TransportTiming timing = pem::at::transportTiming();
        timing.second = std::chrono::milliseconds(20);
        pem::at::setTransportTiming(timing);
    }

    // The command lines the simulator received since the last clear.
    std::vector<std::string> commands() const { return sim->commands(); }

    std::unique_ptr<modemsim::Simulator> sim;
};

} // namespace pemtest::exec
