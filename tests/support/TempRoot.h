#pragma once
// A private temporary folder per test, used as PEM_SYSROOT and working directory,
// so no test touches the machine's /dev, /etc, /var/run or /usr/lib.
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace pemtest {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& path() const { return path_; }
    // Absolute path of a file under the root ("dev/atttyUSB0" -> "<root>/dev/atttyUSB0").
    std::string file(const std::string& relative) const;
    // Creates the parent folders and writes the text.
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // Every regular file under the folder (relative to the root; "" is the
    // root itself), keyed by its path relative to the root.
    std::map<std::string, std::string> files(const std::string& folder = "") const;
    // The text of every file under the folder, one after the other.
    std::string allText(const std::string& folder = "") const;

private:
    std::string path_;
    std::string oldCwd_;
    std::string oldRoot_;
    bool hadRoot_ = false;
};

// Fixture that makes a TempRoot, sets PEM_SYSROOT to it and changes into it.
class TempRootTest : public ::testing::Test {
protected:
    TempRoot root;
};

} // namespace pemtest
