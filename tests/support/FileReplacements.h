#pragma once
// Counts the times a file was put in place by a rename into its folder (how a file
// written whole lands), as the kernel reports them (inotify): a test counts the real
// writes of a file without timing and without a hook in the program.
#include <string>
#include <utility>

namespace pemtest {

class FileReplacements {
public:
    // Watches the folder for renames onto the file name given.
    FileReplacements(const std::string &folder, std::string name);
    ~FileReplacements();
    FileReplacements(const FileReplacements &) = delete;
    FileReplacements &operator=(const FileReplacements &) = delete;

    bool ok() const { return fd_ >= 0; }
    // The replacements since the watch began (reads the events queued so far).
    int count();

private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

} // namespace pemtest
