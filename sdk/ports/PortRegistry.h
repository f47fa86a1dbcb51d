#pragma once
// The open ports of the process, one per path. Users of the same path share
// its descriptor and reader (the data sink registered last receives the
// data); different paths never share anything. The last user to leave
// closes the port.
#include <memory>
#include <string>

#include "ports/CommWorker.h"

namespace pem::ports {

class PortRegistry {
public:
    // The path's open port with one more user, or a newly opened one; nullptr
    // when it cannot be opened. A port that is gone is not handed out again.
    static std::shared_ptr<CommWorker> attach(const std::string& logicalPath, ReaderTiming timing = {});
    // One user leaves: its sinks are withdrawn, and the port is closed when
    // no user is left.
    static void detach(const std::shared_ptr<CommWorker>& port, const void* owner);
};

} // namespace pem::ports
