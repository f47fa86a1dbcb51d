#pragma once
// A dial-up session rig: its own network namespace, a temporary root with the
// system's pppd options, the modem simulator, the stand-in pppd as PEM_PPPD,
// short monitor intervals, and the dial-up object behind the facade with a
// recorder of its state reports.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <sched.h>
#include <vector>

#include "DialupTestProfile.h"
#include "StateLog.h"
#include "TempRoot.h"
#include "dataconn/ConnectInterface.h"
#include "modemsim/Simulator.h"

namespace ppptest {

inline constexpr const char* kSystemOptions = "# system options\nlock\n";
inline const modemsim::PortId kModemPort{modemsim::Role::Modem, 1};

// Tests run in their own network namespace: ppp0 and its addresses never
// reach the host.
inline bool enterOwnNetworkNamespace(std::string& why)
{
    if (unshare(CLONE_NEWNET) == 0)
        return true;
    why = std::strerror(errno);
    return false;
}

class DialupNetTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!enterOwnNetworkNamespace(why))
            GTEST_SKIP() << "needs a network namespace of its own (unshare(CLONE_NEWNET): " << why << ")";
        setenv("PEM_PPPD", PEM_PPPD_STANDIN, 1);
        useShortDialupTiming();
        root.write("etc/ppp/options", kSystemOptions);
        sim.start();
        log_ = &log;
        ASSERT_EQ(Con_Init(CONNECT_OBJ_RAS), 0);
        ASSERT_EQ(Con_RegConnectionStateCallback(&onState), 0);
    }

    void TearDown() override
    {
        Con_Uninit(CONNECT_OBJ_RAS);
        log_ = nullptr;
        unsetenv("PEM_PPPD");
    }

    void answerDialsWith(modemsim::DialupState::Answer answer)
    {
        sim.withState([answer](modemsim::ModemState& s) { s.dialup.answer = answer; });
    }

    s32 applyProfile(const ProfileValues& v = {})
    {
        const ConnectProfile p = makeProfile(v);
        return Con_SetConnectProfile(&p);
    }

    modemsim::Simulator sim{root.path()};
    StateLog log;

protected:
    static void onState(u32 state)
    {
        if (log_)
            log_->add(state);
    }
    static inline StateLog* log_ = nullptr;
};

} // namespace ppptest
