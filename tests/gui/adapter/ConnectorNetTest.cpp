// The data connector through the real SDK libraries: an ECM session against
// the simulated modem, with the modem's interface as a veth end in the
// test's own network namespace. Events, states, addresses and counters.
#include "AdapterFixture.h"

#include <cstring>

#include "Core/RaxDevice.h"
#include "EcmLink.h"
#include "Functor/RasConnector.h"

namespace adaptertest {
namespace {

using namespace pemtest::net;

// A connector of an opened, online modem, in the test's own network namespace.
class ConnectorNetFixture : public AdapterSimTest {
protected:
    // Prepares the namespace, the files the data path reads and the modem.
    virtual void prepare() = 0;
    // Override this to undo what prepare() set up outside the simulated modem; it runs after the
    // modem's own teardown.
    virtual void cleanUp() {}

    void SetUp() override
    {
        // A non-empty answer is the reason why no namespace could be had. The skip comes before
        // anything is started, so `started` stays false and TearDown returns at once.
        if (!ownNetworkNamespace().empty()) GTEST_SKIP() << ownNetworkNamespace();
        AdapterSimTest::SetUp();
        prepare();
        // A failed ASSERT inside prepare() only leaves prepare(), so SetUp has to look for the
        // failure itself before it opens a modem that is half set up.
        if (HasFatalFailure()) return;
        device = dynamic_cast<CRaxDevice*>(openOnline());
        ASSERT_NE(device, nullptr);
        connector = device->GetFunctorMgr()->GetRasConnector();
        // Set last, so a SetUp that stopped early never makes TearDown call through a null
        // connector.
        started = true;
    }

    void TearDown() override
    {
        if (!started) return;
        // Ends a session that a failed test left up while the modem is still there to answer. The
        // result is ignored, because after a complete test there is nothing left to stop.
        connector->Disconnect();
        AdapterSimTest::TearDown();
        cleanUp();
    }

    // Both pointers are borrowed: the connector is reached through the device's functor manager,
    // and the fixture deletes neither.
    CRaxDevice* device = nullptr;
    IRasConnector* connector = nullptr;
    bool started = false;
};

class AdapterConnectorTest : public ConnectorNetFixture {
protected:
    void prepare() override
    {
        ASSERT_TRUE(buildEcmLink());
        root.write(std::string("sys/class/net/") + kEcm + "/device/modalias",
                   "usb:v7C3Fp1432d0000dc02dsc00dp00ic02isc06ip00in04\n");
        // A second interface with other USB ids. The adapter name checked in the session test
        // shows that kEcm was picked and not this one.
        root.write("sys/class/net/decoy0/device/modalias", "usb:v0BDAp8153d3100\n");
        // This name server differs from the two the modem hands out below, so the DNS checks can
        // tell which source was used.
        root.write("etc/resolv.conf", "nameserver 10.9.9.9\n");
        startModem();
        // The order matters: the first address is expected as the primary DNS and the second as
        // the secondary.
        sim->withState([](modemsim::ModemState& s) { s.network.ipv4.addresses = {"192.0.2.53", "192.0.2.54"}; });
    }
    void cleanUp() override { removeEcmLink(); }
};

TEST_F(AdapterConnectorTest, EcmSessionUpAndDown)
{
    ASSERT_EQ(connector->Init(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(connector->GetPortState(PORT_TYPE_ECM), KIV_RAX_ERROR_SUCCESS);
    ConnectSetParameter profile;
    profile.m_ConnectionKind = PORT_TYPE_ECM;
    profile.m_Apn = L"internet";
    ASSERT_EQ(device->GetFunctorMgr()->GetConnectionSettingFunctor()->SetApn(profile), KIV_RAX_ERROR_SUCCESS);

    RasConnectParameter param;
    param.dwConnectType = PORT_TYPE_ECM;
    param.strApn = L"internet";
    // Differs from the expected *99# on purpose, so the check further down can tell that this
    // number was not used.
    param.strDialNumber = L"*98#";
    param.strPassword = L"pw";
    ASSERT_EQ(connector->Connect(param), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED, 2, 20s));
    // Two events do not say which state was reached, so the state itself is polled too, for at
    // most 2000 x 10 ms = 20 s.
    for (int i = 0; i < 2000 && connector->GetConnectionState() != DATA_CONNECT_CONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(connector->GetConnectionState(), DATA_CONNECT_CONNECTED);
    EXPECT_EQ(recorder.events().back().device, kAtPort);
    EXPECT_EQ(connector->Connect(param), KIV_RAX_ERROR_BUSY) << "already connected";

    const DataServiceInfo info = connector->GetDataServiceInfo();
    EXPECT_EQ(info.strApn, L"internet");
    EXPECT_EQ(info.strDialNumber, L"*99#") << "the record's dial number never reaches the SDK";
    EXPECT_EQ(info.strIpv4Address, L"192.168.8.100");
    EXPECT_EQ(info.strIpv4Gateway, L"192.168.8.1");
    EXPECT_EQ(info.strPrimaryDns, L"192.0.2.53");
    EXPECT_EQ(info.strSecondaryDns, L"192.0.2.54");
    std::wstring id, name;
    EXPECT_EQ(connector->GetNetworkAdapterInfo(id, name), KIV_RAX_ERROR_SUCCESS);
    // The iterator pair widens the name character by character, which is enough for a plain ASCII
    // interface name.
    EXPECT_EQ(name, std::wstring(kEcm, kEcm + std::strlen(kEcm)));

    // Traffic over the modem's interface shows in the counters.
    ASSERT_TRUE(sendFrames(kPeer, kEcmMac, 20, 600));
    // Frames sent from the peer end count as received on the modem's end: 20 frames of 600 bytes
    // make 12000. The counter may lag, so it is read for up to 300 x 20 ms = 6 s, and `later`
    // keeps the last reading for the check after the loop.
    DataServiceInfo later;
    for (int i = 0; i < 300; ++i) {
        later = connector->GetDataServiceInfo();
        if (later.ullRxTotalBytes >= 20 * 600) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_GE(later.ullRxTotalBytes, 20u * 600u);

    ASSERT_EQ(connector->Disconnect(), KIV_RAX_ERROR_SUCCESS);
    // Success from Disconnect does not yet mean that the session is down, so the state is awaited
    // before the cleared address and the second Disconnect are checked.
    for (int i = 0; i < 2000 && connector->GetConnectionState() != DATA_CONNECT_DISCONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(connector->GetConnectionState(), DATA_CONNECT_DISCONNECTED);
    EXPECT_TRUE(connector->GetDataServiceInfo().strIpv4Address.empty());
    EXPECT_EQ(connector->Disconnect(), KIV_RAX_ERROR_EMPTY_INPUT) << "nothing left to stop";
}

// One profile serves two sessions, each with its own connect call, state and event. IPv6 is
// started after the wait for IPv4, and a single Disconnect ends both.
TEST_F(AdapterConnectorTest, DualStackSessionUpAndDown)
{
    ASSERT_EQ(connector->Init(), KIV_RAX_ERROR_SUCCESS);
    ConnectSetParameter profile;
    profile.m_ConnectionKind = PORT_TYPE_ECM;
    profile.m_PdpType = 3; // IPv4 and IPv6
    profile.m_Apn = L"internet";
    ASSERT_EQ(device->GetFunctorMgr()->GetConnectionSettingFunctor()->SetApn(profile), KIV_RAX_ERROR_SUCCESS);
    RasConnectParameter param;
    param.dwConnectType = PORT_TYPE_ECM;
    param.strApn = L"internet";
    ASSERT_EQ(connector->Connect(param), KIV_RAX_ERROR_SUCCESS);
    // This loop only waits; a session that never came up is reported by the asserts after the
    // second loop.
    for (int i = 0; i < 2000 && connector->GetConnectionState() != DATA_CONNECT_CONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(connector->ConnectIpv6(param), KIV_RAX_ERROR_SUCCESS);
    for (int i = 0; i < 2000 && connector->GetConnectionStateIpv6() != DATA_CONNECT_CONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(connector->GetConnectionState(), DATA_CONNECT_CONNECTED);
    ASSERT_EQ(connector->GetConnectionStateIpv6(), DATA_CONNECT_CONNECTED);
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED_IPV6, 2));
    EXPECT_EQ(connector->ConnectIpv6(param), KIV_RAX_ERROR_BUSY);

    const DataServiceInfo info = connector->GetDataServiceInfo();
    EXPECT_EQ(info.strIpv4Address, L"192.168.8.100");
    EXPECT_EQ(info.strIpv6Address, L"2001:db8:8::100");
    EXPECT_EQ(info.strIpv6Gateway, L"fe80::1");
    EXPECT_EQ(info.strPrimaryDnsIpv6, L"2001:db8::53");

    ASSERT_EQ(connector->Disconnect(), KIV_RAX_ERROR_SUCCESS);
    // Goes on while either family is still up, so both share the one limit of 20 s.
    for (int i = 0; i < 2000 && (connector->GetConnectionState() != DATA_CONNECT_DISCONNECTED ||
                                 connector->GetConnectionStateIpv6() != DATA_CONNECT_DISCONNECTED);
         ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(connector->GetConnectionStateIpv6(), DATA_CONNECT_DISCONNECTED);
    EXPECT_EQ(connector->GetConnectionState(), DATA_CONNECT_DISCONNECTED);
}

#ifdef PEM_PPPD_STANDIN
// Dial-up through the stand-in pppd, which runs the real chat program with the
// SDK's chat script against the simulated modem port and brings up ppp0.
class AdapterDialupTest : public ConnectorNetFixture {
protected:
    void prepare() override
    {
        // Set before the modem and the connector exist, and removed in cleanUp() so that later
        // tests in the same process do not inherit it.
        setenv("PEM_PPPD", PEM_PPPD_STANDIN, 1);
        root.write("etc/ppp/options", "# system options\nlock\n");
        startModem();
    }
    void cleanUp() override { unsetenv("PEM_PPPD"); }
};

TEST_F(AdapterDialupTest, DialupSessionUpAndDown)
{
    ASSERT_EQ(connector->Init(), KIV_RAX_ERROR_SUCCESS);
    ConnectSetParameter profile;
    profile.m_ConnectionKind = PORT_TYPE_MODEM;
    profile.m_Apn = L"internet";
    // Only the profile carries the dial number here; the connect record below leaves it unset.
    profile.m_DialNumber = L"*99#";
    profile.m_UserName = L"web";
    profile.m_Password = L"s3cret";
    profile.m_Authentication = 1;
    ASSERT_EQ(device->GetFunctorMgr()->GetConnectionSettingFunctor()->SetApn(profile), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(connector->GetPortState(PORT_TYPE_MODEM), KIV_RAX_ERROR_SUCCESS);

    RasConnectParameter param;
    param.dwConnectType = PORT_TYPE_MODEM;
    param.strApn = L"internet";
    param.strUserName = L"web";
    param.strPassword = L"s3cret";
    ASSERT_EQ(connector->Connect(param), KIV_RAX_ERROR_SUCCESS);
    // Waits up to 3000 x 10 ms = 30 s, longer than the ECM test, since the chat script and pppd
    // have to run first.
    for (int i = 0; i < 3000 && connector->GetConnectionState() != DATA_CONNECT_CONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(connector->GetConnectionState(), DATA_CONNECT_CONNECTED) << connector->GetConnectionErrorCode();
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED, 2, 5s));
    std::wstring id, name;
    EXPECT_EQ(connector->GetNetworkAdapterInfo(id, name), KIV_RAX_ERROR_SUCCESS);
    // For dial-up the adapter name is this fixed word and not the interface name ppp0.
    EXPECT_EQ(name, L"pppd");
    EXPECT_FALSE(connector->GetDataServiceInfo().strIpv4Address.empty());

    ASSERT_EQ(connector->Disconnect(), KIV_RAX_ERROR_SUCCESS);
    for (int i = 0; i < 3000 && connector->GetConnectionState() != DATA_CONNECT_DISCONNECTED; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(connector->GetConnectionState(), DATA_CONNECT_DISCONNECTED);
}
#endif

} // namespace
} // namespace adaptertest
