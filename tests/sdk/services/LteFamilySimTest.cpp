// An LTE modem ([FEATURE] IsLteModem): the serial number is cut from the IMEI.
#include <cstring>

#include "ServiceFixture.h"

namespace {

using namespace pemtest::services;

class LteFamilyTest : public ServiceSimTest {};

// The expected serial is the ninth to fourteenth digits of the 15-digit IMEI: 35693803, then
// 564380, then 9.
TEST_F(LteFamilyTest, SerialNumberIsTheImeisSerialDigits)
{
    root.write("config.ini", "[FEATURE]\nIsLteModem=1\n");
    startModem("[device]\nfamily = lte\n[identity]\nimei = 356938035643809\n");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    char serial[21];
    std::memset(serial, 'x', sizeof serial);
    EXPECT_EQ(KVS_GetSerialNumber(20, serial), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(serial, "564380");
    EXPECT_EQ(sim->commands().back(), "AT+CGSN");
    // A length of 14 is refused although six digits would fit, and the remaining 'x' shows that
    // the failure left the first byte alone.
    char small[15];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(KVS_GetSerialNumber(14, small), PEM_ERROR_FALSE);
    EXPECT_EQ(small[0], 'x');
}

} // namespace
