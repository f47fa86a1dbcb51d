// A modem of the Icera family ([FEATURE] DeviceTypeIsIcera): codes quoted,
// counters from %PINNUM, the network lock counter from %ILOCKNUM, identity
// from the V.250 commands.
#include "ServiceFixture.h"

namespace {

using namespace pemtest::services;

class IceraFamilyTest : public ServiceSimTest {};

TEST_F(IceraFamilyTest, UsesTheIceraCommands)
{
    root.write("config.ini", "[FEATURE]\nDeviceTypeIsIcera=1\n");
    startModem("[device]\nfamily = icera\n" + pinLockedProfile("net_retries = 4\n"));
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_PIN_REQUIRED);
    s32 pinLeft = -1, pukLeft = -1;
    EXPECT_EQ(KVS_VerifyPIN(1, kPin, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinLeft, 3);
    EXPECT_EQ(pukLeft, 10);
    const auto commands = sim->commands();
    EXPECT_EQ(commands.end()[-2], std::string("AT+CPIN=\"") + kPin + "\"");
    EXPECT_EQ(commands.back(), "AT%PINNUM?");

    s32 left = -1;
    EXPECT_EQ(KVS_GetLockLefttimes(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(sim->commands().back(), "AT%ILOCKNUM=\"PN\",2");

    char text[256] = {};
    EXPECT_EQ(KVS_GetManufacturer(255, text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands().back(), "AT+GMI");
    EXPECT_EQ(KVS_GetHardwareRevision(255, text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands().back(), "ATI");
}

} // namespace
