// Requests through the multi-client server against the same requests made
// directly, on one SDK instance and one simulated modem (in a child process).
// The server runs in this process (SerTask_Inital of PemVousb.so) and is
// reached over loopback TCP by this process's KVM_ client; the direct calls
// are the KV_ functions of the same library.
//
// BM_SideBySide alternates blocks of the four calls: GetIMEI (one AT command)
// and GetCurrentDevice (a cached value, no modem traffic), each through the
// server (KVM_) and directly (KV_). After the table it prints the p50 of each
// and the lines "RATIO p50 IMEI server/direct" and "RATIO p50 cached
// server/direct". PEM_MC_BENCH_REPS and PEM_MC_BENCH_BLOCK change the
// repetitions and the block size.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FreePort.h"
#include "ModemProcess.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace {

using pemtest::mc::freePort;

int envInt(const char* name, int fallback)
{
    const char* v = getenv(name);
    return v != nullptr && atoi(v) > 0 ? atoi(v) : fallback;
}

struct Library {
    void* handle = nullptr;
    template <class F>
    F fn(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};
#define FN(lib, name) (lib).fn<decltype(&::name)>(#name)

struct Setup {
    pembench::ModemProcess modem;
    Library lib;
    bool ok = false;

    Setup()
    {
        setenv("PEM_MULTICLIENT_PORT", std::to_string(freePort()).c_str(), 1);
        lib.handle = dlopen((std::string(PEM_BUILD_LIB_DIR) + "/PemVousb.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!modem.ok() || lib.handle == nullptr) return;
        if (FN(lib, SerTask_Inital)() != 1) return;
        if (FN(lib, KVM_SdkAttach)() != PEM_ERROR_SDK_ATTAACHED) return;
        if (FN(lib, KVM_OpenDevice)(modem.linkPath("atttyUSB0").c_str()) != 0) return;
        ok = FN(lib, KVM_StartDevice)() == 0;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

double p50(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

template <class Call>
void timed(std::vector<double>& into, int n, Call call)
{
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (call() != 0) return;
        into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_SideBySide(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("no server on the simulated modem");
        return;
    }
    const auto kvmImei = FN(s.lib, KVM_GetIMEI);
    const auto kvImei = FN(s.lib, KV_GetIMEI);
    const auto kvmDev = FN(s.lib, KVM_GetCurrentDevice);
    const auto kvDev = FN(s.lib, KV_GetCurrentDevice);
    const int reps = envInt("PEM_MC_BENCH_REPS", 41), block = envInt("PEM_MC_BENCH_BLOCK", 25);
    std::vector<double> viaImei, directImei, viaDev, directDev;
    char text[256];
    for (auto _ : state) {
        for (int r = 0; r < reps; ++r) {
            const auto server = [&] {
                timed(viaImei, block, [&] { return kvmImei(255, text); });
                timed(viaDev, block, [&] { return kvmDev(255, text); });
            };
            const auto direct = [&] {
                timed(directImei, block, [&] { return kvImei(255, text); });
                timed(directDev, block, [&] { return kvDev(255, text); });
            };
            if (r % 2 == 0) {
                server();
                direct();
            } else {
                direct();
                server();
            }
        }
    }
    state.counters["imei_server_p50_us"] = p50(viaImei);
    state.counters["imei_direct_p50_us"] = p50(directImei);
    state.counters["cached_server_p50_us"] = p50(viaDev);
    state.counters["cached_direct_p50_us"] = p50(directDev);
    std::printf("p50 us: IMEI server %.1f direct %.1f; cached server %.1f direct %.1f (%zu calls each)\n",
                p50(viaImei), p50(directImei), p50(viaDev), p50(directDev), viaImei.size());
    std::printf("RATIO p50 IMEI server/direct %.2f\n", p50(viaImei) / p50(directImei));
    std::printf("RATIO p50 cached server/direct %.2f\n", p50(viaDev) / p50(directDev));
}
BENCHMARK(BM_SideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
