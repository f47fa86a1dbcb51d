/*
 * Sends modem traffic and port events to one log file, traffic at the AT level and events at the
 * warning level.
 */
#include "ports/TrafficLog.h"

#include "Public/CLog.h"
#include "Public/PemVariant.h"
#include "Public/TypedLog.h"
#include "pem/PemRuntime.h"

namespace pem::ports {

bool trafficLogOn() {
    if constexpr (pem::variant::kMms) {
        return pem::typedlog::writes(pem::typedlog::processWriter().settings());
    }
    // Asked on every chunk a port reads or writes.
    static pem::log::LogWriter& log = pem::log::processLog();
    return log.enabled(KVLOG_LEVEL_AT);
}

void logTraffic(const std::string& text) {
    if (!text.empty()) {
        KV_log(KVLOG_FILE_DATACARD, KVLOG_LEVEL_AT, text.c_str());
    }
}

void logPortEvent(std::string_view event, std::string_view path) {
    // A string_view need not end in a null, so the line is built in a string before c_str() is
    // taken.
    std::string line(event);
    line += ": ";
    line += path;
    KV_log(KVLOG_FILE_DATACARD, KVLOG_LEVEL_WARNING, line.c_str());
}

} // namespace pem::ports
