// Feeds arbitrary bytes to the parsers of the network probes and the
// resolver lines: "/proc/net/dev" text, netlink route dumps, "/etc/issue",
// modalias texts, resolver files and UTF-8 profile texts. Each must stay
// within its input; the resolver edits must keep every foreign line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "dataconn/EcmInterface.h"
#include "dataconn/LinuxIssue.h"
#include "dataconn/NetDevStats.h"
#include "dataconn/ResolverFile.h"
#include "dataconn/RouteTable.h"
#include "dataconn/WideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pem::net;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)findNetDevCounters(text, "enx0a1b2c3d4e5f");
    (void)defaultGatewayFromDump(std::span(reinterpret_cast<const std::byte*>(data), size));
    (void)parseIssue(text);
    (void)modaliasHasVendor(text);
    (void)pem::dataconn::utf8ToWide(text, 127);

    const std::string cleaned = withoutTag(text, kResolverTagIpv4);
    const std::string added = withNameservers(text, {"192.0.2.53", "2001:db8::53"}, kResolverTagIpv4);
    if (withoutTag(added, kResolverTagIpv4) != cleaned) std::abort();
    if (withoutTag(cleaned, kResolverTagIpv4) != cleaned) std::abort();
    (void)nameserversOf(text);
    return 0;
}
