#pragma once
// Base of the program's own Qt events and the table of their type numbers.
#include <QEvent>

namespace OvEventType {
// The program's own event types lie from 1001 to 65534; 1969, 1970, 1973 and 1974 are unused.
inline constexpr int First = 1001;
inline constexpr int Last = 65534;

inline constexpr int StartupFinished = 1965;     // plain QEvent, posted by main
inline constexpr int ServiceCallback = 1966;     // OvCallbackEvent
inline constexpr int OpenApnSettings = 1967;
inline constexpr int OpenDiagnostics = 1968;
inline constexpr int AnimationFinished = 1971;   // OvAnimationFinishedEvent
inline constexpr int RefreshDataGraph = 1972;
inline constexpr int CloseMainWindow = 1975;
inline constexpr int ConnectionStatsChanged = 1976;
inline constexpr int NetworkInfoRefreshed = 1977;
inline constexpr int SystemSuspend = 1978;
inline constexpr int SystemResume = 1979;
inline constexpr int WifiNotification = 1980;    // OvWifiCallBackEvent

// 0 inside the range, 1 above it, -1 below it.
constexpr int RangeCheck(int type) { return type < First ? -1 : (type > Last ? 1 : 0); }
}

class OvEvent : public QEvent {
public:
    // A type outside 1001..65534 writes a not-implemented record; the event is still built.
    explicit OvEvent(QEvent::Type type);
    ~OvEvent() override;
};
