// All 250 messages of a full SIM store, read and decoded two ways against one
// simulated modem with two AT ports:
//  - SdkReadAll: PemSdk.so as an application loads it; KV_GetSMSIndexList,
//    then KV_GetSMS and KV_DecodeSmsPdu for every index (port 0);
//  - GammuGetAllSms: the Debian gammu client, "gammu getallsms" (port 3),
//    its start-up included, as a user would run it.
// Counter: messages per second.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modemsim/Simulator.h"
#include "pem/PemCodec.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "pem/PemSms.h"

// Measures how fast a full SIM message store can be read, once through the SDK's C functions and
// once by running gammu as a child process. Both benchmarks share one fixture, which bench()
// builds on first use and which stays up until the process exits, so its set-up falls outside the
// timed loops. Each pass checks that all 250 messages arrived, and a short or failed read skips
// the benchmark with an error. The rates therefore always refer to the same amount of work.
extern char** environ;

namespace {

// Must match sm_fill in the simulator profile: both benchmarks compare what they read with this
// count and also compute their rate from it.
constexpr int kMessages = 250;
constexpr const char* kGammu = "/usr/bin/gammu";

// The modem and, once, the SDK attached to its first port.
struct Bench {
    Bench()
    {
        // A writable array, because mkdtemp replaces the XXXXXX in place.
        char dir[] = "/tmp/pem-bench-sms-XXXXXX";
        root = mkdtemp(dir);
        setenv("PEM_SYSROOT", root.c_str(), 1);
        std::filesystem::current_path(root);
        std::ofstream(root + "/config.ini") << "[FEATURE]\n";
        std::filesystem::create_directories(root + "/var/run");
        sim = std::make_unique<modemsim::Simulator>(
            root, modemsim::Profile::parse("[ports]\nat = 0,3\n[sms]\nsm_capacity = 250\nsm_fill = 250\n"));
        sim->start();
        // gammu gets the full path below root and the second AT port, since the fixture keeps the
        // first one open for the SDK.
        std::ofstream(root + "/gammurc") << "[gammu]\ndevice = " << root << "/dev/atttyUSB3\nconnection = at\n";

        lib = dlopen(PEM_BUILD_LIB_DIR "/PemSdk.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (lib == nullptr) throw std::runtime_error(dlerror());
        bind(attach, "KV_SdkAttach");
        bind(open, "KV_OpenDevice");
        bind(start, "KV_StartDevice");
        bind(init, "KV_InitSmsService");
        bind(list, "KV_GetSMSIndexList");
        bind(get, "KV_GetSMS");
        bind(decode, "KV_DecodeSmsPdu");
        bind(close, "KV_CloseDevice");
        bind(detach, "KV_SdkDetach");
        // The || chain keeps the order attach, open, start, init and stops at the first call that
        // returns non-zero.
        if (attach() != 0 || open("/dev/atttyUSB0") != 0 || start() != 0 || init() != 0)
            throw std::runtime_error("the SDK did not come up");
    }

    // The SDK lets go of its port while the simulator still runs; only then do the simulator and
    // its directory go. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~Bench()
    {
        close();
        detach();
        sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // F is deduced from the member passed in, so the cast follows the type declared in the header.
    // A missing symbol throws with its name.
    template <typename F>
    void bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(lib, name));
        if (f == nullptr) throw std::runtime_error(name);
    }

    std::string root;
    std::unique_ptr<modemsim::Simulator> sim;
    void* lib = nullptr;
    // decltype only takes the type of the declared function, so these members need no link-time
    // reference to the library.
    decltype(&KV_SdkAttach) attach = nullptr;
    decltype(&KV_OpenDevice) open = nullptr;
    decltype(&KV_StartDevice) start = nullptr;
    decltype(&KV_InitSmsService) init = nullptr;
    decltype(&KV_GetSMSIndexList) list = nullptr;
    decltype(&KV_GetSMS) get = nullptr;
    decltype(&KV_DecodeSmsPdu) decode = nullptr;
    decltype(&KV_CloseDevice) close = nullptr;
    decltype(&KV_SdkDetach) detach = nullptr;
};

Bench& bench()
{
    static Bench b;
    return b;
}

void SdkReadAll(benchmark::State& state)
{
    Bench& b = bench();
    std::vector<s32> indexes(300);
    for (auto _ : state) {
        // Passes the capacity in (300) and receives the count (250), so it has to be set again on
        // every pass.
        s32 size = static_cast<s32>(indexes.size());
        if (b.list(0, &size, indexes.data()) != 0 || size != kMessages) {
            state.SkipWithError("listing failed");
            return;
        }
        for (s32 i = 0; i < size; ++i) {
            s32 tag = 0, format = 0, length = 0;
            char pdu[KV_SMS_READ_PDU_SIZE];
            char oa[KV_SMS_NUMBER_SIZE], sca[KV_SMS_NUMBER_SIZE];
            wchar_t text[KV_SMS_TEXT_SIZE];
            _KV_RAX_DATE_TIME time{};
            LONG_SMS_INFO info{};
            u8 mms = 0, report = 0;
            // The decoder works on the pdu that the first call fills, so a failed read must
            // short-circuit before it.
            if (b.get(0, indexes[i], &tag, &format, &length, pdu) != 0 ||
                b.decode(pdu, oa, sca, text, &time, &info, &mms, &report) != 0) {
                state.SkipWithError("reading failed");
                return;
            }
            benchmark::DoNotOptimize(text);
        }
    }
    // kIsRate divides the total by the elapsed time: 4 passes are 1,000 messages, which in 2
    // seconds gives 500 per second.
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kMessages), benchmark::Counter::kIsRate);
}

// Runs gammu getallsms; false when it fails or does not list every message.
bool gammuGetAll(const std::string& root)
{
    const std::string out = root + "/gammu.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file on each run, so the count found below cannot come from an earlier
    // one.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string rc = root + "/gammurc";
    std::vector<std::string> args{kGammu, "-c", rc, "getallsms"};
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn; the closing null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kGammu, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           text.find(std::to_string(kMessages) + " SMS parts in") != std::string::npos;
}

void GammuGetAllSms(benchmark::State& state)
{
    // Checked before bench(), so a missing client does not cause the fixture to be built.
    if (access(kGammu, X_OK) != 0) {
        state.SkipWithError("gammu is not installed");
        return;
    }
    Bench& b = bench();
    for (auto _ : state) {
        if (!gammuGetAll(b.root)) {
            state.SkipWithError("gammu getallsms failed");
            return;
        }
    }
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kMessages), benchmark::Counter::kIsRate);
}

BENCHMARK(SdkReadAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// Wall-clock time is needed here because gammu works in a child process, whose CPU time is not
// part of this thread's.
BENCHMARK(GammuGetAllSms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
