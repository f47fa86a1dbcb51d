/*
 * Reads and changes single keys and sections of ini files by loading the whole text, letting
 * pem::ini find or edit the place, and replacing the file in one step. The exported functions
 * check their arguments first, then hold g_hCfgmutex over the load, the edit and the save, so two
 * writers in this process cannot lose each other's change. The mutex is not recursive: the Int
 * variants go through the String ones and must not lock it themselves.
 */
#include "Public/CommonConfig.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Public/FileUtil.h"
#include "Public/IniText.h"
#include "Public/PemVariant.h"

namespace {

std::mutex g_hCfgmutex;

// The working directory at the first ini access, with a trailing "/".
const std::string& currentPath() {
    // Fixed once, so a later chdir does not move the ini files. If getcwd fails, the path becomes
    // "/".
    static const std::string path = [] {
        std::string p;
        if (char* cwd = ::getcwd(nullptr, 0)) {
            p = cwd;
            std::free(cwd);
        }
        if (p.empty() || p.back() != '/') p += '/';
        return p;
    }();
    return path;
}

std::string iniPath(const char* fileName) {
    if (fileName[0] == '/') return fileName;
    return currentPath() + fileName;
}

// True when the build limits ini files and this one is larger.
bool tooLarge(const std::string& path) {
    struct stat st {};
    // A limit of 0 switches the check off. A file that cannot be examined does not count as too
    // large, so a missing one can still be created.
    return pem::variant::kIniFileLimit > 0 && ::stat(path.c_str(), &st) == 0 &&
           static_cast<std::size_t>(st.st_size) > pem::variant::kIniFileLimit;
}

// The file's text up to the first 0xFF byte (which ends an ini text); none
// for a file over the build's limit.
std::optional<std::string> loadText(const std::string& path) {
    if (tooLarge(path)) return std::nullopt;
    auto data = pem::readWholeFile(path);
    if (data) {
        const auto ff = data->find('\xFF');
        if (ff != std::string::npos) data->resize(ff);
    }
    return data;
}

bool saveText(const std::string& path, const std::string& text) {
    // The replacement is a new file, so the old permission bits are carried over; 0644 is for a
    // file that did not exist.
    const mode_t mode = pem::fileModeOr(path, 0644);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Waits only between attempts, so a save that keeps failing sleeps 200 ms in total, with
        // the ini mutex held.
        if (attempt > 0) ::usleep(100 * 1000);
        if (pem::writeFileAtomic(path, text, mode)) return true;
    }
    return false;
}

bool present(const char* s) { return s && s[0] != '\0'; }

} // namespace

int KVCFG_ReadString(const char* section, const char* key, char* buffer, int size,
                     const char* fileName) {
    if (!present(section) || !present(key) || !present(fileName) || !buffer || size <= 0) return 0;
    std::lock_guard lock(g_hCfgmutex);
    const auto text = loadText(iniPath(fileName));
    if (!text) return 0;
    const auto value = pem::ini::findValue(*text, section, key);
    if (!value) return 0;
    // One byte stays free for the terminator, which the memset provides: with size 8 a value of 10
    // characters is cut to 7.
    const size_t n = std::min(value->size(), static_cast<size_t>(size - 1));
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::memcpy(buffer, value->data(), n);
    return 1;
}

int KVCFG_ReadInt(const char* section, const char* key, int def, const char* fileName) {
    char buffer[32];
    if (!KVCFG_ReadString(section, key, buffer, sizeof buffer, fileName)) return def;
    // Only a missing key gives def. A value that does not start with a number, or is empty, reads
    // as 0; "12ab" reads as 12.
    return static_cast<int>(std::strtol(buffer, nullptr, 10));
}

int KVCFG_WriteString(const char* section, const char* key, const char* value,
                      const char* fileName) {
    if (!present(section) || !present(key) || !value || !present(fileName)) return 0;
    // Such characters would change the structure of the file, for example a line end in a value
    // would start a new line of its own.
    if (!pem::ini::validSectionName(section) || !pem::ini::validKeyName(key) ||
        !pem::ini::validValue(value)) {
        return 0;
    }
    std::lock_guard lock(g_hCfgmutex);
    const std::string path = iniPath(fileName);
    // A file too large to read is never replaced by the one key.
    if (tooLarge(path)) return 0;
    // With no file yet the edit starts from empty text, and the save creates the file.
    const std::string text = loadText(path).value_or(std::string());
    return saveText(path, pem::ini::setValue(text, section, key, value)) ? 1 : 0;
}

int KVCFG_WriteInt(const char* section, const char* key, int value, const char* fileName) {
    return KVCFG_WriteString(section, key, std::to_string(value).c_str(), fileName);
}

int KVCFG_ReadSectionNames(char (*names)[KVCFG_SECTION_NAME_SIZE], int count,
                           const char* fileName) {
    if (!names || count <= 0 || !present(fileName)) return 0;
    std::lock_guard lock(g_hCfgmutex);
    const auto text = loadText(iniPath(fileName));
    if (!text) return 0;
    int copied = 0;
    // A section name that occurs twice in the file is listed twice. Names beyond 63 characters are
    // cut, so two long ones can look the same.
    for (const auto& s : pem::ini::sections(*text)) {
        if (copied == count) break;
        const size_t n = std::min(s.name.size(), static_cast<size_t>(KVCFG_SECTION_NAME_SIZE - 1));
        std::memcpy(names[copied], s.name.data(), n);
        names[copied][n] = '\0';
        ++copied;
    }
    return copied;
}

int KVCFG_EraseSection(const char* section, const char* fileName) {
    if (!present(section) || !present(fileName)) return 0;
    std::lock_guard lock(g_hCfgmutex);
    const std::string path = iniPath(fileName);
    const auto text = loadText(path);
    if (!text) return 0;
    if (auto erased = pem::ini::eraseSection(*text, section)) {
        // The section is gone only when the rewrite succeeded.
        return saveText(path, *erased) ? 1 : 0;
    }
    // A section that was not there counts as removed, and the file is not rewritten.
    return 1;
}
