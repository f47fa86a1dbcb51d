#pragma once
// The network family of a loaded SDK library, bound by name, with a
// simulated modem and the road to an initialised network service: attach,
// open, start, KV_InitNetWorkService. The library keeps the product's
// intervals (a refresh pass every 10 s).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemNetwork.h"

namespace pemtest::network {

#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))

struct NetworkApi {
    explicit NetworkApi(const SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(InitNetWorkService), PEM_BIND(UninitNetWorkService),
          PEM_BIND(GetSignalStrength), PEM_BIND(GetRFInfo), PEM_BIND(GetServingNetwork), PEM_BIND(GetHomeNetwork),
          PEM_BIND(GetNetworkPreference), PEM_BIND(SetNetworkPreference), PEM_BIND(SetNetworkZdsntPreference),
          PEM_BIND(GetNetworkBandPreference), PEM_BIND(SetNetworkBandPreference), PEM_BIND(ScanNetwork),
          PEM_BIND(SetNetworkRegistrationMode), PEM_BIND(SetDomainAttachMode), PEM_BIND(SetCregMode),
          PEM_BIND(GetCregMode), PEM_BIND(SetCregNotifyCallback), PEM_BIND(GetSpnInfo), PEM_BIND(GetZRSSIInfo),
          PEM_BIND(GetCellInfo), PEM_BIND(RefreshNetworkInfo)
    {
    }
    decltype(&::KV_SdkAttach) SdkAttach;
    decltype(&::KV_SdkDetach) SdkDetach;
    decltype(&::KV_OpenDevice) OpenDevice;
    decltype(&::KV_StartDevice) StartDevice;
    decltype(&::KV_CloseDevice) CloseDevice;
    decltype(&::KV_InitNetWorkService) InitNetWorkService;
    decltype(&::KV_UninitNetWorkService) UninitNetWorkService;
    decltype(&::KV_GetSignalStrength) GetSignalStrength;
    decltype(&::KV_GetRFInfo) GetRFInfo;
    decltype(&::KV_GetServingNetwork) GetServingNetwork;
    decltype(&::KV_GetHomeNetwork) GetHomeNetwork;
    decltype(&::KV_GetNetworkPreference) GetNetworkPreference;
    decltype(&::KV_SetNetworkPreference) SetNetworkPreference;
    decltype(&::KV_SetNetworkZdsntPreference) SetNetworkZdsntPreference;
    decltype(&::KV_GetNetworkBandPreference) GetNetworkBandPreference;
    decltype(&::KV_SetNetworkBandPreference) SetNetworkBandPreference;
    decltype(&::KV_ScanNetwork) ScanNetwork;
    decltype(&::KV_SetNetworkRegistrationMode) SetNetworkRegistrationMode;
    decltype(&::KV_SetDomainAttachMode) SetDomainAttachMode;
    decltype(&::KV_SetCregMode) SetCregMode;
    decltype(&::KV_GetCregMode) GetCregMode;
    decltype(&::KV_SetCregNotifyCallback) SetCregNotifyCallback;
    decltype(&::KV_GetSpnInfo) GetSpnInfo;
    decltype(&::KV_GetZRSSIInfo) GetZRSSIInfo;
    decltype(&::KV_GetCellInfo) GetCellInfo;
    decltype(&::KV_RefreshNetworkInfo) RefreshNetworkInfo;
};

#undef PEM_BIND

// What KV_GetServingNetwork reports.
struct ServingNetwork {
    s32 state = -1, cs = -1, ps = -1, ran = -1, roaming = -1;
    u16 mcc = 0, mnc = 0;
    std::string networkType;
    std::string operatorName;
};

class NetworkLibraryTest : public TempRootTest {
protected:
    // config: the [FEATURE] lines of config.ini (the modem family flags).
    void start(const std::string& profile, const std::string& config = {})
    {
        root.write("config.ini", "[FEATURE]\n" + config);
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        sim->start();
        lib = std::make_unique<SdkLibrary>("PemSdk.so");
        api = std::make_unique<NetworkApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->InitNetWorkService(), PEM_ERROR_SUCCESS);
    }

    void TearDown() override
    {
        if (!api) return;
        api->UninitNetWorkService();
        api->CloseDevice();
        api->SdkDetach();
    }

    ServingNetwork serving() const
    {
        ServingNetwork s;
        char name[20] = {};
        char operatorName[100] = {};
        EXPECT_EQ(api->GetServingNetwork(&s.state, &s.cs, &s.ps, &s.ran, &s.roaming, &s.mcc, &s.mnc, sizeof name,
                                         name, sizeof operatorName, operatorName),
                  PEM_ERROR_SUCCESS);
        s.networkType = name;
        s.operatorName = operatorName;
        return s;
    }

    std::pair<s32, std::wstring> spn() const
    {
        s32 status = -1;
        wchar_t name[128] = {};
        EXPECT_EQ(api->GetSpnInfo(&status, 128, name), PEM_ERROR_SUCCESS);
        return {status, name};
    }

    // The command lines received since the last clearTranscript that start with prefix.
    std::vector<std::string> commandsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : sim->commands())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // Whether the modem received these command lines one after the other.
    bool receivedInARow(const std::vector<std::string>& lines) const
    {
        const auto all = sim->commands();
        return std::search(all.begin(), all.end(), lines.begin(), lines.end()) != all.end();
    }

    // The last command line of the same command as `expected` ("AT+ZBANDI=3"
    // -> the last "AT+ZBANDI..."), so the refresh thread's own commands in
    // between do not count.
    std::string lastCommandLike(const std::string& expected) const
    {
        const std::string name = expected.substr(0, expected.find_first_of("=?"));
        const auto same = commandsStartingWith(name);
        return same.empty() ? std::string() : same.back();
    }

    // Waits for a state that the SDK's own threads bring about; false when
    // it has not come within the bound (a refresh pass comes every 10 s).
    static bool eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds bound = std::chrono::seconds(40))
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<SdkLibrary> lib;
    std::unique_ptr<NetworkApi> api;
};

} // namespace pemtest::network
