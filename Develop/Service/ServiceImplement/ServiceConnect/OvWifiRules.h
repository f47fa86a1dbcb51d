#pragma once
// The Wi-Fi service's pure rules: the access-point list read from the connector's
// record (strongest first), the signal's icon level, the rescan delay.
#include "OvWifiTypes.h"

#include <QVector>

struct kiv_APList;

namespace OvWifiRules {

// The list's entries 0 to count-1, texts decoded as UTF-8 up to their NUL (or the
// field's end), sorted by signal, strongest first.
QVector<WifiAPInfo> ReadApList(const kiv_APList &list);
// Icon level 0 to 5 of a 0 to 100 signal.
int SignalLevel(int signal);
// The rescan delay of "WifiScanCircle": a positive decimal number of milliseconds,
// else the default 10000 (never a busy loop of 0 ms).
int ScanCircle(const QString &text);

}  // namespace OvWifiRules
