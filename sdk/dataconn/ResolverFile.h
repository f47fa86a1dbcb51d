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
// "nameserver <address> <tag>" line appended per address.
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
    // under the tag. Nothing is written for an empty list. False on a write
    // failure.
    bool add(const std::vector<std::string>& addresses, std::string_view tag) const;
    // Removes the tag's lines; the file is left alone when it holds none.
    bool remove(std::string_view tag) const;
    // The current text; nothing when the file cannot be read.
    std::optional<std::string> read() const;

private:
    std::string path_;
    std::string backupPath_;
};

// Writes the text to the file atomically: a temporary file beside the
// target (the target of a symbolic link), flushed, then renamed over it. The
// file keeps its permission bits; a new file gets `mode`.
bool writeFileAtomically(const std::string& path, std::string_view text, unsigned mode = 0644);

} // namespace pem::net
