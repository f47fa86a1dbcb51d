#pragma once
// A folder made read-only for the calling thread (and the programs it starts) through
// a read-only bind mount in a mount namespace of its own, so even root gets EROFS.
// Needs root or CAP_SYS_ADMIN; tests skip when it cannot be had.
#include <string>

namespace pemtest {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool ok() const { return mounted_; }
    const std::string &error() const { return error_; }

private:
    std::string path_;
    std::string error_;
    bool mounted_ = false;
};

} // namespace pemtest
