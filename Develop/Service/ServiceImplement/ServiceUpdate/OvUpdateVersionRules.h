#pragma once
// Pure rules of the update service: the check-frequency index and the comparison of
// the program version the modem's firmware carries with the installed one.
#include <QString>

namespace OvUpdateVersionRules {

// Hours between checks to the index of the frequency list: 0 -> 0 (never),
// 720 -> 1 (monthly), 336 -> 2 (twice a month), 24 -> 3 (daily); any other -> 0.
int FrequencyIndex(int hours);

// The version for one operating system (0 Windows, 1 Mac, 2 Linux) in the
// firmware's "<windows>/<mac>/<linux>" text; empty when that part is missing or
// the system is another.
QString FirmwareVersionFor(const QString &firmwareText, int os);

// True when the firmware's version ("L_V1.2") is newer than the installed one
// ("L_V1.1"): both need a "V" with the same non-empty text before it, and version
// parts of the same non-zero length; then the first position where they differ
// decides.
bool IsFirmwareVersionNewer(const QString &installed, const QString &firmware);

} // namespace OvUpdateVersionRules
