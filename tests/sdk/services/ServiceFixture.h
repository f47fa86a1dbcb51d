#pragma once
// The SDK services linked in, attached, with a simulated modem whose profile
// the test chooses. Waits are shortened; every exchange goes through the real
// executors, AT transport and serial device.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Public/KVS_State.h"
#include "TempRoot.h"
#include "at/transport/AtTransportTiming.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/General_Api.h"
#include "services/InstanceLock.h"
#include "services/ServiceTiming.h"

namespace pemtest::services {

using namespace std::chrono_literals;

inline constexpr const char* kAtPort = "/dev/atttyUSB0";
inline constexpr const char* kPin = "2468";
inline constexpr const char* kPuk = "86420135";

// A SIM that asks for its PIN; further profile lines may follow.
inline std::string pinLockedProfile(const std::string& more = {})
{
    return std::string("[sim]\npin_lock = on\npin = ") + kPin + "\npuk = " + kPuk + "\n" + more;
}

class ServiceSimTest : public ::testing::Test {
protected:
    // second: the length of one second of the executors' 5 s time-outs.
    void startModem(const std::string& profile, std::chrono::milliseconds second = 200ms)
    {
        pem::at::TransportTiming transport;
        transport.second = second;
        transport.lockRetryPause = 5ms;
        transport.resetPause = 5ms;
        pem::at::setTransportTiming(transport);
        pem::services::setServiceTiming({1ms, 1ms, 10ms});
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        sim->start();
        ASSERT_EQ(KVS_SdkAttach(), PEM_ERROR_SUCCESS);
    }

    void TearDown() override
    {
        if (KVS_IsDeviceOpened()) KVS_CloseDevice();
        KVS_SdkDetach();
        _KVS_SetKvsState(KVS_STATE_DETACHED);
        pem::services::releaseSingleInstance();
        sim.reset();
        pem::at::setTransportTiming({});
        pem::services::setServiceTiming({});
    }

    void open() { ASSERT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_SUCCESS); }

    // Opens and starts; the start's result.
    int openAndStart()
    {
        EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_SUCCESS);
        return KVS_StartDevice();
    }

    size_t countCommands(const std::string& line) const
    {
        size_t n = 0;
        for (const auto& c : sim->commands()) n += c == line;
        return n;
    }

    // The count once the simulator, which reads the port on a thread of its own,
    // has taken in the commands written so far: waits up to 5 s for `atLeast`.
    size_t countCommandsReaching(const std::string& line, size_t atLeast) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        size_t n = countCommands(line);
        while (n < atLeast && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            n = countCommands(line);
        }
        return n;
    }

    modemsim::SimSecurity simCard()
    {
        modemsim::SimSecurity card;
        sim->withState([&](modemsim::ModemState& s) { card = s.security.sim; });
        return card;
    }

    TempRoot root;
    std::unique_ptr<modemsim::Simulator> sim;
};

} // namespace pemtest::services
