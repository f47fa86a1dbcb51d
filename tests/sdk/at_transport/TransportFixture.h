#pragma once
// A simulated modem with the AT service open on its at port, and helpers to
// run transactions through the real transport.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "AtExchange.h"
#include "TempRoot.h"
#include "TransportTestTiming.h"
#include "at/transport/AtTransport.h"
#include "at/transport/AtTransportTiming.h"
#include "modemsim/Simulator.h"

namespace pemtest::at {

inline constexpr const char* kAtPort = "/dev/atttyUSB0";

class TransportSimTest : public ::testing::Test {
protected:
    // `second` is how long one second of a time-out lasts in the test.
    explicit TransportSimTest(std::chrono::milliseconds second = std::chrono::milliseconds(20))
    {
        useTestTransportTiming(second);
    }

    void SetUp() override
    {
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        ASSERT_EQ(OpenAtService(kAtPort), 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(CloseAtService(), 0);
        sim.reset();
        pem::at::setTransportTiming({});
    }

    // The default leaves a loaded machine 5 s for an answer.
    int run(Exchange& x, u32 timeOutSeconds = 250)
    {
        x.rc = SendCmdToBack(&x.command, x.response.get(), timeOutSeconds);
        return x.rc;
    }

    modemsim::PortId atPort() const { return sim->primaryPort(); }

    TempRoot root;
    std::unique_ptr<modemsim::Simulator> sim;
};

} // namespace pemtest::at
