/*
 * Reads files whole and replaces them through a temporary file that is renamed over the old one.
 */
#include "Public/FileUtil.h"

#include "Public/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pem {

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data; the loop continues with what is left.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    std::string out;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A read error discards the part read so far, so callers never take it for the full
            // file.
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

mode_t fileModeOr(const std::string& path, mode_t fallback) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fallback;
    return st.st_mode & 07777;
}

bool writeFileAtomic(const std::string& path, std::string_view data, mode_t mode) {
    std::string tmp = path + ".XXXXXX";
    // mkstemp fills in the X characters with a unique name. The file lies beside the target
    // because rename cannot cross file systems.
    UniqueFd fd(::mkstemp(tmp.data()));
    if (!fd.valid()) return false;
    // The order matters: mode, data and fsync come before the rename, so the new name never shows
    // an incomplete file. The first failing step skips the others, and the temporary file is then
    // removed.
    const bool ok = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), data) && ::fsync(fd.get()) == 0 &&
                    ::close(fd.release()) == 0 && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

} // namespace pem
