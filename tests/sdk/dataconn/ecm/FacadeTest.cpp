// The connection facade: one object per kind, the current object, and the
// rules by which Con_ calls reach (or do not reach) its operations.
#include <gtest/gtest.h>

#include "TempRoot.h"
#include "dataconn/ConnectInterface.h"
#include "pem/PemErrors.h"

namespace {

// Checks the Con_ functions by what they return, what they write and whether they reach the
// object's operations. The fixture works under a temporary root; countedEcm() replaces function
// pointers of the ECM object with counters, so a test can tell an answer given by the facade from
// a call passed on. The counters are globals, reset before each fixture test, and TearDown
// uninitialises the kinds so objects do not carry over. The last test bypasses the facade and
// drives a common object through its own pointers.
int g_connectCalls = 0;
int g_disconnectCalls = 0;
// The comma operator bumps the counter and then yields 0, so the caller sees success. The object's
// state fields are not changed, which is why the tests set them by hand.
s32 countingConnect(ConnectObj*) { return ++g_connectCalls, 0; }
s32 countingDisconnect(ConnectObj*) { return ++g_disconnectCalls, 0; }
void callbackA(u32) {}
void callbackB(u32) {}

class FacadeTest : public pemtest::TempRootTest {
protected:
    void SetUp() override { g_connectCalls = g_disconnectCalls = 0; }
    // 7 is 1 | 2 | 4, the kinds these tests initialise, so one call covers whatever a test
    // created.
    void TearDown() override { Con_Uninit(7); }

    static u32 currentType()
    {
        u32 type = 0;
        EXPECT_EQ(Con_GetCurrentConnectType(&type), 0);
        return type;
    }
    // The ECM object, with the two operations counted.
    static ConnectObj& countedEcm()
    {
        EXPECT_EQ(Con_Init(4), 0);
        ConnectObj* obj = Con_GetConnectObj(4);
        EXPECT_NE(obj, nullptr);
        obj->Connect = countingConnect;
        // Both families share one counter: one Con_Connect plus one Con_ConnectIpv6 that get
        // through make 2.
        obj->ConnectIpv6 = countingConnect;
        obj->Disconnect = countingDisconnect;
        return *obj;
    }
};

TEST_F(FacadeTest, NdisAloneCreatesNothing)
{
    EXPECT_EQ(Con_Init(2), PEM_ERROR_FALSE);
    // 99 is a marker: it must survive, since a failing getter leaves its output alone.
    u32 type = 99;
    EXPECT_EQ(Con_GetCurrentConnectType(&type), PEM_ERROR_FALSE);
    EXPECT_EQ(type, 99u);
    u32 state = 0;
    EXPECT_EQ(Con_GetConnectionState(&state), PEM_ERROR_FALSE);
    EXPECT_EQ(Con_Connect(), PEM_ERROR_FALSE);
    EXPECT_EQ(Con_RegConnectionStateCallback(callbackA), PEM_ERROR_FALSE);
}

TEST_F(FacadeTest, DialUpIsTheDefaultCurrentObjectWhenItExists)
{
    EXPECT_EQ(Con_Init(7), 0);
    ASSERT_NE(Con_GetConnectObj(4), nullptr);
    EXPECT_EQ(Con_GetConnectObj(4)->connectType, 4u);
    // The expectation asks whether kind 1 has an object, so the test holds either way: 1 comes
    // first if present, otherwise 4.
    EXPECT_EQ(currentType(), Con_GetConnectObj(1) ? 1u : 4u);
    EXPECT_EQ(Con_SetCurrentConnectType(4), 0);
    EXPECT_EQ(currentType(), 4u);
    // A kind without an object falls back to the default order.
    EXPECT_EQ(Con_SetCurrentConnectType(3), PEM_ERROR_FALSE);
    // The refused call is not a no-op: the earlier choice of 4 is dropped, so with a kind 1 object
    // the current type is 1 again.
    EXPECT_EQ(currentType(), Con_GetConnectObj(1) ? 1u : 4u);
    EXPECT_EQ(Con_Uninit(4), 0);
    EXPECT_EQ(Con_GetConnectObj(4), nullptr);
}

TEST_F(FacadeTest, ConnectOnlyFromDisconnected)
{
    ConnectObj& ecm = countedEcm();
    // States 1 and 2 answer 0 and state 3 is refused, but none of them may start a connect.
    const std::pair<u32, s32> cases[] = {{1, 0}, {2, 0}, {3, PEM_ERROR_FALSE}};
    for (const auto& [state, result] : cases) {
        ecm.connectionState = state;
        ecm.connectionStateIpv6 = state;
        EXPECT_EQ(Con_Connect(), result) << state;
        EXPECT_EQ(Con_ConnectIpv6(), result) << state;
    }
    // Still 0 after six calls, so the successes for states 1 and 2 came from the facade and not
    // from countingConnect.
    EXPECT_EQ(g_connectCalls, 0);
    ecm.connectionState = 0;
    ecm.connectionStateIpv6 = 0;
    EXPECT_EQ(Con_Connect(), 0);
    EXPECT_EQ(Con_ConnectIpv6(), 0);
    EXPECT_EQ(g_connectCalls, 2);
}

TEST_F(FacadeTest, DisconnectOnlyWhenEitherFamilyIsActive)
{
    ConnectObj& ecm = countedEcm();
    // 0 and 3 both count as inactive. Con_Disconnect returns 0 whether or not it calls the
    // operation, so only the counter shows the difference.
    const std::pair<u32, u32> idle[] = {{0, 0}, {3, 3}, {0, 3}};
    for (const auto& [v4, v6] : idle) {
        ecm.connectionState = v4;
        ecm.connectionStateIpv6 = v6;
        EXPECT_EQ(Con_Disconnect(), 0);
    }
    EXPECT_EQ(g_disconnectCalls, 0);
    ecm.connectionState = 0;
    // IPv6 alone being active is enough to reach Disconnect, with IPv4 at 0.
    ecm.connectionStateIpv6 = 1;
    EXPECT_EQ(Con_Disconnect(), 0);
    EXPECT_EQ(g_disconnectCalls, 1);
    // countingDisconnect leaves the state at 1, so it is put back to 0 before TearDown
    // uninitialises the object.
    ecm.connectionStateIpv6 = 0;
}

TEST_F(FacadeTest, PortStateBySlot)
{
    ASSERT_EQ(Con_Init(4), 0);
    u32 ready = 77;
    // 3 is no single kind: the call still answers 0 and leaves the marker 77 in place, so a caller
    // cannot tell from the result that nothing was written.
    EXPECT_EQ(Con_GetPortState(3, &ready), 0);
    EXPECT_EQ(ready, 77u);
    EXPECT_EQ(Con_GetPortState(2, &ready), 0); // no NDIS object
    EXPECT_EQ(ready, 77u);
    EXPECT_EQ(Con_GetPortState(4, nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Con_GetPortState(4, &ready), 0);
    EXPECT_EQ(ready, 0u);
    // Readiness follows the modalias file at the time of the call: without it slot 4 reads 0, and
    // once it exists the same object reads 1 with no new Con_Init.
    root.write("sys/class/net/enx0a1b2c3d4e5f/device/modalias", "usb:v7C3Fp1432d0000\n");
    EXPECT_EQ(Con_GetPortState(4, &ready), 0);
    EXPECT_EQ(ready, 1u);
}

TEST_F(FacadeTest, CallbackRegistration)
{
    ASSERT_EQ(Con_Init(4), 0);
    ConnectObj* ecm = Con_GetConnectObj(4);
    EXPECT_EQ(Con_RegConnectionStateCallback(callbackA), 0);
    EXPECT_EQ(Con_RegConnectionStateCallbackIpv6(callbackB), 0);
    // The null is refused without clearing the slot: callbackA is still registered below, and the
    // IPv6 slot holds its own callback.
    EXPECT_EQ(Con_RegConnectionStateCallback(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ecm->stateCallback.load(), callbackA);
    EXPECT_EQ(ecm->stateCallbackIpv6.load(), callbackB);
}

TEST_F(FacadeTest, GettersCheckTheirOutput)
{
    ASSERT_EQ(Con_Init(4), 0);
    EXPECT_EQ(Con_GetConnectionState(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Con_GetRxTxCount(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Con_SetConnectProfile(nullptr), PEM_ERROR_INVALID_PARAMETER);
    // The ECM object keeps no second profile.
    ConnectProfile profile{};
    EXPECT_EQ(Con_SetConnectProfile2(&profile), PEM_ERROR_NOT_SUPPORTED);
    u32 code = 5;
    EXPECT_EQ(Con_GetConnectErrorCode(&code), 0);
    EXPECT_EQ(code, 0u);
}

TEST(ConnectObjCommon, DefaultOperationsKeepTheRecords)
{
    ConnectObj* obj = newConnectObjCommon();
    ASSERT_NE(obj, nullptr);
    ConnectProfile p{};
    p.pdpType = 3;
    EXPECT_EQ(obj->SetConnectProfile(&p, obj), 0);
    EXPECT_EQ(obj->connectProfile.pdpType, 3);
    // In state 2 the profile call that has just succeeded is refused with the same arguments.
    obj->connectionState = 2;
    EXPECT_EQ(obj->SetConnectProfile(&p, obj), PEM_ERROR_FALSE);
    EXPECT_EQ(obj->Connect(obj), PEM_ERROR_FALSE);
    ConnectionNetworkAdapterInfo info{};
    EXPECT_EQ(obj->GetConnectionNetworkAdapterInfo(&info, obj), PEM_ERROR_FALSE);
    // The facade never held this object, so the test releases it through its own pointer, and obj
    // is not used after that.
    EXPECT_EQ(obj->Free(obj), 0);
    EXPECT_EQ(newConnectObj(2), nullptr);
    EXPECT_EQ(newConnectObj(3), nullptr);
}

} // namespace
