// Each SDK deliverable exports exactly the names on its list, and each name
// resolves when the library is loaded with every symbol bound at once.
#include "ElfSymbols.h"

#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

std::set<std::string> exportList(const std::string& library) {
    // A list that cannot be opened reads as empty, so each symbol the library exports is then
    // reported.
    std::ifstream in(std::string(PEM_EXPORT_LIST_DIR) + "/" + library + ".txt");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // With no '#', find returns npos and the whole line is kept. After trimming, "  name  #
        // note" becomes "name", and blank lines are skipped.
        line = line.substr(0, line.find('#'));
        auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        line = line.substr(b, line.find_last_not_of(" \t\r") - b + 1);
        names.insert(line);
    }
    return names;
}

class ExportsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExportsTest, ExportsExactlyItsList) {
    const std::string name = GetParam();
    const std::string path = std::string(PEM_BUILD_LIB_DIR) + "/" + name + ".so";
    const auto wanted = exportList(name);

    // RTLD_NOW resolves every function reference at load time, so one that cannot be resolved
    // fails here and not at its first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const auto& sym : wanted) {
        EXPECT_NE(dlsym(handle, sym.c_str()), nullptr) << name << " lacks " << sym;
    }
    dlclose(handle);

    // The other direction: this reads the file itself, so it works after dlclose.
    for (const auto& sym : definedDynamicSymbols(path)) {
        EXPECT_TRUE(wanted.count(sym)) << name << " exports internal symbol " << sym;
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ExportsTest,
                         ::testing::Values("PemSdk", "PemDevManager", "PemCodec", "PemVousb", "PemMms", "Wapcore"));

} // namespace
