#pragma once
// The port layer's lines in the SDK's "DataCard.txt" log (modem traffic level).
#include <string>
#include <string_view>

namespace pem::ports {

// Whether traffic lines are written at all (the log's level allows them), so
// callers build their text only when it is.
bool trafficLogOn();
// One chunk of traffic, already made printable and masked (TrafficText.h).
void logTraffic(const std::string& text);
// "<event>: <logical path>".
void logPortEvent(std::string_view event, std::string_view path);

} // namespace pem::ports
