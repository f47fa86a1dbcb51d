// Table filling: open the library once (its handle goes to slot 0), then look
// every name of the table up and store the result, null included. A name a
// library lacks never stops the loading; it is reported and its slot stays
// empty, so its callers answer "not supported".
#include "SdkApi/LoadLibrary.h"

#include "Core/GuiThreadCheck.h"

#include "SdkTools/CommonConfig.h"
#include "OvSideThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

SDK_API qSdkApi{};
DEVICE_API qDeviceApi{};
SDK_CODEC_API qCodecApi{};
VOUSB_API qVousbApi{};
WIFI_API qWifiApi{};
NETDATA_API qNetDataApi{};

namespace {

#define PEM_SLOT_NAME_DECLARED(n, name) #name,
#define PEM_SLOT_NAME_GENERIC(n, name) #name,
#define PEM_SLOT_NAME_EMPTY(n) nullptr,
#define PEM_SLOT_NAMES(SLOTS) {nullptr, SLOTS(PEM_SLOT_NAME_DECLARED, PEM_SLOT_NAME_GENERIC, PEM_SLOT_NAME_EMPTY)}

const char* const kSdkNames[] = PEM_SLOT_NAMES(PEM_SDK_API_SLOTS);
const char* const kDeviceNames[] = PEM_SLOT_NAMES(PEM_DEVICE_API_SLOTS);
const char* const kCodecNames[] = PEM_SLOT_NAMES(PEM_CODEC_API_SLOTS);
const char* const kVousbNames[] = PEM_SLOT_NAMES(PEM_VOUSB_API_SLOTS);
const char* const kWifiNames[] = PEM_SLOT_NAMES(PEM_WIFI_API_SLOTS);
const char* const kNetDataNames[] = PEM_SLOT_NAMES(PEM_NETDATA_API_SLOTS);

static_assert(sizeof kSdkNames / sizeof *kSdkNames == 166);
static_assert(sizeof kDeviceNames / sizeof *kDeviceNames == 9);
static_assert(sizeof kCodecNames / sizeof *kCodecNames == 15);
static_assert(sizeof kVousbNames / sizeof *kVousbNames == 15);

// Every slot sits at its number: the member order is the slot order.
#define PEM_SLOT_AT_DECLARED(Table, n, name) static_assert(offsetof(Table, name) == (n) * sizeof(void*));
#define PEM_CHECK_SDK_DECLARED(n, name) PEM_SLOT_AT_DECLARED(SDK_API, n, name)
#define PEM_CHECK_SDK_GENERIC(n, name) PEM_SLOT_AT_DECLARED(SDK_API, n, name)
#define PEM_CHECK_NOTHING(n)
PEM_SDK_API_SLOTS(PEM_CHECK_SDK_DECLARED, PEM_CHECK_SDK_GENERIC, PEM_CHECK_NOTHING)

std::mutex& reportLock()
{
    static std::mutex lock;
    return lock;
}
SdkLoadReport& report()
{
    static SdkLoadReport r;
    return r;
}

std::atomic<bool> g_loaded{false};

std::string baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void noteMissingLibrary(const char* path)
{
    std::lock_guard<std::mutex> hold(reportLock());
    report().missingLibraries.push_back(baseName(path));
    KVCFG_WriteLog((std::string("CLoadLibrary cannot open ") + path).c_str());
}

void noteMissingExport(const char* path, const char* name)
{
    std::lock_guard<std::mutex> hold(reportLock());
    report().missingExports.push_back(baseName(path) + ":" + name);
}

// The generic filling routine behind the six table operations.
template <class Table>
bool fillTable(CLoadLibrary& loader, const char* path, Table* table, const char* const* names, int count)
{
    void** slots = reinterpret_cast<void**>(table);
    if (slots[0] == nullptr) {
        void* handle = loader.LoadLibraryA(path);
        if (handle == nullptr) {
            noteMissingLibrary(path);
            return false;
        }
        slots[0] = handle;
    }
    for (int i = 1; i < count; ++i) {
        if (names[i] == nullptr) continue;
        void* address = loader.GetProcAddress(slots[0], names[i]);
        if (address == nullptr) noteMissingExport(path, names[i]);
        if (slots[i] != address) slots[i] = address; // a refresh rewrites nothing that is unchanged
    }
    return true;
}

std::string libraryPath(const char* file) { return SdkLibraryFolder() + "/" + file; }

constexpr const char* kSdkFile = "PemSdk.so";
constexpr const char* kDeviceFile = "PemDevManager.so";
constexpr const char* kCodecFile = "PemCodec.so";
constexpr const char* kVousbFile = "PemVousb.so";

// Opens the four libraries and fills every table; false when one of the four does not
// open (what is missing goes to the load report).
bool fillTables();

// The libraries opened and their tables filled ahead on the start's worker
// (StartSdkLibraryPreload). The handles stay in the tables: the libraries stay open
// until the process ends.
struct Preload {
    std::mutex lock;
    OvSideThread::Job job;
    ~Preload() { wait(); }
    void wait()
    {
        std::lock_guard<std::mutex> hold(lock);
        if (job.joinable()) job.join();
    }
};

Preload& preload()
{
    static Preload ahead;
    return ahead;
}

} // namespace

void StartSdkLibraryPreload()
{
    Preload& ahead = preload();
    std::lock_guard<std::mutex> hold(ahead.lock);
    if (ahead.job.joinable() || g_loaded.load()) return;
    // Its look-ups take the dynamic loader's lock, as the plugins other threads load
    // while the program starts do: done on the start's worker, they keep the main
    // thread off it. Without a worker the libraries are opened when first needed.
    ahead.job = OvSideThread::Queue([] { (void)fillTables(); });
}

std::string SdkLibraryFolder()
{
    const char* dir = std::getenv("PEMDASH_SDK_DIR");
    std::string folder = dir && *dir ? dir : "/usr/lib";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void* CLoadLibrary::LoadLibraryA(const char* path)
{
    dlerror();
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (const char* error = dlerror()) std::printf("%s\n", error);
    return handle;
}

void* CLoadLibrary::GetProcAddress(void* handle, const char* name)
{
    dlerror();
    void* address = dlsym(handle, name);
    if (const char* error = dlerror()) std::printf("%s\n", error);
    return address;
}

void CLoadLibrary::FreeLibrary(void* handle)
{
    if (handle) dlclose(handle);
}

bool CLoadLibrary::GetSDKApiProcAddress(const char* path, SDK_API* t) { return fillTable(*this, path, t, kSdkNames, 166); }
bool CLoadLibrary::GetDeviceApiProcAddress(const char* path, DEVICE_API* t) { return fillTable(*this, path, t, kDeviceNames, 9); }
bool CLoadLibrary::GetCodecApiProcAddress(const char* path, SDK_CODEC_API* t) { return fillTable(*this, path, t, kCodecNames, 15); }
bool CLoadLibrary::GetVousbApiProcAddress(const char* path, VOUSB_API* t) { return fillTable(*this, path, t, kVousbNames, 15); }
bool CLoadLibrary::GetWIFIApiProcAddress(const char* path, WIFI_API* t) { return fillTable(*this, path, t, kWifiNames, 14); }
bool CLoadLibrary::GetNetDataApiProcAddress(const char* path, NETDATA_API* t) { return fillTable(*this, path, t, kNetDataNames, 2); }

bool CLoadLibrary::LoadSdkApiDll(SDK_API* t) { return GetSDKApiProcAddress(libraryPath(kSdkFile).c_str(), t); }
bool CLoadLibrary::LoadDeviceApiDll(DEVICE_API* t) { return GetDeviceApiProcAddress(libraryPath(kDeviceFile).c_str(), t); }
bool CLoadLibrary::LoadCodecApiDll(SDK_CODEC_API* t) { return GetCodecApiProcAddress(libraryPath(kCodecFile).c_str(), t); }
bool CLoadLibrary::LoadVousbApiDll(VOUSB_API* t) { return GetVousbApiProcAddress(libraryPath(kVousbFile).c_str(), t); }

namespace {

// A slot's function behind the worker check: Tag names the function.
template <class Tag, class Fn>
struct CheckedSlot;
template <class Tag, class R, class... A>
struct CheckedSlot<Tag, R (*)(A...)> {
    static inline R (*real)(A...) = nullptr;
    static R call(A... args)
    {
        gui_thread_check::OnDeviceWorker(Tag::name(), Tag::takesSession());
        return real(args...);
    }
};

// Functions that never reach a modem: the data port's presence, the data
// session's state, profile, duration and dormancy as the SDK keeps them, its
// rates, byte counts, addresses and adapter from the network interface, the
// call's state and caller as the notices left them (read by the call-event
// callback on the SDK's notice thread), and the sound card's own levels.
bool reachesNoModem(std::string_view name)
{
    constexpr std::string_view kLocal[] = {"KV_GetPortState", "KV_GetSessionState", "KV_GetSessionStateIpv6",
                                           "KV_GetDefaultProfile", "KV_GetConnectionRate", "KV_GetByteTotals",
                                           "KV_GetIPAddress", "KV_GetIPAddressIPv6", "KV_GetSessionDuration",
                                           "KV_GetConnectionMaxSpeedInTheory", "KV_GetDnsAddress",
                                           "KV_GetDnsAddressIPV6", "KV_GetCurrentNetworkAdapter", "KV_GetDormancyState",
                                           "KV_GetCallState", "KV_GetIncomingNumber",
                                           "KV_VousbGetSpeakerLevel", "KV_VousbSetSpeakerLevel",
                                           "KV_VousbGetMicLevel", "KV_VousbSetMicLevel", "KV_VousbSetSpeakerMute",
                                           "KV_VousbSetMicMute"};
    for (const std::string_view local : kLocal)
        if (name == local) return true;
    return false;
}

#define PEM_CHECK_SLOT_DECLARED(n, slot)                                                                  \
    if (table.slot != nullptr && !reachesNoModem(#slot)) {                                                                          \
        struct Tag {                                                                                      \
            static const char* name() { return #slot; }                                                   \
            static constexpr bool takesSession() { return std::string_view(#slot) == "KV_OpenDevice"; }   \
        };                                                                                                \
        using Checked = CheckedSlot<Tag, decltype(table.slot)>;                                           \
        Checked::real = table.slot;                                                                       \
        table.slot = &Checked::call;                                                                      \
    }
#define PEM_CHECK_SLOT_OTHER(...)
#define PEM_CHECK_SLOT_EMPTY(n)

// The functions that reach a modem (the SDK and the USB audio path) check
// first that they run on a device's worker; the codec's pure functions do not.
void checkCallsOnWorker(SDK_API& table) { PEM_SDK_API_SLOTS(PEM_CHECK_SLOT_DECLARED, PEM_CHECK_SLOT_OTHER, PEM_CHECK_SLOT_EMPTY) }
void checkCallsOnWorker(VOUSB_API& table)
{
    PEM_VOUSB_API_SLOTS(PEM_CHECK_SLOT_DECLARED, PEM_CHECK_SLOT_OTHER, PEM_CHECK_SLOT_EMPTY)
}

#undef PEM_CHECK_SLOT_DECLARED
#undef PEM_CHECK_SLOT_OTHER
#undef PEM_CHECK_SLOT_EMPTY

bool fillTables()
{
    {
        std::lock_guard<std::mutex> hold(reportLock());
        report() = SdkLoadReport{};
    }
    CLoadLibrary loader;
    if (!loader.LoadSdkApiDll(&qSdkApi) || !loader.LoadDeviceApiDll(&qDeviceApi) ||
        !loader.LoadCodecApiDll(&qCodecApi) || !loader.LoadVousbApiDll(&qVousbApi))
        return false;
    loader.LoadNetDataApiDll(&qNetDataApi);
    loader.LoadWIFIApiDll(&qWifiApi);
    if (gui_thread_check::IsOn()) {
        checkCallsOnWorker(qSdkApi);
        checkCallsOnWorker(qVousbApi);
    }
    g_loaded.store(true);
    return true;
}

} // namespace

bool LoadR19QSdkDll()
{
    if (g_loaded.load()) return true;
    preload().wait(); // the tables it filled are there
    if (g_loaded.load()) return true;
    return fillTables();
}

void ResetR19QSdkDllLoaded() { g_loaded.store(false); }

SdkLoadReport GetSdkLoadReport()
{
    std::lock_guard<std::mutex> hold(reportLock());
    return report();
}

SdkTableNames SdkApiSlotNames() { return {kSdkNames, 166}; }
SdkTableNames DeviceApiSlotNames() { return {kDeviceNames, 9}; }
SdkTableNames CodecApiSlotNames() { return {kCodecNames, 15}; }
SdkTableNames VousbApiSlotNames() { return {kVousbNames, 15}; }
