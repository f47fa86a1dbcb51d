#pragma once
// A simulated modem of one family with the AT service open on its at port:
// the vendor executors run through the real serial device, AT transport and
// response cutter, and the simulator's transcript shows the command lines.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "at/transport/AtTransport.h"
#include "at/transport/AtTransportTiming.h"
#include "modemsim/Simulator.h"
#include "pem/PemErrors.h"

namespace pemtest::vendor {

class VendorSimTest : public pemtest::TempRootTest {
protected:
    // The profile file of the family: "standard", "lte", "icera" or "cdma".
    virtual std::string family() const { return "standard"; }

    void SetUp() override
    {
        root.write("var/run/.keep", "");
        // A "second" of a time-out lasts 100 ms: an unanswered command fails
        // in half a second, answers still arrive in time on a busy machine.
        pem::at::TransportTiming timing;
        timing.second = std::chrono::milliseconds(100);
        timing.lockRetryPause = std::chrono::milliseconds(5);
        pem::at::setTransportTiming(timing);

        sim = std::make_unique<modemsim::Simulator>(
            root.path(), modemsim::Profile::load(std::string(VENDOR_PROFILE_DIR) + "/" + family() + ".ini"));
        sim->start();
        ASSERT_EQ(OpenAtService("/dev/atttyUSB0"), PEM_ERROR_SUCCESS);
        sim->clearTranscript();
    }

    void TearDown() override
    {
        CloseAtService();
        sim.reset();
    }

    void modem(const std::function<void(modemsim::ModemState&)>& change) { sim->withState(change); }

    // The next answer of that command and form is these lines and "OK".
    void answer(const std::string& name, modemsim::Form form, std::vector<std::string> lines)
    {
        sim->setHandler(name, form, [lines](modemsim::ModemState&, const modemsim::Request&) {
            return modemsim::Reply::ok(lines);
        });
    }
    void answerWith(const std::string& name, modemsim::Form form, modemsim::Reply reply)
    {
        sim->setHandler(name, form, [reply](modemsim::ModemState&, const modemsim::Request&) { return reply; });
    }

    std::vector<std::string> commands() const { return sim->commands(); }
    std::string lastCommand() const
    {
        const auto lines = sim->commands();
        return lines.empty() ? std::string() : lines.back();
    }

    std::unique_ptr<modemsim::Simulator> sim;
};

// Caller memory filled with a marker, so a test sees whether an executor
// wrote into it.
struct Marked {
    static constexpr unsigned char kMark = 0xA5;
    alignas(8) std::array<unsigned char, 1024> bytes;
    Marked() { bytes.fill(kMark); }
    template <typename T>
    T* as(std::size_t offset = 0)
    {
        return reinterpret_cast<T*>(bytes.data() + offset);
    }
    bool untouched() const
    {
        for (unsigned char b : bytes)
            if (b != kMark) return false;
        return true;
    }
};

} // namespace pemtest::vendor
