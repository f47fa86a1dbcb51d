// The controller and device objects through the real SDK libraries against
// the simulated modem: table slots against the export lists, insertion,
// open and close, no poll at rest, removal, arrival and removal within the
// second at the shipped pace, re-insertion, and SDK notices
// arriving as the adapter's events.
#include "AdapterFixture.h"

#include <fcntl.h>
#include <fstream>
#include <set>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/RaxDevice.h"
#include "SdkApi/LoadLibrary.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"

namespace adaptertest {
namespace {

std::set<std::string> exportList(const std::string& library)
{
    std::ifstream in(std::string(PEM_SOURCE_DIR) + "/sdk/api/exports/" + library + ".txt");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        names.insert(line.substr(b, line.find_last_not_of(" \t\r") - b + 1));
    }
    return names;
}

using AdapterControllerTest = AdapterSimTest;

// Every slot whose name the library exports is filled, every other one is
// empty and listed; slots without a name stay empty.
TEST_F(AdapterControllerTest, EverySlotIsFilledOrListedAgainstTheExportLists)
{
    startModem();
    ASSERT_EQ(controller().Init(), 0);
    struct Table {
        const char* library;
        SdkTableNames names;
        const void* slots;
    } tables[] = {{"PemSdk", SdkApiSlotNames(), &qSdkApi},
                  {"PemDevManager", DeviceApiSlotNames(), &qDeviceApi},
                  {"PemCodec", CodecApiSlotNames(), &qCodecApi},
                  {"PemVousb", VousbApiSlotNames(), &qVousbApi}};
    for (const auto& table : tables) {
        const auto exported = exportList(table.library);
        const auto* slots = static_cast<void* const*>(table.slots);
        EXPECT_NE(slots[0], nullptr) << table.library;
        std::string empty;
        for (int i = 1; i < table.names.count; ++i) {
            const char* name = table.names.names[i];
            if (name == nullptr) {
                EXPECT_EQ(slots[i], nullptr) << table.library << " slot " << i;
                continue;
            }
            if (exported.count(name))
                EXPECT_NE(slots[i], nullptr) << table.library << " exports " << name << " but slot " << i << " is empty";
            else {
                EXPECT_EQ(slots[i], nullptr) << table.library << " slot " << i << " " << name;
                empty += std::string(" ") + name;
            }
        }
        std::cout << table.library << ".so slots left empty:" << (empty.empty() ? " none" : empty) << "\n";
    }
    // Names no library exports.
    for (KvProc slot : {qSdkApi.KV_GetUIVersion, qSdkApi.KV_ScanBackgroundLTENetwork, qSdkApi.KV_SetCeregNotifyCallback,
                        qSdkApi.KV_SetCgregNotifyCallback, qSdkApi.KV_GetLteNetworkPreference,
                        qSdkApi.KV_SetLteNetworkPreference, qSdkApi.KV_SetMoreSmsSendTip,
                        qSdkApi.KV_SendUnreadSmsStateNotification})
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(qWifiApi.hLibrary, nullptr);
    EXPECT_EQ(qNetDataApi.hLibrary, nullptr);
    // What the report lists is exactly the named slots left empty.
    const auto report = GetSdkLoadReport();
    EXPECT_TRUE(report.missingLibraries.empty());
    EXPECT_NE(std::find(report.missingExports.begin(), report.missingExports.end(), "PemSdk.so:KV_GetUIVersion"),
              report.missingExports.end());
}

TEST_F(AdapterControllerTest, ModemInsertedOpenedClosedRemovedAndInsertedAgain)
{
    startModem();
    IAbstractDevice* device = initAndWaitForModem();
    ASSERT_NE(device, nullptr);
    // The test holds the device past its removal; the controller lets it go.
    DevicePtr held = controller().GetRaxDevice(std::wstring(kAtPort));
    const std::weak_ptr<IAbstractDevice> watch = held;
    EXPECT_TRUE(controller().IsInited());
    const auto inserted = recorder.events();
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].device, kAtPort);
    EXPECT_EQ(controller().GetRaxDevice(5).get(), device) << "any index names the first port's device";

    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_TRUE(device->IsOpened());
    EXPECT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS) << "a second open changes nothing";
    const DatacardInfo card = device->GetFunctorMgr()->GetCardFunctor()->GetDatacardInfo();
    EXPECT_EQ(card.m_Base.m_Manufacturer, L"PEM Mobile");
    EXPECT_EQ(card.m_Wcdma.m_Imei, L"356938035643809");
    EXPECT_EQ(device->GetDeviceName(), kAtPort);
    EXPECT_EQ(device->Close(), 0);
    EXPECT_FALSE(device->IsOpened());
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS) << "the port opens again after a close";

    // At rest the monitor sleeps until the device folder changes: over fifteen
    // poll intervals (20 ms each here) it polls at most once and raises nothing.
    const auto polls = controller().PollCount();
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(controller().PollCount(), polls + 1) << "an unchanged folder wakes no poll";
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_CONTROLLER_INSERTED), 1u);

    sim->unplug();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED));
    EXPECT_EQ(recorder.events().back().device, kAtPort);
    EXPECT_FALSE(device->IsOpened()) << "a removed device is closed";
    EXPECT_EQ(controller().GetRaxDevice(std::wstring(kAtPort)), nullptr);
    EXPECT_TRUE(controller().GetPortStrVector().empty());
    held.reset();
    // The monitor lets its own pointer go right after raising the removal.
    for (int i = 0; i < 200 && !watch.expired(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(watch.expired()) << "a removed device is freed once its last holder lets it go";

    sim->replug();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2));
    IAbstractDevice* again = controller().GetRaxDevice(std::wstring(kAtPort)).get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, device) << "a returning port gets a new device";
    int opened = KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    for (int i = 0; i < 50 && opened != KIV_RAX_ERROR_SUCCESS; ++i) {
        opened = again->Open();
        if (opened != KIV_RAX_ERROR_SUCCESS) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(opened, KIV_RAX_ERROR_SUCCESS);
}

// At the shipped pace (a poll a second, a minute at rest) a modem plugged in or
// pulled out is still seen within the second: the folder's change wakes the poll.
TEST_F(AdapterControllerTest, PortsThatComeAndGoAreSeenWithinTheSecondAtTheShippedPace)
{
    adapter_timing::SetScalePerMille(1000);
    startModem();
    controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
    ASSERT_EQ(controller().Init(), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED));
    std::this_thread::sleep_for(1500ms); // the list has settled: the monitor sleeps
    for (int round = 1; round <= 2; ++round) {
        const auto unplugged = std::chrono::steady_clock::now();
        sim->unplug();
        ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED, round, 1s)) << "round " << round;
        EXPECT_LT(std::chrono::steady_clock::now() - unplugged, 1s);
        std::this_thread::sleep_for(1500ms);
        const auto plugged = std::chrono::steady_clock::now();
        sim->replug();
        ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, round + 1, 1s)) << "round " << round;
        EXPECT_LT(std::chrono::steady_clock::now() - plugged, 1s);
        std::this_thread::sleep_for(1500ms);
    }
}

// Regression: a modem pulled out and plugged in again between two polls kept its
// port's name, so the old device stayed on a terminal that no longer answered and
// the program said "not answering" for good. Another terminal behind the same name
// (swapped in one step here, so no poll can see the name missing) is a removal and
// an insertion.
TEST_F(AdapterControllerTest, APortReplacedBetweenTwoPollsIsRemovedAndInsertedAgain)
{
    startModem();
    ASSERT_NE(initAndWaitForModem(), nullptr);
    const DevicePtr before = controller().GetRaxDevice(std::wstring(kAtPort));
    ASSERT_EQ(recorder.count(KIV_RAX_CALLBACK_CONTROLLER_INSERTED), 1u);

    const int other = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::grantpt(other), 0);
    ASSERT_EQ(::unlockpt(other), 0);
    const std::string swap = root.file("dev/swap");
    ASSERT_EQ(::symlink(::ptsname(other), swap.c_str()), 0);
    ASSERT_EQ(::rename(swap.c_str(), root.file("dev/atttyUSB0").c_str()), 0);

    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED, 1, 5s));
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2, 5s));
    const DevicePtr after = controller().GetRaxDevice(std::wstring(kAtPort));
    EXPECT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the terminal behind the name is a new device";
    ::close(other);
}

// Regression: a port whose line broke while its name stayed (the terminal gone, the
// link left pointing nowhere; the open port reads end of file) changed nothing in the
// device folder, so at the shipped pace the removal waited for the quiet poll ten
// minutes later and the program meanwhile kept the device on a dead port. The break
// is a removal at once, and the port's return an insertion.
TEST_F(AdapterControllerTest, APortWhoseLineBreaksWhileItsNameStaysIsRemovedAndItsReturnInserted)
{
    adapter_timing::SetScalePerMille(1000);
    startModem();
    ASSERT_NE(openOnline(), nullptr);
    const DevicePtr broken = controller().GetRaxDevice(std::wstring(kAtPort));
    std::this_thread::sleep_for(1500ms); // the list has settled: the monitor sleeps

    sim->hangUpPorts();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED, 1, 5s));
    EXPECT_EQ(recorder.events().back().device, kAtPort);
    EXPECT_FALSE(broken->IsOpened()) << "the device on the dead port is closed";
    EXPECT_EQ(controller().GetRaxDevice(std::wstring(kAtPort)), nullptr);

    sim->replug();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2, 5s));
    const DevicePtr back = controller().GetRaxDevice(std::wstring(kAtPort));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, broken);
    EXPECT_EQ(back->Open(), KIV_RAX_ERROR_SUCCESS);
}

// Regression: a refused attach was reported as a successful start (0), and the
// program then waited for a modem the SDK would never show.
TEST_F(AdapterControllerTest, RefusedAttachIsReportedAndASecondInitIsNoFailure)
{
    startModem();
    ASSERT_TRUE(LoadR19QSdkDll());
    ASSERT_EQ(qSdkApi.KV_SdkAttach(), PEM_ERROR_SUCCESS); // someone else attached first
    EXPECT_EQ(controller().Init(), 2);
    EXPECT_FALSE(controller().IsInited());
    ASSERT_EQ(qSdkApi.KV_SdkDetach(), PEM_ERROR_SUCCESS);

    ASSERT_EQ(controller().Init(), 0);
    EXPECT_TRUE(controller().IsInited());
    EXPECT_EQ(controller().Init(), 0) << "the controller's own attach is no refusal";
}

// Regression: with two AT ports, the loss of the second one went unnoticed
// because the scan stopped at the first known name.
TEST_F(AdapterControllerTest, LosingOneOfTwoPortsRaisesItsRemoval)
{
    startModem("[ports]\nat = 0, 3\nmodem = 1\n");
    controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
    ASSERT_EQ(controller().Init(), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2));
    const auto events = recorder.events();
    EXPECT_EQ(events[0].device, L"/dev/atttyUSB0");
    EXPECT_EQ(events[1].device, L"/dev/atttyUSB3");

    ASSERT_EQ(unlink(root.file("dev/atttyUSB3").c_str()), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED));
    EXPECT_EQ(recorder.events().back().device, L"/dev/atttyUSB3");
    EXPECT_EQ(controller().GetPortStrVector(), std::vector<std::wstring>{L"/dev/atttyUSB0"});
    EXPECT_NE(controller().GetRaxDevice(std::wstring(L"/dev/atttyUSB0")), nullptr);
}

// Regression: a device built for the second port opened the controller's
// first port and took its name.
TEST_F(AdapterControllerTest, DeviceOpensItsOwnPort)
{
    startModem("[ports]\nat = 0, 3\nmodem = 1\n");
    controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
    ASSERT_EQ(controller().Init(), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2));
    IAbstractDevice* second = controller().GetRaxDevice(std::wstring(L"/dev/atttyUSB3")).get();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->Open(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(second->GetDeviceName(), L"/dev/atttyUSB3");
    EXPECT_FALSE(sim->commands(modemsim::PortId{modemsim::Role::At, 3}).empty());
    EXPECT_TRUE(sim->commands(modemsim::PortId{modemsim::Role::At, 0}).empty());
    second->Close();
}

// Unplugging an idle second modem leaves the first one's session alone: no
// SDK-wide service is ended by the idle device's teardown (no +CREG switched
// off on the first modem, its audio path stays open), and the first modem's
// notices still reach it.
TEST_F(AdapterControllerTest, IdleSecondModemGoingLeavesTheFirstOnesSession)
{
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_Tsp=1\n");
    root.write("vousb-capture.raw", std::string(8000, '\x11'));
    startModem("[ports]\nat = 0, 4\nmodem = 1\nvoice = 3\n[voice]\nframe_ms = 5\n");
    controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
    ASSERT_EQ(controller().Init(), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, 2));
    const DevicePtr first = controller().GetRaxDevice(std::wstring(kAtPort));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Open(), KIV_RAX_ERROR_SUCCESS);
    auto* rax = dynamic_cast<IRaxDevice*>(first.get());
    rax->GetRaxFunctorMgr()->Network().InitNetworkSetting();
    ASSERT_EQ(rax->GetRaxFunctorMgr()->Voice().OpenVousb(), KIV_RAX_ERROR_SUCCESS);
    sim->clearTranscript();

    ASSERT_EQ(unlink(root.file("dev/atttyUSB4").c_str()), 0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED));
    EXPECT_EQ(recorder.events().back().device, L"/dev/atttyUSB4");
    for (const std::string& line : sim->commands()) EXPECT_NE(line, "AT+CREG=0");
    ASSERT_NE(qVousbApi.KV_GetVousbInitStatus, nullptr);
    EXPECT_NE(qVousbApi.KV_GetVousbInitStatus(), 0) << "the first modem's audio path is still open";

    sim->injectUnsolicited("+CREG: 5,\"1A2B\",\"00C3D4E5\"");
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION));
    EXPECT_EQ(recorder.events().back().device, kAtPort);
    first->Close();
}

// A registration notice from the modem reaches the listeners as event 2087
// of the device, and its fields are there to read.
TEST_F(AdapterControllerTest, RegistrationNoticeArrivesAsEventWithItsFields)
{
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_Tsp=1\n");
    startModem();
    IAbstractDevice* device = initAndWaitForModem();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    auto* rax = dynamic_cast<IRaxDevice*>(device);
    rax->GetRaxFunctorMgr()->Network().InitNetworkSetting();

    sim->injectUnsolicited("+CREG: 5,\"1A2B\",\"00C3D4E5\"");
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION));
    EXPECT_EQ(recorder.events().back().device, kAtPort);
    const CiLacInfo notice = device->GetFunctorMgr()->GetNetworkSettingFunctor()->GetCiLacInfo();
    EXPECT_EQ(notice.m_Status, 5);
    EXPECT_STREQ(notice.m_Lac, "1A2B");
    EXPECT_STREQ(notice.m_CellId, "00C3D4E5");
    device->Close();
}

TEST_F(AdapterControllerTest, ClosedDeviceRaisesToNobodyUntilAListenerIsAddedAgain)
{
    startModem();
    IAbstractDevice* device = initAndWaitForModem();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    auto* rax = dynamic_cast<IRaxDevice*>(device);
    rax->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY), 1u) << "the device copied the controller's listeners";
    device->Close();
    rax->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY), 1u);
    rax->AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY, &recorder);
    rax->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY), 2u);
}

} // namespace
} // namespace adaptertest
