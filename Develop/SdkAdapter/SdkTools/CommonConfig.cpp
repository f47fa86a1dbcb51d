// Ini files and the core log. One mutex serialises every call: the GUI
// thread, the device workers (their start-up steps too) and the functors' threads all use them.
#include "SdkTools/CommonConfig.h"

#include "SdkTools/IniText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The local static is built on first use, so the lock also works for calls made during static
// initialisation. It is not recursive: code that holds it must not call a KVCFG function that
// locks again.
std::mutex& configLock()
{
    static std::mutex lock;
    return lock;
}

bool hasBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// getcwd fills a PATH_MAX buffer, which is then cut at the terminator; without the cut, text
// appended later would land behind the padding zeros. On failure "." keeps paths relative to the
// same folder.
std::string workingDir()
{
    std::string dir(PATH_MAX, '\0');
    if (getcwd(dir.data(), dir.size()) == nullptr) return ".";
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

std::string pathOf(const char* fileName) { return workingDir() + "/" + fileName; }

// The whole file; an empty text for a missing file, nullopt when it exists
// but cannot be read.
std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file counts as empty so that the first write can create it. Other open errors
        // give nullopt, which makes the writers stop instead of replacing a file they could not
        // read.
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the target and renames over it, keeping the old mode.
bool replaceFile(const std::string& path, const std::string& text)
{
    mode_t mode = 0644;
    struct stat st {};
    // mkstemp creates the temporary file for the owner only, so the target's permission bits are
    // fetched here and applied with fchmod; a new file gets 0644.
    if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // The temporary file lies in the target's own folder because rename is atomic only within one
    // file system.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0;
    // write may take only part of the text, so done advances by what was accepted. An interrupted
    // call is repeated; a result of zero or another error ends the loop as a failure.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so the new name does not point at unwritten contents
    // after a crash. fsync and close stand left of && so that both run even after an earlier
    // failure and the descriptor is released.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool validName(const char* text) { return text != nullptr && text[0] != '\0'; }

} // namespace

int KVCFG_ReadString(const char* section, const char* key, char* value, int size, const char* fileName)
{
    if (!validName(section) || !validName(key) || value == nullptr || size <= 0 || fileName == nullptr) return 0;
    std::lock_guard<std::mutex> hold(configLock());
    const auto text = readFile(pathOf(fileName));
    if (!text) return 0;
    const auto found = ini::readValue(*text, section, key);
    if (!found) return 0;
    // Clears the whole buffer and copies at most size - 1 bytes, which leaves the terminator in
    // place: with size 4, "hello" becomes "hel". A key with an empty value still returns 1.
    std::memset(value, 0, static_cast<std::size_t>(size));
    std::memcpy(value, found->data(), std::min(found->size(), static_cast<std::size_t>(size) - 1));
    return 1;
}

// The default applies only when the string read fails. A key that exists but has no leading number
// gives 0: "12ab" is 12, "abc" is 0. The lock is taken inside KVCFG_ReadString, so callers must
// not hold it.
int KVCFG_ReadInt(const char* section, const char* key, int defaultValue, const char* fileName)
{
    char value[32] = {};
    if (!KVCFG_ReadString(section, key, value, sizeof value, fileName)) return defaultValue;
    return static_cast<int>(std::strtol(value, nullptr, 10));
}

int KVCFG_WriteString(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!validName(section) || !validName(key) || value == nullptr || fileName == nullptr) return 0;
    // A line break would split the entry into several lines, and a ']' would end the section name
    // early when read back: "a]b" would be found as "a".
    if (hasBreak(section) || hasBreak(key) || hasBreak(value) || std::strchr(section, ']')) return 0;
    // Held from the read to the rename; otherwise two threads could start from the same old text
    // and one change would be lost.
    std::lock_guard<std::mutex> hold(configLock());
    const std::string path = pathOf(fileName);
    const auto text = readFile(path);
    if (!text) return 0;
    return replaceFile(path, ini::writeValue(*text, section, key, value)) ? 1 : 0;
}

int KVCFG_EraseSection(const char* section, const char* fileName)
{
    if (!validName(section) || fileName == nullptr) return 0;
    std::lock_guard<std::mutex> hold(configLock());
    const std::string path = pathOf(fileName);
    const auto text = readFile(path);
    if (!text) return 0;
    const std::string rest = ini::eraseSection(*text, section);
    // An unchanged text means the section was absent. That counts as success, and skipping the
    // write avoids creating a missing file.
    if (rest == *text) return 1;
    return replaceFile(path, rest) ? 1 : 0;
}

// Names come in file order, and a section that occurs twice is listed twice. A return of 0 stands
// for bad arguments and an unreadable file as well as for no sections.
int KVCFG_ReadSectionNames(char (*names)[64], int maxCount, const char* fileName)
{
    if (names == nullptr || maxCount <= 0 || fileName == nullptr) return 0;
    std::lock_guard<std::mutex> hold(configLock());
    const auto text = readFile(pathOf(fileName));
    if (!text) return 0;
    int count = 0;
    for (const auto& name : ini::sectionNames(*text)) {
        if (count == maxCount) break;
        std::memset(names[count], 0, 64);
        std::memcpy(names[count], name.data(), std::min<std::size_t>(name.size(), 63));
        ++count;
    }
    return count;
}

// Leaves an empty file behind rather than deleting it, and creates one if none exists.
int KVCFG_CleanFile(const char* fileName)
{
    if (fileName == nullptr) return 0;
    std::lock_guard<std::mutex> hold(configLock());
    return replaceFile(pathOf(fileName), std::string()) ? 1 : 0;
}

// ---- core log ----------------------------------------------------------------

namespace {

struct CoreLogSettings {
    int writeLog = 0;
    int maxSize = 0;
};

// Read once, at the first log call, and kept until the process ends, so later edits of these two
// keys have no effect. Must be called with the lock free, since KVCFG_ReadInt takes it.
const CoreLogSettings& coreLogSettings()
{
    static const CoreLogSettings settings{KVCFG_ReadInt("FEATURE", "WriteLog", 0, "config.ini"),
                                          KVCFG_ReadInt("FEATURE", "LogMaxSize", 0, "config.ini")};
    return settings;
}

// The first word of "temp.ini" (written by the SDK), else the working folder.
std::string logFolder()
{
    std::ifstream in(pathOf("temp.ini"));
    std::string word;
    // Used unchanged as the prefix of the file name, so the word has to end in '/' to name a
    // folder.
    if (in >> word && !word.empty()) return word;
    return workingDir() + "/";
}

std::string stamp(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Creates each parent in turn: "/a/b/" tries "/a", "/a/b" and "/a/b/". Starting at 1 skips the
// empty name before a leading slash. Errors, such as a folder that already exists, are ignored;
// the caller's second open shows whether it worked.
void makeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') mkdir(folder.substr(0, at).c_str(), 0700);
    }
}

} // namespace

void KVCFG_WriteLog(const char* message)
{
    if (message == nullptr) return;
    // Has to come before the lock below: the first call reads the ini file through functions that
    // take the same mutex.
    const CoreLogSettings& settings = coreLogSettings();
    if (settings.writeLog == 0) return;
    std::lock_guard<std::mutex> hold(configLock());
    const std::string folder = logFolder();
    const std::string path = folder + stamp("%Y-%m-%d") + "CoreSDK.txt";
    const std::string line = "[ " + stamp("%Y-%m-%d %H:%M:%S") + " ] " + message + "\n";

    struct stat st {};
    // 24 is the length of "[ ", the 19-character time and " ] " in front of the message. With
    // maxSize 1000, a 900-byte file and a 76-byte message reach 1000, and the file is removed. A
    // maxSize of 0 sets no limit.
    if (settings.maxSize > 0 && stat(path.c_str(), &st) == 0 &&
        st.st_size + static_cast<off_t>(std::strlen(message)) + 24 >= settings.maxSize)
        unlink(path.c_str()); // the file is full: this line starts a new one
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        makeFolders(folder);
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
    }
    // The line goes out in a single append, and its result is dropped: a failed log write does not
    // reach the caller.
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}
