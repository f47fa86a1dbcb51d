/*
 * Fixes the text returned for each error code and the behaviour of the state level that the SDK's
 * calls depend on. The level runs from 0 to 6, from nothing attached to connected, and each step
 * has a setter and a test of its own. Separate init flags combine with the level in the check
 * functions, which return an error code or 0. Level and flags persist between calls, so the tests
 * set the level with _KVS_SetKvsState before each case instead of relying on what ran earlier.
 */
#include "Public/KVS_State.h"
#include "pem/PemErrors.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct NamedCode {
    s32 code;
    const char* name;
};

// The names callers and logs rely on, spelling included.
const NamedCode kCodes[] = {
    {0, "PEM_ERROR_SUCCESS"}, {1, "PEM_ERROR_FALSE"}, {2, "PEM_ERROR_SDK_ATTAACHED"},
    {3, "PEM_ERROR_NOT_ATTACHED"}, {4, "PEM_ERROR_DEVICE_OPENED"}, {5, "PEM_ERROR_DEVICE_NOT_EXIST"},
    {6, "PEM_ERROR_DEVICE_NOT_CLOSED"}, {7, "PEM_ERROR_DEVICE_NOT_OPENED"},
    {8, "PEM_ERROR_DEVICE_NOT_ONLINE"}, {9, "PEM_ERROR_SIM_NOT_READY"}, {10, "PEM_ERROR_NO_SERVICE"},
    {11, "PEM_ERROR_DATA_DISCONNECTED"}, {12, "PEM_ERROR_DATA_CONNECTED"},
    {13, "PEM_ERROR_INVALID_PARAMETER"}, {14, "PEM_ERROR_WRITE_DATA_FAILED"},
    {15, "PEM_ERROR_PORT_NOT_OPEN"}, {16, "PEM_ERROR_MODEM_NOT_READY"},
    {17, "PEM_ERROR_PTHREAD_OPERATION"}, {18, "PEM_ERROR_STRING_SIZE_TOO_SMALL"},
    {19, "PEM_ERROR_BK_FAIL"}, {20, "PEM_ERROR_BK_INVALID_ARG"}, {21, "PEM_ERROR_BK_COMM_NOT_OPEN"},
    {22, "PEM_ERROR_BK_SEND_ERROR"}, {23, "PEM_ERROR_BK_PARSE_FAIL"},
    {24, "PEM_ERROR_SETTING_CPIN_INCORRECT_PASS"}, {25, "PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED"},
    {26, "PEM_ERROR_SETTING_CPIN_SIM_FAILURE"}, {27, "PEM_ERROR_SETTING_CPIN_SIM_BUSY"},
    {28, "PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED"}, {29, "PEM_ERROR_SETTING_UNKNOWN"},
    {30, "PEM_ERROR_NOT_SUPPORTED"}, {31, "PEM_ERROR_INVALID_ERROR"}, {32, "PEM_ERROR_COMM_FAILURE"},
    {33, "PEM_ERROR_NOT_INITIALIZED"}, {34, "PEM_ERROR_MEMORY_FULL"}, {35, "PEM_ERROR_NOT_STARTED"},
    {600, "PEM_ERROR_GPS_DISABLE"}, {601, "PEM_ERROR_INITIALIZED"}, {602, "PEM_ERROR_GPS_SESSION_BUSY"},
    {603, "PEM_ERROR_GPS_SESSION_IDLE"}, {604, "PEM_ERROR_XTRA_NOT_INITIALIZED"},
    {605, "PEM_ERROR_XTRA_INITIALIZED"}, {700, "PEM_ERROR_ONLY_EMERGENCT_CALL"},
    {701, "PEM_ERROR_INVALID_STATE"}, {800, "PEM_ERROR_OTHER_TYPE_INITIALIZED"},
    {801, "PEM_ERROR_SMS_NOT_SUPPORTED"}, {803, "PEM_ERROR_PB_NOT_SUPPORTED"},
    {804, "PEM_ERROR_CLIENT_NOT_READY"}, {805, "PEM_ERROR_CLIENT_INIT_FAILED"},
    {806, "PEM_ERROR_SIM_UNKNOWN"}, {807, "PEM_ERROR_SIM_NOT_INSERTED"},
    {808, "PEM_ERROR_SIM_PIN_REQUIRED"}, {809, "PEM_ERROR_SIM_PUK_REQUIRED"},
    {810, "PEM_ERROR_SIM_FAILURE"}, {811, "PEM_ERROR_SIM_BUSY"}, {812, "PEM_ERROR_SIM_INVALID"},
    {813, "PEM_ERROR_SERVER_START_FAILED"}, {814, "PEM_ERROR_OTHERCLIENT_ISUSING"},
};
// 36 codes from 0 to 35, 6 from 600, 2 from 700 and 14 from 800 with 802 left out make 58. A row
// lost or added by mistake stops the build.
static_assert(sizeof kCodes / sizeof kCodes[0] == 58);

TEST(ErrorString, EveryCodeHasItsName) {
    for (const auto& c : kCodes) EXPECT_STREQ(KV_GetErrorString(c.code), c.name) << c.code;
    // The enum carries the same values.
    EXPECT_EQ(PEM_ERROR_INVALID_PARAMETER, 13);
    EXPECT_EQ(PEM_ERROR_ONLY_EMERGENCT_CALL, 700);
    EXPECT_EQ(PEM_ERROR_OTHERCLIENT_ISUSING, 814);
}

TEST(ErrorString, UnknownCodes) {
    // Mostly the neighbours of the valid blocks: 36 follows 35, 599 and 606 enclose 600 to 605,
    // 802 is the gap between 801 and 803, and 815 follows the last code.
    for (s32 code : {-1, 36, 599, 606, 702, 802, 815, 100000}) {
        EXPECT_STREQ(KV_GetErrorString(code), "unkown error") << code;
    }
}

using Setter = int (*)(int);

// One call: at level from, setter(flag) must return result and leave the level at to.
struct LadderCase {
    u32 from;
    Setter setter;
    int flag;
    u32 to;
    int result;
};

TEST(StateLadder, StepsOnlyFromTheLevelBelow) {
    // Setting climbs one step and only from the level directly below. From the same level or
    // higher it changes nothing and returns 1, as with attached at level 3; from too low it
    // changes nothing and returns 0. Clearing drops to just below the step from any height, so
    // online cleared at 6 gives 2, and it returns 1 even when the level was already lower.
    const LadderCase cases[] = {
        {0, KVS_SetSdkAttached, 1, 1, 1},     {3, KVS_SetSdkAttached, 1, 3, 1},
        {4, KVS_SetSdkAttached, 0, 0, 1},     {0, KVS_SetSdkAttached, 0, 0, 1},
        {1, KVS_SetDeviceOpened, 1, 2, 1},    {0, KVS_SetDeviceOpened, 1, 0, 0},
        {5, KVS_SetDeviceOpened, 0, 1, 1},    {1, KVS_SetDeviceOpened, 0, 1, 1},
        {2, KVS_SetDeviceOnline, 1, 3, 1},    {1, KVS_SetDeviceOnline, 1, 1, 0},
        {6, KVS_SetDeviceOnline, 0, 2, 1},    {3, KVS_SetPinReady, 1, 4, 1},
        {2, KVS_SetPinReady, 1, 2, 0},        {4, KVS_SetPinReady, 0, 3, 1},
        {4, KVS_SetNetServiceReady, 1, 5, 1}, {3, KVS_SetNetServiceReady, 1, 3, 0},
        {6, KVS_SetNetServiceReady, 0, 4, 1}, {5, KVS_SetConnected, 1, 6, 1},
        // Regression: connected was set from any level, so a late session
        // report lifted the ladder of a closed device back up.
        {1, KVS_SetConnected, 1, 1, 0},       {0, KVS_SetConnected, 1, 0, 0},
        {6, KVS_SetConnected, 0, 5, 1},
        {4, KVS_SetConnected, 0, 4, 1},       {6, KVS_SetConnected, 1, 6, 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& tc = cases[i];
        _KVS_SetKvsState(tc.from);
        EXPECT_EQ(tc.setter(tc.flag), tc.result) << "case " << i;
        EXPECT_EQ(_KVS_GetKvsState(), tc.to) << "case " << i;
    }
}

TEST(StateLadder, TestsReadTheLevel) {
    using Test = int (*)();
    const Test tests[] = {KVS_IsSdkAttached, KVS_IsDeviceOpened, KVS_IsDeviceOnline,
                          KVS_IsPinReady, KVS_IsNetServiceReady, KVS_IsConnected};
    for (u32 level = 0; level <= 6; ++level) {
        _KVS_SetKvsState(level);
        // Test number t stands for level t + 1 and holds for all levels above it. At level 3 the
        // first three return 1 and the other three 0.
        for (u32 t = 0; t < 6; ++t) EXPECT_EQ(tests[t](), level >= t + 1 ? 1 : 0) << level << "/" << t;
    }
}

TEST(StateLadder, DiagFlagNeedsAnOpenDevice) {
    _KVS_SetKvsState(1);
    // The setter returns 1 although the flag reads 0 afterwards, so its result does not tell
    // whether the flag took effect.
    EXPECT_EQ(KVS_SetDiagDeviceOpened(1), 1);
    EXPECT_EQ(KVS_IsDiagDeviceOpened(), 0);
    // Level 2 is an opened device, the lowest level at which this test expects the flag to read 1.
    _KVS_SetKvsState(2);
    KVS_SetDiagDeviceOpened(1);
    EXPECT_EQ(KVS_IsDiagDeviceOpened(), 1);
    KVS_SetDiagDeviceOpened(0);
    EXPECT_EQ(KVS_IsDiagDeviceOpened(), 0);
}

// needed is the lowest level at which check passes once the flag is set, and refusal is the code
// it returns below that.
struct GuardCase {
    const char* name;
    int (*set)(int);
    int (*is)();
    int (*check)();
    u32 needed;
    int refusal;
};

TEST(StateLadder, GuardsRefuseUninitialisedAndTooLow) {
    // The refusal names the step that is missing: 7 is device not opened for level 2, 8 is not
    // online for level 3, 9 is SIM not ready for level 4.
    const GuardCase guards[] = {
        {"network", KVS_SetNetworkInit, KVS_IsNetworkInit, KVS_CheckNetworkInit, 3, 8},
        {"data", KVS_SetDataInit, KVS_IsDataInit, KVS_CheckDataInit, 2, 7},
        {"phonebook", KVS_SetPhonebookInit, KVS_IsPhonebookInit, KVS_CheckPhonebookInit, 4, 9},
        {"sms", KVS_SetSmsInit, KVS_IsSmsInit, KVS_CheckSmsInit, 4, 9},
        {"voice", KVS_SetVoiceInit, KVS_IsVoiceInit, KVS_CheckVoiceInit, 3, 8},
        {"gps", KVS_SetGpsInit, KVS_IsGpsInit, KVS_CheckGpsInit, 3, 8},
    };
    for (const auto& g : guards) {
        // These setters return the flag's new value, so 0 here is no failure, unlike in the ladder
        // setters.
        EXPECT_EQ(g.set(0), 0);
        for (u32 level = 0; level <= 6; ++level) {
            _KVS_SetKvsState(level);
            // The init flag is judged before the level: 33, not initialized, comes back even at
            // level 0, where the level alone would be refused too.
            EXPECT_EQ(g.check(), 33) << g.name << " level " << level;
        }
        EXPECT_EQ(g.set(1), 1);
        EXPECT_EQ(g.is(), 1);
        for (u32 level = 0; level <= 6; ++level) {
            _KVS_SetKvsState(level);
            // For sms, level 3 gives 9 and level 4 gives 0.
            EXPECT_EQ(g.check(), level < g.needed ? g.refusal : 0) << g.name << " level " << level;
        }
        // Cleared again so that the flag does not carry over into tests that run later in the same
        // process.
        g.set(0);
        EXPECT_EQ(g.is(), 0);
    }
}

} // namespace
