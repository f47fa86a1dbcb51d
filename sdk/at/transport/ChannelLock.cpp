#include "at/transport/ChannelLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "pem/PemSysPath.h"

namespace pem::at {
namespace {

pem::ports::UniqueFd openLockFile(const std::string& file)
{
    pem::ports::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid() && errno == ENOENT) {
        // A fresh root may lack the run folder.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        fd.reset(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    return fd;
}

} // namespace

std::optional<ChannelLock> ChannelLock::acquire(const std::string& logicalPath, int tries,
                                                std::chrono::milliseconds pause)
{
    const std::string file = pem::sysPath(logicalPath);
    for (int i = 0; i < tries; ++i) {
        if (i > 0) std::this_thread::sleep_for(pause);
        pem::ports::UniqueFd fd = openLockFile(file);
        if (fd.valid() && ::flock(fd.get(), LOCK_EX) == 0) return ChannelLock(std::move(fd));
    }
    return std::nullopt;
}

} // namespace pem::at
