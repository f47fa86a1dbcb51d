#pragma once
// The IPv4 default gateway from a netlink dump of the routing tables.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pem::net {

// The gateway of the IPv4 default route (prefix length 0) of the main table
// in a buffer of netlink route messages, as dotted text. With outputIndex
// other than 0 only routes leaving through that interface count. Routes
// without a gateway do not count; the last qualifying route of the dump
// wins. Messages are read within the buffer's length only.
std::optional<std::string> defaultGatewayFromDump(std::span<const std::byte> messages, int outputIndex = 0);

// Asks the kernel for the route dump of the calling thread's network
// namespace. Empty interface name: any interface. Nothing on a socket or
// transfer error, or without a qualifying route.
std::optional<std::string> defaultGateway(std::string_view interfaceName = {});

} // namespace pem::net

// Writes the default gateway's dotted text into gateway (16 bytes) when there
// is one; 0 after a complete dump, -1 on a socket or transfer failure.
int get_gateway(char* gateway);
