// The port monitor finds the simulated modem's ports and loses them on unplug.
#include <gtest/gtest.h>

#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "ports/AtPortManager.h"

namespace {

class PortMonitorSimTest : public pemtest::TempRootTest {
protected:
    // Constructed after the base fixture and destroyed before it, so the simulator has its root
    // folder for its whole life.
    modemsim::Simulator sim{root.path()};
};

TEST_F(PortMonitorSimTest, FindsThePortsOfTheModemUntilItIsUnplugged) {
    sim.start(); // at 0, modem 1, diag 2
    // The three getters below refill this one buffer, so each name is checked before the next
    // call.
    char name[PORTMONIT_NAME_SIZE] = {};
    EXPECT_EQ(PortMonit_GetAtPortCount(), 1);
    ASSERT_EQ(PortMonit_GetAtPort(0, name), 1);
    EXPECT_STREQ(name, "/dev/atttyUSB0");
    ASSERT_EQ(PortMonit_GetModemName(0, name), 1);
    EXPECT_STREQ(name, "/dev/modemttyUSB1");
    ASSERT_EQ(PortMonit_GetDiagPort(0, name), 1);
    EXPECT_STREQ(name, "/dev/diagttyUSB2");
    EXPECT_EQ(PortMonit_IsPortExists("/dev/diagttyUSB2", PORTMONIT_ROLE_DIAG), 1);

    // No monitor thread is open in this test: the next query scans the folder itself and sees the
    // change at once.
    sim.unplug();
    EXPECT_EQ(PortMonit_GetAtPortCount(), 0);
    EXPECT_EQ(PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM), 0);
    EXPECT_EQ(PortMonit_IsPortExists("/dev/diagttyUSB2", PORTMONIT_ROLE_DIAG), 0);

    sim.replug();
    EXPECT_EQ(PortMonit_GetAtPortCount(), 1);
}

} // namespace
