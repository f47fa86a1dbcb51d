#pragma once
// A small memory file system mounted over a folder for the calling thread (and the
// programs it starts), in a mount namespace of its own, so a test can fill it up and
// see what a full disk does. Needs root or CAP_SYS_ADMIN; tests skip when it cannot be
// had. What the folder held before is hidden while the mount lasts.
#include <cstddef>
#include <string>

namespace pemtest {

class SmallTmpfs {
public:
    SmallTmpfs(std::string path, std::size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool ok() const { return mounted_; }
    const std::string &error() const { return error_; }

    // Takes every free byte with a filler file; free() gives them back.
    void fill();
    void free();

private:
    std::string path_;
    std::string error_;
    bool mounted_ = false;
};

} // namespace pemtest
