// What an idle SDK costs: attached, the device opened and started, the
// network service running (its refresh pass every 10 s), against the
// simulated modem in a child process, for a whole minute. Beside it, in the
// same minute, a reference thread that wakes ten times a second and does
// nothing else.
//
// Counters: CPU milliseconds and voluntary context switches (wake-ups) of the
// SDK (the process without the reference thread) and of the reference thread.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "ModemProcess.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/General_Api.h"
#include "services/Network_Access_Service.h"

namespace {

struct Cost {
    double cpuMs = 0;
    long wakeups = 0;
};

Cost costOf(int who)
{
    rusage u{};
    getrusage(who, &u);
    const double cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                       static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    return {cpu, u.ru_nvcsw};
}

void BM_IdleSdkBesideTenWakeupsASecond(benchmark::State& state)
{
    const auto minute = std::chrono::seconds(state.range(0));
    pembench::ModemProcess modem;
    if (!modem.ok() || KVS_SdkAttach() != PEM_ERROR_SUCCESS || KVS_OpenDevice("/dev/atttyUSB0") != PEM_ERROR_SUCCESS ||
        KVS_StartDevice() != PEM_ERROR_SUCCESS || KVS_InitNetWorkService() != PEM_ERROR_SUCCESS) {
        state.SkipWithError("the SDK did not start against the modem");
        return;
    }
    Cost sdk, reference;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread tenASecond([&] {
            const Cost before = costOf(RUSAGE_THREAD);
            while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const Cost after = costOf(RUSAGE_THREAD);
            reference = {after.cpuMs - before.cpuMs, after.wakeups - before.wakeups};
        });
        const Cost before = costOf(RUSAGE_SELF);
        std::this_thread::sleep_for(minute);
        done = true;
        tenASecond.join();
        const Cost after = costOf(RUSAGE_SELF);
        // The main thread only sleeps: what is left is the SDK's.
        sdk = {after.cpuMs - before.cpuMs - reference.cpuMs, after.wakeups - before.wakeups - reference.wakeups - 1};
    }
    KVS_UninitNetWorkService();
    KVS_CloseDevice();
    KVS_SdkDetach();
    state.counters["sdk_cpu_ms"] = sdk.cpuMs;
    state.counters["sdk_wakeups"] = static_cast<double>(sdk.wakeups);
    state.counters["ref_cpu_ms"] = reference.cpuMs;
    state.counters["ref_wakeups"] = static_cast<double>(reference.wakeups);
}

} // namespace

BENCHMARK(BM_IdleSdkBesideTenWakeupsASecond)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
