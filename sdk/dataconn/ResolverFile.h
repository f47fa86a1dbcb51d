#pragma once
// The system resolver file "/etc/resolv.conf" (under PEM_SYSROOT): the ECM
// connection adds the modem's DNS servers as lines of its own, marked with a
// tag after the address (resolvers ignore what follows the address), and on
// restore removes exactly those lines. Every change is written atomically
// (temporary file, then rename, onto the target of a symbolic link).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pem::net {

// Tags of the lines the SDK adds, one per address family.
inline constexpr std::string_view kResolverTagIpv4 = "# pem-sdk ecm ipv4";
inline constexpr std::string_view kResolverTagIpv6 = "# pem-sdk ecm ipv6";

// Resolver text with the tagged lines removed first, then one
// "nameserver <address> <tag>" line per address, placed before the host's
// first "nameserver" line (after the SDK's lines of the other family).
std::string withNameservers(std::string_view text, const std::vector<std::string>& addresses, std::string_view tag);
// Resolver text without the lines carrying the tag.
std::string withoutTag(std::string_view text, std::string_view tag);
// The addresses of the first two "nameserver" lines.
std::vector<std::string> nameserversOf(std::string_view text);

// The address when it is a valid numeric address of the family (AF_INET or
// AF_INET6) and not the unspecified address; else nothing.
std::optional<std::string> validDnsAddress(std::string_view text, int family);

class ResolverFile {
public:
    // Logical paths; the files opened are under PEM_SYSROOT.
    explicit ResolverFile(std::string path = "/etc/resolv.conf", std::string backupPath = "/etc/resolv_bak.conf");

    // Backs the file up (without the SDK's lines) and writes the addresses
    // under the tag. Nothing is written for an empty list. False when the
    // file exists but cannot be read (nothing is written then) or on a write
    // failure; a missing file counts as empty.
    bool add(const std::vector<std::string>& addresses, std::string_view tag) const;
    // Removes the tag's lines; the file is left alone when it holds none.
    // False when it cannot be read or written.
    bool remove(std::string_view tag) const;
    // The current text, empty for a missing file; nothing when the file
    // exists but cannot be read.
    std::optional<std::string> read() const;

private:
    std::string path_;
    std::string backupPath_;
};

} // namespace pem::net
