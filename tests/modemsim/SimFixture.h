#pragma once
// A started simulator in the test's own PEM_SYSROOT and a client on its AT port.
#include "PortClient.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"

#include <gtest/gtest.h>
#include <memory>

namespace simtest {

// The simulator's first AT port.
inline const modemsim::PortId kAt0{modemsim::Role::At, 0};

class SimTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        at = std::make_unique<PortClient>(sim->linkPath(modemsim::Role::At));
        ASSERT_TRUE(at->isOpen());
    }
    void TearDown() override
    {
        at.reset();
        sim.reset();
    }

    // Turns echo off so answers can be compared whole.
    void echoOff() { ASSERT_EQ(at->transact("ATE0"), "ATE0\r\r\nOK\r\n"); }

    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<PortClient> at;
};

} // namespace simtest
