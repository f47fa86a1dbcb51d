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
// server/direct". A third kind of block gives the floor of this machine at
// the time: the client process's round trip of a request-sized message over
// loopback TCP to a thread of this process that sends it straight back
// ("loopback round trip"), and the line "FLOOR p50 IMEI (direct + round
// trip)/direct", the best ratio any server could reach here.
// PEM_MC_BENCH_REPS and PEM_MC_BENCH_BLOCK change the repetitions and the
// block size.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// One round trip of a request-sized message to the echo: 0, or -1.
int32_t roundTrip(int fd)
{
    char message[20] = {};
    if (::send(fd, message, sizeof message, MSG_NOSIGNAL) != sizeof message) return -1;
    for (std::size_t got = 0; got < sizeof message;) {
        const ssize_t n = ::recv(fd, message + got, sizeof message - got, 0);
        if (n <= 0) return -1;
        got += static_cast<std::size_t>(n);
    }
    return 0;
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
        }
        std::ostringstream out;
        out << what << (ok ? " ok" : " fail " + std::to_string(rc));
        for (double t : times) out << ' ' << t;
        std::cout << out.str() << std::endl;
    }
    return 0;
}

// Sends back what the one connection of the client sends, on a thread that
// waits in recv as a server's thread waits for a request.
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
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                (void)!::send(fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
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
        client = std::make_unique<Child>(std::vector<std::string>{"/proc/self/exe", "--client"});
        ok = client->ask("attach " + modem.linkPath("atttyUSB0")) == "attach ok";
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// The client's times of n calls of one kind; false when a call failed.
bool clientTimed(Child& client, const std::string& what, int n, std::vector<double>& into, std::string& failure)
{
    const std::string answer = client.ask(what + " " + std::to_string(n));
    std::istringstream in(answer);
    std::string kind, status;
    in >> kind >> status;
    if (status != "ok") {
        failure = "client call " + what + ": " + (answer.empty() ? "no answer from the client" : answer);
        return false;
    }
    for (double t; in >> t;) into.push_back(t);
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
    std::vector<double> viaImei, directImei, viaDev, directDev, loopback;
    char text[256];
    std::string failure;
    for (auto _ : state) {
        for (int r = 0; r < reps && failure.empty(); ++r) {
            const auto server = [&] {
                return clientTimed(*s.client, "imei", block, viaImei, failure) &&
                       clientTimed(*s.client, "dev", block, viaDev, failure) &&
                       clientTimed(*s.client, "echo", block, loopback, failure);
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
    state.counters["imei_server_p50_us"] = p50(viaImei);
    state.counters["imei_direct_p50_us"] = p50(directImei);
    state.counters["cached_server_p50_us"] = p50(viaDev);
    state.counters["cached_direct_p50_us"] = p50(directDev);
    state.counters["loopback_p50_us"] = p50(loopback);
    std::printf("p50 us: IMEI server %.1f direct %.1f; cached server %.1f direct %.1f (%zu calls each)\n",
                p50(viaImei), p50(directImei), p50(viaDev), p50(directDev), viaImei.size());
    std::printf("RATIO p50 IMEI server/direct %.2f (goal at most 1.5)\n", p50(viaImei) / p50(directImei));
    std::printf("RATIO p50 cached server/direct %.2f\n", p50(viaDev) / p50(directDev));
    std::printf("p50 us: loopback round trip %.1f\n", p50(loopback));
    std::printf("FLOOR p50 IMEI (direct + round trip)/direct %.2f\n", (p50(directImei) + p50(loopback)) / p50(directImei));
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
