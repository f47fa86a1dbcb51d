#pragma once
// The counters of the running session as the data service keeps them, and
// the data-transferred report with its thresholds.
#include <cstdint>
#include <mutex>

#include "dataconn/ConnectObj.h"
#include "pem/PemData.h"

namespace pem::dataconn {

struct DataThresholds {
    uint64_t duration = 0; // milliseconds
    uint64_t txBytes = 0;
    uint64_t rxBytes = 0;
};

// True when a counter grew beyond its threshold since the snapshot (growth
// equal to a threshold does not count). All thresholds 0 never report.
bool thresholdExceeded(const RxTxCount& total, const RxTxCount& snapshot, const DataThresholds& thresholds);

class DataCounters {
public:
    void setCallback(KV_SessionDataTransferredCallback callback);
    void setThresholds(const DataThresholds& thresholds);
    // The next refresh takes its counts as the snapshot and reports nothing.
    void markSessionStart();
    // Takes the current object's counters and reports when a threshold is
    // exceeded. Runs on the state thread while a report is asked for, and on
    // the thread of a query.
    void refresh();
    RxTxCount total();
    // The counters as they stand now (refresh, then total): queries read the
    // interface when they are asked, not on a timer.
    RxTxCount current();
    // A report is asked for: the state thread then follows the counters.
    bool reporting();

private:
    std::mutex mutex_;
    RxTxCount total_{};
    RxTxCount snapshot_{};
    DataThresholds thresholds_{};
    bool snapshotPending_ = false;
    KV_SessionDataTransferredCallback callback_ = nullptr;
};

DataCounters& dataCounters();

} // namespace pem::dataconn
