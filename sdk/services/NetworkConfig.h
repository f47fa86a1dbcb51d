#pragma once
// The "config.ini" keys of the network service, read at every use (unlike the
// cached device-family flags of Public/SdkConfig.h).
#include <string>

namespace pem::services::network {

// [FEATURE] Readspnalways, default 0: read the SIM's SPN files on every pass.
bool readSpnAlways();
// [FEATURE] JudgeRoamByZdonRoamStatus, default 0: the preset list decides
// "home" first.
bool judgeRoamByPresetList();
// [FEATURE] PresetMccMnc, default empty: ";"-separated MCC+MNC tokens, at
// most 255 characters.
std::string presetMccMnc();
// [FEATURE] IsSupportBandSelect, default 0.
bool supportsBandSelect();

} // namespace pem::services::network
