/*
 * Makes a fresh folder, points PEM_SYSROOT at it and changes into it; destruction undoes this in
 * reverse. The file helpers resolve relative paths against that folder, not the working directory.
 * Environment and working directory belong to the whole process, so nested roots must be destroyed
 * in reverse order of creation.
 */
#include "TempRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pemtest {

TempRoot::TempRoot() {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, which then holds the
    // real path.
    std::string templ = (fs::temp_directory_path() / "pemtest.XXXXXX").string();
    if (!mkdtemp(templ.data())) {
        ADD_FAILURE() << "mkdtemp failed";
    }
    path_ = templ;
    oldCwd_ = fs::current_path().string();
    if (const char* r = std::getenv("PEM_SYSROOT")) {
        hadRoot_ = true;
        oldRoot_ = r;
    }
    setenv("PEM_SYSROOT", path_.c_str(), 1);
    fs::current_path(path_);
}

TempRoot::~TempRoot() {
    std::error_code ec;
    // Leaves the folder before it is removed; the error_code overloads report failures without
    // throwing from the destructor.
    fs::current_path(oldCwd_, ec);
    if (hadRoot_) {
        setenv("PEM_SYSROOT", oldRoot_.c_str(), 1);
    } else {
        unsetenv("PEM_SYSROOT");
    }
    fs::remove_all(path_, ec);
}

std::string TempRoot::file(const std::string& relative) const {
    return (fs::path(path_) / relative).string();
}

void TempRoot::write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string TempRoot::read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempRoot::exists(const std::string& relative) const {
    return fs::exists(fs::path(path_) / relative);
}

std::map<std::string, std::string> TempRoot::files(const std::string& folder) const {
    std::map<std::string, std::string> out;
    const fs::path base = fs::path(path_) / folder;
    if (!fs::exists(base)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), path_).string();
        // Keys keep the folder's own part: files("etc") gives "etc/ppp/options", not
        // "ppp/options".
        out[relative] = read(relative);
    }
    return out;
}

std::string TempRoot::allText(const std::string& folder) const {
    std::string all;
    // The map iterates in key order, so the text is joined by path, whatever order the directory
    // listing had.
    for (const auto& [name, text] : files(folder)) all += text;
    return all;
}

} // namespace pemtest
