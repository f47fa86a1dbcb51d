// Packet-domain and USB-ethernet data call executors against the simulated
// modem, with the notices that announce the calls.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ExecSimFixture.h"
#include "at/exec/Standard_Network_AtWrapper.h"

namespace {

using Commands = std::vector<std::string>;
using modemsim::ModemState;

// The parameter texts of the unsolicited results the transport saw.
struct Notices {
    // Held by collect while it appends and by waitFor while it searches; the wait releases it, so
    // a notice can be stored while a test is blocked.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> texts;

    // The callback is a plain function without a context argument, so collect has to find its
    // store by itself. One instance therefore serves the whole test program and outlives the
    // single test.
    static Notices& instance()
    {
        static Notices n;
        return n;
    }
    static void collect(const char* text, u32 length)
    {
        Notices& n = instance();
        std::lock_guard lock(n.mutex);
        // Copied by length, so the entry relies neither on a terminator nor on the caller's buffer
        // after the return.
        n.texts.emplace_back(text, length);
        n.changed.notify_all();
    }
    // Waits (bounded, for a failing test only) until a notice contains needle.
    bool waitFor(const std::string& needle)
    {
        std::unique_lock lock(mutex);
        // The predicate runs before the first sleep, so a notice that came before the call counts
        // too. Texts are searched from the start and not consumed: a needle that an earlier notice
        // already contains succeeds at once, which is why the tests name the state number, as in "
        // 2," and later " 0,".
        return changed.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& t : texts) {
                if (t.find(needle) != std::string::npos) return true;
            }
            return false;
        });
    }
};

// Empties the notice store and hooks collect in after the base fixture is up, and unhooks it
// before the base fixture goes down.
class PacketExec : public pemtest::exec::ExecSimTest {
protected:
    void SetUp() override
    {
        ExecSimTest::SetUp();
        {
            // Texts of an earlier test would satisfy waitFor without any new notice. The inner
            // block gives the lock back before the callback is registered.
            std::lock_guard lock(Notices::instance().mutex);
            Notices::instance().texts.clear();
        }
        RegisterUnsolicitadATCallBack(Notices::collect);
    }
    void TearDown() override
    {
        RegisterUnsolicitadATCallBack(nullptr);
        ExecSimTest::TearDown();
    }
};

TEST_F(PacketExec, AttachAndActivation)
{
    ASSERT_EQ(CGATT_Set(0), PEM_ERROR_SUCCESS);
    // 7 is neither attach state, so the 0 read next proves that the executor wrote it.
    u8 attached = 7;
    ASSERT_EQ(CGATT_Read(&attached), PEM_ERROR_SUCCESS);
    EXPECT_EQ(attached, 0);
    ASSERT_EQ(CGATT_Set(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CGATT_Read(&attached), PEM_ERROR_SUCCESS);
    EXPECT_EQ(attached, 1);

    ASSERT_EQ(CGACT_Set(1, 1), PEM_ERROR_SUCCESS);
    s32 context[2] = {-1, -1};
    ASSERT_EQ(CGACT_Read(context), PEM_ERROR_SUCCESS);
    EXPECT_EQ(context[0], 1);
    EXPECT_EQ(context[1], 1);

    EXPECT_EQ(commands(), (Commands{"AT+CGATT=0", "AT+CGATT?", "AT+CGATT=1", "AT+CGATT?", "AT+CGACT=1,1",
                                    "AT+CGACT?"}));

    // Without circuit registration the activation is refused. The transcript was compared before
    // this step, so the refused command is not in the expected list.
    sim->withState([](ModemState& s) { s.network.circuit.stat = 0; });
    EXPECT_EQ(CGACT_Set(1, 2), PEM_ERROR_FALSE); // +CME ERROR: no network service
}

TEST_F(PacketExec, Ipv4DataCall)
{
    ASSERT_EQ(ZMCON_Set(1), PEM_ERROR_SUCCESS);
    // The set call succeeds on the OK, and the call itself is announced by a notice after it.
    // Waiting here makes sure that the addresses exist before they are read.
    EXPECT_TRUE(Notices::instance().waitFor(" 2,\"IPv4\""));

    char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {};
    ASSERT_EQ(IPv4_info_Read(primary, secondary), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(primary, "10.11.12.13");
    EXPECT_STREQ(secondary, "10.11.12.14");

    ASSERT_EQ(ZMCON_Set(0), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(Notices::instance().waitFor(" 0,\"IPv4\""));
    EXPECT_EQ(commands(), (Commands{"AT+ZMCON=1", "AT+IPv4_info?", "AT+ZMCON=0"}));
}

TEST_F(PacketExec, FailedStartIsAnnounced)
{
    // The start is still answered with OK, so the return code says nothing about the failure. The
    // cause 3 set here comes back as the first number of the notice text " 3,1".
    sim->withState([](ModemState& s) { s.network.ipv4.failCause = 3; });
    ASSERT_EQ(ZMCON_Set(1), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(Notices::instance().waitFor(" 3,1"));
}

TEST_F(PacketExec, Ipv6DataCall)
{
    sim->withState([](ModemState& s) { s.network.ipv6.addresses = {"2001:db8::53", "2001:db8::54", ""}; });
    ASSERT_EQ(ZMCONV6_Set(1, 1), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(Notices::instance().waitFor(" 2,\"IPv6\""));

    // The gateway is prefilled so that an empty field written by the executor can be told from a
    // buffer it left alone.
    char primary[AT_IP_TEXT_SIZE] = {}, secondary[AT_IP_TEXT_SIZE] = {}, gateway[AT_IP_TEXT_SIZE] = "unchanged";
    ASSERT_EQ(IPv6_info_Read(primary, secondary, gateway), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(primary, "2001:db8::53");
    EXPECT_STREQ(secondary, "2001:db8::54");
    EXPECT_STREQ(gateway, ""); // an empty third field

    ASSERT_EQ(ZMCONV6_Set(0, 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+ZMCONV6=1,1", "AT+IPv6_info?", "AT+ZMCONV6=0,1"}));
}

TEST_F(PacketExec, ConnectionStatusRead)
{
    ASSERT_EQ(ZMCON_Set(1), PEM_ERROR_SUCCESS);
    u8 connected = 7;
    ASSERT_EQ(CON_STATUS_Read(&connected), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+ZMCON=1", "AT+CON_STATUS?"}));
    // The answer line starts like the +CON_STATUS notice, so the transport
    // cuts it as one: the read itself ends with an OK of no data.
    EXPECT_EQ(connected, 7);
}

} // namespace
