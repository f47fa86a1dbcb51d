// Counter refresh and the data-transferred report.
#include "dataconn/DataCounters.h"

#include "Public/KV_LOG.h"
#include "dataconn/ConnectInterface.h"

namespace pem::dataconn {

bool thresholdExceeded(const RxTxCount& total, const RxTxCount& snapshot, const DataThresholds& t)
{
    // Without this line three zero thresholds would report on any growth.
    if (t.duration == 0 && t.txBytes == 0 && t.rxBytes == 0) return false;
    // With a duration threshold of 60000 and a snapshot at 10000, a total of 70000 has grown by
    // exactly 60000 and stays quiet; 70001 reports. The differences are unsigned, so the snapshot
    // must not be ahead of the total.
    return total.Duration - snapshot.Duration > t.duration || total.TxBytes - snapshot.TxBytes > t.txBytes ||
           total.RxBytes - snapshot.RxBytes > t.rxBytes;
}

void DataCounters::setCallback(KV_SessionDataTransferredCallback callback)
{
    std::lock_guard lock(mutex_);
    callback_ = callback;
}

void DataCounters::setThresholds(const DataThresholds& thresholds)
{
    std::lock_guard lock(mutex_);
    thresholds_ = thresholds;
}

void DataCounters::markSessionStart()
{
    std::lock_guard lock(mutex_);
    snapshotPending_ = true;
}

RxTxCount DataCounters::total()
{
    std::lock_guard lock(mutex_);
    return total_;
}

RxTxCount DataCounters::current()
{
    refresh();
    return total();
}

bool DataCounters::reporting()
{
    std::lock_guard lock(mutex_);
    return callback_ != nullptr &&
           (thresholds_.duration != 0 || thresholds_.txBytes != 0 || thresholds_.rxBytes != 0);
}

void DataCounters::refresh()
{
    RxTxCount count{};
    // A failed read leaves total_ and the snapshot as they were.
    if (Con_GetRxTxCount(&count) != 0) return;
    KV_SessionDataTransferredCallback callback = nullptr;
    {
        // The lock ends with this block, before the callback runs: a callback that comes back into
        // this class, say through total(), would otherwise lock mutex_ twice.
        std::lock_guard lock(mutex_);
        total_ = count;
        if (snapshotPending_) {
            snapshot_ = count;
            snapshotPending_ = false;
            return;
        }
        if (callback_ == nullptr || !thresholdExceeded(total_, snapshot_, thresholds_)) return;
        // Growth for the next report is measured from here, so a threshold has to be exceeded
        // anew.
        snapshot_ = total_;
        callback = callback_;
    }
    pem::log::Trace trace("_KVS_OnDataCountChange");
    trace.out("gTotalCount.Duration", count.Duration);
    trace.out("gTotalCount.TxBytes", count.TxBytes);
    trace.out("gTotalCount.RxBytes", count.RxBytes);
    callback(count.Duration, count.TxBytes, count.RxBytes);
}

DataCounters& dataCounters()
{
    static DataCounters counters;
    return counters;
}

} // namespace pem::dataconn
