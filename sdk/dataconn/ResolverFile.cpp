// The resolver file and its backup.
#include "dataconn/ResolverFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "Public/FileUtil.h"
#include "pem/PemSysPath.h"

namespace pem::net {
namespace {

constexpr std::string_view kNameserver = "nameserver";

// The IPv4 and IPv6 monitors change the file from their own threads; each
// change reads and rewrites it whole.
std::mutex g_changeMutex;

// Calls fn with every line of the text, without its line end.
template <typename Fn>
void forEachLine(std::string_view text, Fn fn)
{
    while (!text.empty()) {
        const auto nl = text.find('\n');
        fn(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

bool hasTag(std::string_view line, std::string_view tag)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line.ends_with(tag);
}

// The real file behind a symbolic link, else the path itself.
std::string targetOf(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    return path;
}

// Replaces the file atomically, on the target of a symbolic link, keeping
// its permission bits (a new file gets 0644).
bool replaceFile(const std::string& path, std::string_view text)
{
    const std::string target = targetOf(path);
    return pem::writeFileAtomic(target, text, pem::fileModeOr(target, 0644));
}

} // namespace

std::string withoutTag(std::string_view text, std::string_view tag)
{
    std::string out;
    forEachLine(text, [&](std::string_view line) {
        if (hasTag(line, tag)) return;
        out.append(line);
        out.push_back('\n');
    });
    return out;
}

std::string withNameservers(std::string_view text, const std::vector<std::string>& addresses, std::string_view tag)
{
    std::string lines;
    for (const std::string& a : addresses)
        lines.append(kNameserver).append(" ").append(a).append(" ").append(tag).push_back('\n');
    // Resolvers use the first few servers only: the modem's go before the
    // host's own (after the SDK's lines of the other family).
    std::string out;
    bool placed = false;
    forEachLine(withoutTag(text, tag), [&](std::string_view line) {
        if (!placed && line.starts_with(kNameserver) && !hasTag(line, kResolverTagIpv4) &&
            !hasTag(line, kResolverTagIpv6)) {
            out.append(lines);
            placed = true;
        }
        out.append(line);
        out.push_back('\n');
    });
    if (!placed) out.append(lines);
    return out;
}

std::vector<std::string> nameserversOf(std::string_view text)
{
    std::vector<std::string> found;
    forEachLine(text, [&](std::string_view line) {
        if (found.size() == 2 || !line.starts_with(kNameserver)) return;
        line.remove_prefix(kNameserver.size());
        if (line.empty() || (line.front() != ' ' && line.front() != '\t')) return;
        const auto b = line.find_first_not_of(" \t");
        if (b == std::string_view::npos) return;
        line.remove_prefix(b);
        found.emplace_back(line.substr(0, line.find_first_of(" \t\r")));
    });
    return found;
}

std::optional<std::string> validDnsAddress(std::string_view text, int family)
{
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    const std::string s(text);
    unsigned char bytes[sizeof(in6_addr)] = {};
    if (inet_pton(family, s.c_str(), bytes) != 1) return std::nullopt;
    const std::size_t size = family == AF_INET ? sizeof(in_addr) : sizeof(in6_addr);
    bool unspecified = true;
    for (std::size_t i = 0; i < size; ++i) unspecified = unspecified && bytes[i] == 0;
    if (unspecified) return std::nullopt;
    return s;
}

ResolverFile::ResolverFile(std::string path, std::string backupPath)
    : path_(std::move(path)), backupPath_(std::move(backupPath))
{
}

std::optional<std::string> ResolverFile::read() const
{
    const std::string path = pem::sysPath(path_);
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return std::string();
    return pem::readWholeFile(path);
}

bool ResolverFile::add(const std::vector<std::string>& addresses, std::string_view tag) const
{
    if (addresses.empty()) return true;
    std::lock_guard lock(g_changeMutex);
    // A file that cannot be read is never taken for an empty one: the host's
    // servers and the backup would be lost.
    const auto current = read();
    if (!current) return false;
    // The backup holds the system's own lines only.
    const std::string original = withoutTag(withoutTag(*current, kResolverTagIpv4), kResolverTagIpv6);
    if (!replaceFile(pem::sysPath(backupPath_), original)) return false;
    return replaceFile(pem::sysPath(path_), withNameservers(*current, addresses, tag));
}

bool ResolverFile::remove(std::string_view tag) const
{
    std::lock_guard lock(g_changeMutex);
    const auto current = read();
    if (!current) return false;
    bool tagged = false;
    forEachLine(*current, [&](std::string_view line) { tagged = tagged || hasTag(line, tag); });
    if (!tagged) return true;
    return replaceFile(pem::sysPath(path_), withoutTag(*current, tag));
}

} // namespace pem::net
