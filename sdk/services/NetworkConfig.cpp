/*
 * Reads the network service's switches and preset list from one section of one file, keeping no
 * state between calls. A switch is on for any nonzero number.
 */
#include "services/NetworkConfig.h"

#include "Public/CommonConfig.h"

namespace pem::services::network {

namespace {

constexpr const char* kFile = "config.ini";
constexpr const char* kSection = "FEATURE";
constexpr int kPresetSize = 256;

bool flag(const char* key) { return KVCFG_ReadInt(kSection, key, 0, kFile) != 0; }

} // namespace

bool readSpnAlways() { return flag("Readspnalways"); }
bool judgeRoamByPresetList() { return flag("JudgeRoamByZdonRoamStatus"); }
bool supportsBandSelect() { return flag("IsSupportBandSelect"); }

std::string presetMccMnc()
{
    // Zero-filled, so a read that writes nothing yields an empty text.
    char value[kPresetSize] = {};
    KVCFG_ReadString(kSection, "PresetMccMnc", value, sizeof value, kFile);
    return value;
}

} // namespace pem::services::network
