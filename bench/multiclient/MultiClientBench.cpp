// Requests through the multi-client server against the same requests made
// directly, on one SDK instance and one simulated modem (in a child process).
// The server runs in this process (SerTask_Inital of PemVousb.so), and the
// direct calls are the KV_ functions of the same library here; the client is
// a process of its own (this program started again with --client), which
// loads PemVousb.so and calls its KVM_ functions over loopback TCP, as a
// client program does. Each side times its own calls one by one the same
// way, and a call that fails ends the benchmark with an error.
//
// BM_SideBySide alternates blocks of the four calls: GetIMEI (one AT command)
// and GetCurrentDevice (a cached value, no modem traffic), each through the
// server (KVM_, in the client process) and directly (KV_, here). After the
// table it prints the p50 of each and the lines "RATIO p50 IMEI
// server/direct" (the goal: at most 1.5) and "RATIO p50 cached
// server/direct". Two more kinds of block give the floors of this machine
// at the time: the client process's round trip of a request-sized message
// over loopback TCP to a thread of this process that sends it straight back
// ("loopback round trip", and the line "FLOOR p50 IMEI (direct + round
// trip)/direct"), and the same round trip to a bare thread that makes the
// direct GetIMEI call between the two ("FLOOR p50 IMEI bare thread/direct":
// one blocking recv, the call, one send; the best ratio a server of any
// design could reach here, as its request waits for a sleeping thread on
// each side). The last lines give the CPU time per call of the client
// process and of this one (its threads but the one that runs the benchmark:
// the server's, or the echo thread, and the SDK's), for each kind of block
// made through the loopback.
// PEM_MC_BENCH_REPS and PEM_MC_BENCH_BLOCK change the repetitions and the
// block size.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Child.h"
#include "FreePort.h"
#include "ModemProcess.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace {

using pemtest::mc::Child;
using pemtest::mc::freePort;

const std::string kLibrary = std::string(PEM_BUILD_LIB_DIR) + "/PemVousb.so";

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

// n calls, each timed on its own (microseconds, into `into`); false at the
// first call that fails (its result in `failed`).
template <class Call>
bool timed(std::vector<double>& into, int n, int32_t& failed, Call call)
{
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const int32_t rc = call();
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            failed = rc;
            return false;
        }
        into.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    return true;
}

// CPU time so far, user and system (microseconds), of this process or of
// the calling thread.
double cpuMicros(int who = RUSAGE_SELF)
{
    rusage u{};
    ::getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// A loopback TCP socket to 127.0.0.1:port (TCP_NODELAY), or -1.
int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// One round trip of a request-sized message to the echo: 0, or -1. With
// `call`, the echo makes a direct GetIMEI call before it answers (-2 when
// that call failed).
int32_t roundTrip(int fd, bool call = false)
{
    char message[20] = {};
    message[0] = call ? 1 : 0;
    if (::send(fd, message, sizeof message, MSG_NOSIGNAL) != sizeof message) return -1;
    for (std::size_t got = 0; got < sizeof message;) {
        const ssize_t n = ::recv(fd, message + got, sizeof message - got, 0);
        if (n <= 0) return -1;
        got += static_cast<std::size_t>(n);
    }
    return message[1] == 0 ? 0 : -2;
}

// The client process: attaches through the server, opens the device, then
// answers each line "imei N", "dev N" or "echo N" with "ok" and the N times,
// or "fail <result>".
int clientMain()
{
    const int echo = connectLoopback(envInt("PEM_MC_BENCH_ECHO_PORT", 0));
    Library lib;
    lib.handle = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib.handle == nullptr) return 2;
    const auto kvmImei = FN(lib, KVM_GetIMEI);
    const auto kvmDev = FN(lib, KVM_GetCurrentDevice);
    std::string line;
    char text[256];
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string what, arg;
        in >> what >> arg;
        int32_t rc = 0;
        std::vector<double> times;
        bool ok = true;
        const double cpu0 = cpuMicros();
        if (what == "attach") {
            rc = FN(lib, KVM_SdkAttach)();
            ok = rc == PEM_ERROR_SDK_ATTAACHED;
            ok = ok && (rc = FN(lib, KVM_OpenDevice)(arg.c_str())) == 0;
            ok = ok && (rc = FN(lib, KVM_StartDevice)()) == 0;
        } else if (what == "imei") {
            ok = timed(times, std::atoi(arg.c_str()), rc, [&] { return kvmImei(255, text); });
        } else if (what == "dev") {
            ok = timed(times, std::atoi(arg.c_str()), rc, [&] { return kvmDev(255, text); });
        } else if (what == "echo") {
            ok = timed(times, std::atoi(arg.c_str()), rc, [&] { return roundTrip(echo); });
        } else if (what == "bare") {
            ok = timed(times, std::atoi(arg.c_str()), rc, [&] { return roundTrip(echo, true); });
        }
        const double cpu = cpuMicros() - cpu0;
        std::ostringstream out;
        out << what << (ok ? " ok " + std::to_string(cpu) : " fail " + std::to_string(rc));
        for (double t : times) out << ' ' << t;
        std::cout << out.str() << std::endl;
    }
    return 0;
}

using GetText = int32_t (*)(uint8_t, char*);
std::atomic<GetText> echoCall{nullptr}; // KV_GetIMEI, once loaded

// Sends back what the one connection of the client sends, on a thread that
// waits in recv as a server's thread waits for a request. A message whose
// first byte is 1 is answered only after a direct GetIMEI call on this
// thread, its second byte set when the call failed: the least any server
// thread could do for the request.

struct Echo {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = 0;
    std::thread thread;
    Echo()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        port = ntohs(a.sin_port);
        thread = std::thread([this] {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            char buffer[64];
            char text[256];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
                if (n > 1 && buffer[0] == 1) {
                    const GetText call = echoCall.load();
                    buffer[1] = call != nullptr && call(255, text) == 0 ? 0 : 1;
                }
                (void)!::send(fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
            }
            ::close(fd);
        });
        thread.detach(); // ends with the client's connection
    }
};

struct Setup {
    pembench::ModemProcess modem;
    Library lib;
    Echo echo;
    std::unique_ptr<Child> client;
    bool ok = false;

    Setup()
    {
        setenv("PEM_MULTICLIENT_PORT", std::to_string(freePort()).c_str(), 1);
        setenv("PEM_MC_BENCH_ECHO_PORT", std::to_string(echo.port).c_str(), 1);
        lib.handle = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!modem.ok() || lib.handle == nullptr) return;
        if (FN(lib, SerTask_Inital)() != 1) return;
        echoCall = FN(lib, KV_GetIMEI);
        client = std::make_unique<Child>(std::vector<std::string>{"/proc/self/exe", "--client"});
        ok = client->ask("attach " + modem.linkPath("atttyUSB0")).rfind("attach ok", 0) == 0;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// The calls of one kind made by the client: each one's time, and the CPU
// time both processes spent on them.
struct ClientCalls {
    std::vector<double> times;
    double clientCpu = 0, serverCpu = 0;
    double cpuPerCall(double total) const { return times.empty() ? 0 : total / static_cast<double>(times.size()); }
};

// n calls of one kind by the client; false when a call failed.
bool clientTimed(Child& client, const std::string& what, int n, ClientCalls& into, std::string& failure)
{
    // This process's time less this thread's, which only waits for the
    // client and reads its answer.
    const double cpu0 = cpuMicros() - cpuMicros(RUSAGE_THREAD);
    const std::string answer = client.ask(what + " " + std::to_string(n));
    into.serverCpu += cpuMicros() - cpuMicros(RUSAGE_THREAD) - cpu0;
    std::istringstream in(answer);
    std::string kind, status;
    double clientCpu = 0;
    in >> kind >> status >> clientCpu;
    if (status != "ok") {
        failure = "client call " + what + ": " + (answer.empty() ? "no answer from the client" : answer);
        return false;
    }
    into.clientCpu += clientCpu;
    for (double t; in >> t;) into.times.push_back(t);
    return true;
}

double p50(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_SideBySide(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("no server on the simulated modem");
        return;
    }
    const auto kvImei = FN(s.lib, KV_GetIMEI);
    const auto kvDev = FN(s.lib, KV_GetCurrentDevice);
    const int reps = envInt("PEM_MC_BENCH_REPS", 41), block = envInt("PEM_MC_BENCH_BLOCK", 25);
    ClientCalls viaImei, viaDev, loopback, bare;
    std::vector<double> directImei, directDev;
    char text[256];
    std::string failure;
    for (auto _ : state) {
        for (int r = 0; r < reps && failure.empty(); ++r) {
            const auto server = [&] {
                return clientTimed(*s.client, "imei", block, viaImei, failure) &&
                       clientTimed(*s.client, "dev", block, viaDev, failure) &&
                       clientTimed(*s.client, "echo", block, loopback, failure) &&
                       clientTimed(*s.client, "bare", block, bare, failure);
            };
            const auto direct = [&] {
                int32_t rc = 0;
                if (!timed(directImei, block, rc, [&] { return kvImei(255, text); }))
                    failure = "KV_GetIMEI: " + std::to_string(rc);
                else if (!timed(directDev, block, rc, [&] { return kvDev(255, text); }))
                    failure = "KV_GetCurrentDevice: " + std::to_string(rc);
                return failure.empty();
            };
            if (r % 2 == 0)
                (void)(server() && direct());
            else
                (void)(direct() && server());
        }
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "a call failed: %s\n", failure.c_str());
        std::exit(1);
    }
    const double imeiServer = p50(viaImei.times), imeiDirect = p50(directImei), imeiBare = p50(bare.times);
    const double cachedServer = p50(viaDev.times), cachedDirect = p50(directDev), roundTrip = p50(loopback.times);
    state.counters["imei_server_p50_us"] = imeiServer;
    state.counters["imei_direct_p50_us"] = imeiDirect;
    state.counters["imei_bare_p50_us"] = imeiBare;
    state.counters["cached_server_p50_us"] = cachedServer;
    state.counters["cached_direct_p50_us"] = cachedDirect;
    state.counters["loopback_p50_us"] = roundTrip;
    std::printf("p50 us: IMEI server %.1f direct %.1f; cached server %.1f direct %.1f (%zu calls each)\n", imeiServer,
                imeiDirect, cachedServer, cachedDirect, viaImei.times.size());
    std::printf("RATIO p50 IMEI server/direct %.2f (goal at most 1.5)\n", imeiServer / imeiDirect);
    std::printf("RATIO p50 cached server/direct %.2f\n", cachedServer / cachedDirect);
    std::printf("p50 us: loopback round trip %.1f; IMEI through a bare thread %.1f\n", roundTrip, imeiBare);
    std::printf("FLOOR p50 IMEI (direct + round trip)/direct %.2f\n", (imeiDirect + roundTrip) / imeiDirect);
    std::printf("FLOOR p50 IMEI bare thread/direct %.2f\n", imeiBare / imeiDirect);
    std::printf("CPU us per call, client / server process: IMEI %.1f / %.1f; cached %.1f / %.1f; "
                "round trip %.1f / %.1f; bare thread %.1f / %.1f\n",
                viaImei.cpuPerCall(viaImei.clientCpu), viaImei.cpuPerCall(viaImei.serverCpu),
                viaDev.cpuPerCall(viaDev.clientCpu), viaDev.cpuPerCall(viaDev.serverCpu),
                loopback.cpuPerCall(loopback.clientCpu), loopback.cpuPerCall(loopback.serverCpu),
                bare.cpuPerCall(bare.clientCpu), bare.cpuPerCall(bare.serverCpu));
}
BENCHMARK(BM_SideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--client") return clientMain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
