// Reading a SIM book of 250 entries, from opening the port to holding every
// entry, through PemSdk.so and with `gammu getmemory SM 1 250`, against the
// same simulated modem (in this process; its pseudo-terminal is the port of
// both). Times are wall-clock milliseconds per whole read.
//
//   SdkOpenAndRead     KV_OpenDevice, KV_StartDevice, KV_InitPhoneBookService
//                      (the book read in chunks), KV_GetPhonebookEntry 1-250,
//                      KV_UninitPhoneBookService, KV_CloseDevice
//   SdkPhonebookOnly   the device open: init (the book read), the entries, uninit
//   Gammu/250          gammu getmemory SM 1 250 (its own connection set-up included)
//   Gammu/1            gammu getmemory SM 1 1: its set-up with one entry, so
//                      Gammu/250 - Gammu/1 is its reading of 249 more entries
//
// gammu is started with posix_spawn; the benchmark is skipped without it.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemPhonebook.h"

extern char** environ;

namespace {

constexpr u32 kEntries = 250;

struct Bench {
    Bench()
    {
        char dir[] = "/tmp/pem-pbbench-XXXXXX";
        root = mkdtemp(dir);
        setenv("PEM_SYSROOT", root.c_str(), 1);
        sim = std::make_unique<modemsim::Simulator>(root, modemsim::Profile::parse("[phonebook]\nsim_fill = 250\nextended = off\n"));
        sim->start();
        std::ofstream(root + "/gammurc") << "[gammu]\ndevice = " << root << "/dev/atttyUSB0\nconnection = at\n";
        lib = dlopen(PEM_BUILD_LIB_DIR "/PemSdk.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
    ~Bench()
    {
        sim.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    template <class F>
    F fn(const char* name) const
    {
        return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
    }

    std::string root;
    std::unique_ptr<modemsim::Simulator> sim;
    void* lib = nullptr;
};

Bench& bench()
{
    static Bench b;
    return b;
}

#define PEM_FN(name) decltype(&::KV_##name) name = bench().fn<decltype(&::KV_##name)>("KV_" #name)

// The functions of the library the benchmarks call.
struct Sdk {
    PEM_FN(SdkAttach);
    PEM_FN(SdkDetach);
    PEM_FN(OpenDevice);
    PEM_FN(StartDevice);
    PEM_FN(CloseDevice);
    PEM_FN(InitPhoneBookService);
    PEM_FN(UninitPhoneBookService);
    PEM_FN(GetPhonebookEntry);
    bool loaded() const { return SdkAttach != nullptr; }
};

#undef PEM_FN

struct Reader {
    std::vector<std::vector<_KV_PB_FIELD_T>> fields{kEntries, std::vector<_KV_PB_FIELD_T>(2)};
    std::vector<_KV_PB_ENTRY_T> entries{kEntries};

    // The whole book from the cache; true when all 250 entries came.
    bool read(decltype(&::KV_GetPhonebookEntry) get)
    {
        for (u32 i = 0; i < kEntries; ++i) {
            fields[i][0].kind = KV_PB_NUMBER;
            fields[i][1].kind = KV_PB_NAME;
            entries[i] = {static_cast<u32>(-1), 2, fields[i].data(), 0};
        }
        return get(0, 1, kEntries, entries.data()) == PEM_ERROR_SUCCESS && entries[kEntries - 1].index == kEntries;
    }
};

void BM_SdkOpenAndRead(benchmark::State& state)
{
    const Sdk sdk;
    if (!sdk.loaded() || sdk.SdkAttach() != PEM_ERROR_SUCCESS) {
        state.SkipWithError("no SDK");
        return;
    }
    const std::string port = bench().root + "/dev/atttyUSB0";
    Reader reader;
    for (auto _ : state) {
        const bool ok = sdk.OpenDevice(port.c_str()) == PEM_ERROR_SUCCESS && sdk.StartDevice() == PEM_ERROR_SUCCESS &&
                        sdk.InitPhoneBookService() == PEM_ERROR_SUCCESS && reader.read(sdk.GetPhonebookEntry);
        sdk.UninitPhoneBookService();
        sdk.CloseDevice();
        if (!ok) {
            state.SkipWithError("read failed");
            break;
        }
    }
    sdk.SdkDetach();
}

void BM_SdkPhonebookOnly(benchmark::State& state)
{
    const Sdk sdk;
    const std::string port = bench().root + "/dev/atttyUSB0";
    if (!sdk.loaded() || sdk.SdkAttach() != PEM_ERROR_SUCCESS || sdk.OpenDevice(port.c_str()) != PEM_ERROR_SUCCESS ||
        sdk.StartDevice() != PEM_ERROR_SUCCESS) {
        state.SkipWithError("no SDK");
        return;
    }
    Reader reader;
    for (auto _ : state) {
        const bool ok = sdk.InitPhoneBookService() == PEM_ERROR_SUCCESS && reader.read(sdk.GetPhonebookEntry);
        sdk.UninitPhoneBookService();
        if (!ok) {
            state.SkipWithError("read failed");
            break;
        }
    }
    sdk.CloseDevice();
    sdk.SdkDetach();
}

// gammu -c <root>/gammurc getmemory SM 1 <last>, its output to /dev/null.
bool runGammu(int last)
{
    const std::string config = bench().root + "/gammurc";
    const std::string lastText = std::to_string(last);
    std::vector<std::string> args = {"gammu", "-c", config, "getmemory", "SM", "1", lastText};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "gammu", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Gammu(benchmark::State& state)
{
    bench();
    for (auto _ : state) {
        if (!runGammu(static_cast<int>(state.range(0)))) {
            state.SkipWithError("gammu failed or missing");
            break;
        }
    }
}

BENCHMARK(BM_SdkOpenAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SdkPhonebookOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Gammu)->Arg(250)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
