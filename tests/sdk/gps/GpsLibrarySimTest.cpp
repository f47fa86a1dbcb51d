// The GPS family through PemSdk.so against the simulated modem: exact command
// lines, the session and XTRA state rules, and notices reaching the caller's
// callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemGps.h"

namespace {

using namespace std::chrono_literals;
using pemtest::SdkLibrary;

// Drives the exported GPS functions of a loaded library while a simulated modem records the
// command lines it receives. The macro below fills a table of function pointers, taking each type
// from the header's declaration, and the fixture brings simulator, library and device up in that
// order for each test. Calls go out through the table and are checked by return code and by the
// last command recorded. Notices injected into the simulator come back through plain callbacks,
// which store them in one shared, locked record that the tests wait on.
#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))

struct GpsApi {
    // Looks every function up once, at construction. The reference to the library is not kept, so
    // whoever owns the table must keep the library loaded for as long as the pointers are called.
    explicit GpsApi(const SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(InitGpsService), PEM_BIND(UninitGpsService), PEM_BIND(SetGpsState),
          PEM_BIND(GetGpsState), PEM_BIND(StartGpsSession), PEM_BIND(StopGpsSession), PEM_BIND(GetGpsSessionMode),
          PEM_BIND(SetGpsQOS), PEM_BIND(GetGpsQOS), PEM_BIND(SetGpsFixRate), PEM_BIND(GetGpsFixRate),
          PEM_BIND(GetAGpsServer), PEM_BIND(SetAGpsServer), PEM_BIND(GpsInjectTimeReference),
          PEM_BIND(InitXTRAService), PEM_BIND(GetXTRAValidity), PEM_BIND(SetXTRAAutomaticDownload),
          PEM_BIND(GetXTRAAutomaticDownload), PEM_BIND(SetGpsDataChangeCallback), PEM_BIND(SetGpsErrorCallback),
          PEM_BIND(SetGpsEventCallback)
    {
    }
    decltype(&::KV_SdkAttach) SdkAttach;
    decltype(&::KV_SdkDetach) SdkDetach;
    decltype(&::KV_OpenDevice) OpenDevice;
    decltype(&::KV_StartDevice) StartDevice;
    decltype(&::KV_CloseDevice) CloseDevice;
    decltype(&::KV_InitGpsService) InitGpsService;
    decltype(&::KV_UninitGpsService) UninitGpsService;
    decltype(&::KV_SetGpsState) SetGpsState;
    decltype(&::KV_GetGpsState) GetGpsState;
    decltype(&::KV_StartGpsSession) StartGpsSession;
    decltype(&::KV_StopGpsSession) StopGpsSession;
    decltype(&::KV_GetGpsSessionMode) GetGpsSessionMode;
    decltype(&::KV_SetGpsQOS) SetGpsQOS;
    decltype(&::KV_GetGpsQOS) GetGpsQOS;
    decltype(&::KV_SetGpsFixRate) SetGpsFixRate;
    decltype(&::KV_GetGpsFixRate) GetGpsFixRate;
    decltype(&::KV_GetAGpsServer) GetAGpsServer;
    decltype(&::KV_SetAGpsServer) SetAGpsServer;
    decltype(&::KV_GpsInjectTimeReference) GpsInjectTimeReference;
    decltype(&::KV_InitXTRAService) InitXTRAService;
    decltype(&::KV_GetXTRAValidity) GetXTRAValidity;
    decltype(&::KV_SetXTRAAutomaticDownload) SetXTRAAutomaticDownload;
    decltype(&::KV_GetXTRAAutomaticDownload) GetXTRAAutomaticDownload;
    decltype(&::KV_SetGpsDataChangeCallback) SetGpsDataChangeCallback;
    decltype(&::KV_SetGpsErrorCallback) SetGpsErrorCallback;
    decltype(&::KV_SetGpsEventCallback) SetGpsEventCallback;
};
#undef PEM_BIND

// What the callbacks saw.
struct Seen {
    // Guards the three lists below. The callbacks are bare function pointers with no context
    // argument, so what they record has to live in a global.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::vector<s32>> positions;
    std::vector<s32> errors;
    // Nothing clears these lists between tests. The exact counts checked later hold because a
    // single test registers the callbacks.
    std::vector<s32> events;
} g_seen;

// Stores the seven values in the order received, so index 0 is the longitude and index 4 the
// altitude. Note that latH comes before lonH, the reverse of the first two arguments.
void onPosition(s32 lon, s32 lat, s32 latH, s32 lonH, s32 alt, s32 hU, s32 vU)
{
    std::lock_guard lock(g_seen.m);
    g_seen.positions.push_back({lon, lat, latH, lonH, alt, hU, vU});
    g_seen.cv.notify_all();
}
void onError(s32 code)
{
    std::lock_guard lock(g_seen.m);
    g_seen.errors.push_back(code);
    g_seen.cv.notify_all();
}
void onEvent(s32 code)
{
    std::lock_guard lock(g_seen.m);
    g_seen.events.push_back(code);
    g_seen.cv.notify_all();
}

// Returns the predicate's last result, so false means five seconds passed without it holding. The
// predicate is tested before the first wait, so a notice that arrived earlier is not missed. It
// runs with the mutex held and must not lock it again.
template <class Pred>
bool waitSeen(Pred pred)
{
    std::unique_lock lock(g_seen.m);
    return g_seen.cv.wait_for(lock, 5s, pred);
}

class GpsLibrarySimTest : public pemtest::TempRootTest {
protected:
    // The simulator has to be running before the device is opened, since it plays the modem behind
    // that path. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        lib = std::make_unique<SdkLibrary>("PemSdk.so");
        api = std::make_unique<GpsApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->OpenDevice("/dev/atttyUSB0"), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
    }
    // Results are ignored because tests end in different states: stopping an idle session, for
    // instance, just returns an error. The session is stopped first because UninitGpsService is
    // refused while one runs.
    void TearDown() override
    {
        api->StopGpsSession();
        api->UninitGpsService();
        api->CloseDevice();
        api->SdkDetach();
    }
    // Needs at least one recorded command, as back() on an empty list is undefined.
    std::string lastCommand() const { return sim->commands().back(); }

    // Members are destroyed in reverse order: the function table goes first, then the library it
    // points into, and the simulator last.
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<SdkLibrary> lib;
    std::unique_ptr<GpsApi> api;
};

TEST_F(GpsLibrarySimTest, SessionReportsFixesAndFollowsTheStateRules)
{
    ASSERT_EQ(api->SetGpsDataChangeCallback(onPosition), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SetGpsErrorCallback(onError), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SetGpsEventCallback(onEvent), PEM_ERROR_SUCCESS);
    // A null error callback is refused and the registered one stays in place, as the error notice
    // received further down shows. The event callback differs: null is accepted there and ends
    // forwarding.
    EXPECT_EQ(api->SetGpsErrorCallback(nullptr), PEM_ERROR_FALSE);
    EXPECT_EQ(api->StartGpsSession(1), PEM_ERROR_NOT_INITIALIZED);

    // The receiver is off: initialisation fails and leaves the service uninitialised.
    EXPECT_EQ(api->InitGpsService(), PEM_ERROR_FALSE);
    EXPECT_EQ(api->StartGpsSession(1), PEM_ERROR_NOT_INITIALIZED);

    ASSERT_EQ(api->SetGpsState(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGSTATE=1");
    ASSERT_EQ(api->InitGpsService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->InitGpsService(), PEM_ERROR_INITIALIZED);

    // Mode 0 is refused as a start mode; on the wire, AT+ZGRUN=0 is what StopGpsSession sends.
    EXPECT_EQ(api->StartGpsSession(0), PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(api->StartGpsSession(2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGRUN=2");
    ASSERT_TRUE(waitSeen([] { return !g_seen.positions.empty(); }));
    {
        std::lock_guard lock(g_seen.m);
        EXPECT_EQ(g_seen.positions.front(), (std::vector<s32>{11358000, 48137000, 0, 0, 520, 12, 20}));
    }
    sim->injectUnsolicited("+ZGPSERROR: 7");
    ASSERT_TRUE(waitSeen([] { return !g_seen.errors.empty(); }));
    EXPECT_EQ(g_seen.errors.front(), 7);
    sim->injectUnsolicited("+GPSEVENT: 3");
    ASSERT_TRUE(waitSeen([] { return !g_seen.events.empty(); }));
    EXPECT_EQ(g_seen.events.front(), 3);
    ASSERT_EQ(api->SetGpsEventCallback(nullptr), PEM_ERROR_SUCCESS); // forwarding off
    sim->injectUnsolicited("+GPSEVENT: 4");
    // This error serves as a marker. It is injected after event 4, so once it has been seen, an
    // event that was still being forwarded would have been recorded too, given that notices are
    // handled in order.
    sim->injectUnsolicited("+ZGPSERROR: 8");
    ASSERT_TRUE(waitSeen([] { return g_seen.errors.size() == 2; }));
    EXPECT_EQ(g_seen.events.size(), 1u);

    s32 mode = -1;
    ASSERT_EQ(api->GetGpsSessionMode(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 2);
    // Taken before the three refused calls, so that an unchanged count proves they were rejected
    // without reaching the modem. SetGpsState(0) comes after the comparison and is not covered by
    // it.
    const size_t before = sim->commands().size();
    EXPECT_EQ(api->StartGpsSession(1), PEM_ERROR_GPS_SESSION_BUSY);
    EXPECT_EQ(api->SetGpsQOS(50, 3), PEM_ERROR_GPS_SESSION_BUSY);
    EXPECT_EQ(api->UninitGpsService(), PEM_ERROR_GPS_SESSION_BUSY);
    EXPECT_EQ(sim->commands().size(), before); // nothing sent
    EXPECT_EQ(api->SetGpsState(0), PEM_ERROR_GPS_SESSION_BUSY); // switched off, still busy

    ASSERT_EQ(api->StopGpsSession(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGRUN=0");
    EXPECT_EQ(api->StopGpsSession(), PEM_ERROR_GPS_SESSION_IDLE);
}

TEST_F(GpsLibrarySimTest, SettingsTravelAsTheModemExpects)
{
    ASSERT_EQ(api->SetGpsState(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->InitGpsService(), PEM_ERROR_SUCCESS);

    // The level is a single octet, so 300 wraps to 300 - 256 = 44, and 44 is what the command
    // carries and the later query returns.
    ASSERT_EQ(api->SetGpsQOS(30, static_cast<u8>(300)), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGQOS=30,44");
    s32 accuracy = 0, level = 0;
    ASSERT_EQ(api->GetGpsQOS(&accuracy, &level), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGQOS=?");
    EXPECT_EQ(accuracy, 30);
    EXPECT_EQ(level, 44);

    ASSERT_EQ(api->SetGpsFixRate(10, 5), PEM_ERROR_SUCCESS);
    s32 fixes = 0, interval = 0;
    ASSERT_EQ(api->GetGpsFixRate(&fixes, &interval), PEM_ERROR_SUCCESS);
    EXPECT_EQ(fixes, 10);
    EXPECT_EQ(interval, 5);

    // 5000000000 is above 4294967295, the largest 32-bit value. Cut to 32 bits it would be sent as
    // 705032704, so the exact text shows that the full width survives.
    ASSERT_EQ(api->GpsInjectTimeReference(5000000000ull, 2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGTIMEINJ=5000000000,2");

    ASSERT_EQ(api->SetAGpsServer("supl.pem.example:7275"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZGURL=supl.pem.example:7275");
    EXPECT_EQ(api->SetAGpsServer("a\"b"), PEM_ERROR_INVALID_PARAMETER);
    // A line break would end the command early and let the rest run as a second command, so the
    // address is refused.
    EXPECT_EQ(api->SetAGpsServer("a\r\nAT+CFUN=0"), PEM_ERROR_INVALID_PARAMETER);
    // Sets the address in the modem's own state, so the read is tested without going through
    // SetAGpsServer.
    sim->withState([](modemsim::ModemState& s) { s.gps.server = "my server with blanks"; });
    char server[64];
    // The filler makes writes visible: a byte that still holds x was not touched.
    std::memset(server, 'x', sizeof server);
    ASSERT_EQ(api->GetAGpsServer(10, server), PEM_ERROR_SUCCESS);
    // With a size of 10 the 21-character address is cut and no terminator is added, so the string
    // is built with an explicit length. The later call with 64 bytes has room for the terminator
    // that EXPECT_STREQ relies on.
    EXPECT_EQ(std::string(server, 10), "my server ");
    EXPECT_EQ(server[10], 'x'); // exactly `size` bytes copied
    ASSERT_EQ(api->GetAGpsServer(sizeof server, server), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(server, "my server with blanks");
}

TEST_F(GpsLibrarySimTest, XtraValidityComesFromTheLastNotice)
{
    ASSERT_EQ(api->SetGpsState(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->InitGpsService(), PEM_ERROR_SUCCESS);
    // The starting values differ from all the expected ones, so a call that succeeds without
    // filling them in cannot pass.
    u16 week = 1, offset = 1, duration = 1;
    EXPECT_EQ(api->GetXTRAValidity(&week, &offset, &duration), PEM_ERROR_XTRA_NOT_INITIALIZED);
    ASSERT_EQ(api->InitXTRAService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+zgquery");

    // The query's notice arrives after its OK; poll the values it leaves.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        ASSERT_EQ(api->GetXTRAValidity(&week, &offset, &duration), PEM_ERROR_SUCCESS);
        // The week tells that the notice has been processed. If it does not come in time, the loop
        // ends at the deadline and the checks below report the values last read.
        if (week == 2245) break;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(week, 2245);
    EXPECT_EQ(offset, 3600);
    EXPECT_EQ(duration, 168);

    ASSERT_EQ(api->SetXTRAAutomaticDownload(1, 48), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+zgautodown=1,48");
    s32 enabled = 0, interval = 0;
    ASSERT_EQ(api->GetXTRAAutomaticDownload(&enabled, &interval), PEM_ERROR_SUCCESS);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(interval, 48);
}

} // namespace
