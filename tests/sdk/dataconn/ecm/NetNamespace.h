#pragma once
// Network tests run in a network namespace of their own: the test process
// leaves the host's namespace once, before it starts any thread, and builds
// its interfaces there with `ip`. Nothing of the host's network is touched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pemtest::net {

// Enters a new network namespace on first use. Empty when that worked, else
// why not (for GTEST_SKIP).
const std::string& ownNetworkNamespace();

// Runs a program with an argument vector (no shell); its exit status, or -1
// when it could not be started. Standard output is captured into *out.
int run(const std::vector<std::string>& argv, std::string* out = nullptr);
// Runs "ip" with the arguments; true on exit status 0.
bool ip(const std::vector<std::string>& args);

struct LinkStats {
    uint64_t rxBytes = 0, rxPackets = 0, txBytes = 0, txPackets = 0;
};
// The counters `ip -s -j link show dev <name>` reports.
std::optional<LinkStats> linkStats(const std::string& name);

// Writes a value into a /proc/sys file (the namespace's own for net.*).
bool writeSysctl(const std::string& path, const std::string& value);

// Sends `count` raw Ethernet frames of `size` bytes out of the interface,
// addressed to `destinationMac` (six bytes). True when all were sent.
bool sendFrames(const std::string& interfaceName, const unsigned char* destinationMac, int count, int size);

} // namespace pemtest::net
