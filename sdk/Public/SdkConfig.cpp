#include "Public/SdkConfig.h"

#include <atomic>

#include "Public/CommonConfig.h"

namespace {

// One cached flag: read from config.ini at its first use. Two threads reading
// it for the first time both read the file and store the same value.
class CachedFlag {
public:
    constexpr CachedFlag(const char* section, const char* key, int def)
        : section_(section), key_(key), def_(def) {}

    int get() {
        int v = value_.load(std::memory_order_acquire);
        if (v < 0) {
            v = KVCFG_ReadInt(section_, key_, def_, "config.ini") != 0 ? 1 : 0;
            value_.store(v, std::memory_order_release);
        }
        return v;
    }

private:
    const char* section_;
    const char* key_;
    int def_;
    std::atomic<int> value_{-1};
};

CachedFlag g_isLteModem{"FEATURE", "IsLteModem", 0};
CachedFlag g_deviceTypeIsIcera{"FEATURE", "DeviceTypeIsIcera", 0};
CachedFlag g_supportIpv6{"FEATURE", "SupportIpv6", 0};
CachedFlag g_mulawData{"VOICE_FEATURE", "FEATURE_SUPPORT_MULAWDATA", 1};

} // namespace

int SDKCFG_IsLteModem(void) { return g_isLteModem.get(); }
int SDKCFG_DeviceTypeIsIcera(void) { return g_deviceTypeIsIcera.get(); }
int SDKCFG_SupportIpv6(void) { return g_supportIpv6.get(); }
int SDKCFG_IsVousbSupportMulawData(void) { return g_mulawData.get(); }
