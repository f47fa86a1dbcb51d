#pragma once
// Entries of "OvConfig.xml" that more than one part reads or writes, named once here.
// An entry only one file uses is named in that file.
#include "OvConfigValue.h"

namespace OvConfigKey {
inline const OvConfigEntry DefaultLanguage{OvConfigSection::Language, QStringLiteral("DefaultLanguage")};
inline const OvConfigEntry DefaultApnId{OvConfigSection::Public, QStringLiteral("DefaultApnId")};
inline const OvConfigEntry NeedReadDefaultApn{OvConfigSection::Public, QStringLiteral("NeedReadDefaultApn")};
inline const OvConfigEntry NeedReadDefaultUssd{OvConfigSection::Public, QStringLiteral("NeedReadDefaultUSSD")};
inline const OvConfigEntry GlobalMatchApn{OvConfigSection::Public, QStringLiteral("GlobalMatchApn")};
inline const OvConfigEntry LockNetMode{OvConfigSection::Public, QStringLiteral("LockNetMode")};
// How many trailing digits make two call or message numbers the same number.
inline const OvConfigEntry PhoneNumMatchBit{OvConfigSection::Public, QStringLiteral("PhoneNumMatchBit")};
// Missed calls the user has not looked at yet (voice service and main window).
inline const OvConfigEntry UnreadMissedCallCount{OvConfigSection::Public, QStringLiteral("UnreadMissedCallCount")};
inline const OvConfigEntry QuitAppDeviceRemoved{OvConfigSection::Public, QStringLiteral("IsQuitAppDeviceRemoved")};
inline const OvConfigEntry PinSwitchControlType{OvConfigSection::Public,
                                                QStringLiteral("TypeOfCtrlForEnablePinInOvFormSecuritySetting")};
inline const OvConfigEntry UiPlatform{OvConfigSection::Public, QStringLiteral("UI_Platform")};
inline const OvConfigEntry EnableUpdate{OvConfigSection::Update, QStringLiteral("EnableUpdate")};
inline const OvConfigEntry EnableAutoUpdate{OvConfigSection::Update, QStringLiteral("EnableAutoUpdate")};
inline const OvConfigEntry UpdateFrequency{OvConfigSection::Update, QStringLiteral("UpdateFrequence")};
inline const OvConfigEntry RoamHint{QStringLiteral("BasicConfig"), QStringLiteral("isRoamHint")};
inline const OvConfigEntry LimitVolumeUnit{OvConfigSection::DataLimit, QStringLiteral("limitVolUnit")};
} // namespace OvConfigKey
