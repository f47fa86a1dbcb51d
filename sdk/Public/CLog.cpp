/*
 * Appends time-stamped lines to one text file per day and log name, in a directory that can change
 * while the program runs. Outside the MMS build, KV_log passes its line to the single LogWriter of
 * processLog(), whose write() checks the level, resolves the directory, builds the dated path,
 * gets a descriptor from logFd() and applies the size cap. settingsMutex_ guards the write flag
 * and the cap. fileMutex_ guards the directory, the temp.ini cache and the open descriptor, and
 * write() holds it to the end so lines of different threads do not mix. Failures are silent: the
 * line is lost and the caller is not told.
 */
#include "Public/CLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Public/CommonConfig.h"
#include "Public/FileUtil.h"
#include "Public/PemVariant.h"
#include "Public/TypedLog.h"
#include "Public/UniqueFd.h"

namespace pem::log {

namespace {

constexpr std::size_t kMaxText = 2047;
constexpr std::size_t kMaxFileName = 2047;
constexpr long kLineOverhead = 24; // time stamp and prefix, as the cap counts them

std::string workingDirectory() {
    std::string p;
    // With a null buffer getcwd allocates the text itself, so it must be freed here. A failure
    // leaves the result empty.
    if (char* cwd = ::getcwd(nullptr, 0)) {
        p = cwd;
        std::free(cwd);
    }
    return p;
}

std::string withSlash(std::string dir) {
    // An empty name stays empty, because resolveDirectory() takes empty to mean that no directory
    // was set.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// temp.ini holds the directory on its first line.
std::string directoryFromTempIni() {
    auto text = readWholeFile(KVLOG_TEMP_INI);
    if (!text) return {};
    std::string_view line(*text);
    line = line.substr(0, line.find_first_of("\r\n"));
    const auto b = line.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    // Blanks inside the path survive, only the outer ones go: " /var/log " has b = 1 and its last
    // non-blank at 8, so 8 characters are kept and the result is "/var/log/".
    line = line.substr(b, line.find_last_not_of(" \t") - b + 1);
    return withSlash(std::string(line));
}

// Creates every missing folder of dir with mode 0700.
void createDirectories(const std::string& dir) {
    std::string partial;
    for (std::size_t pos = 0; pos != std::string::npos;) {
        const std::size_t next = dir.find('/', pos + 1);
        partial = dir.substr(0, next);
        // The result is ignored since most parents exist already; a real failure shows up when
        // logFd() opens the file again. "/a/b/" tries "/a", "/a/b" and then "/a/b/", the last
        // being a harmless repeat.
        if (!partial.empty()) ::mkdir(partial.c_str(), 0700);
        pos = next;
    }
}

int openLog(const std::string& path, int extraFlags = 0) {
    // O_APPEND puts each write at the current end of the file even when another process writes to
    // it too. O_NOFOLLOW makes the open fail when the file name itself is a symbolic link.
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | extraFlags, 0600);
}

std::tm localTime(std::time_t t) {
    std::tm tm{};
    // localtime_r fills the caller's record, so threads do not share the static one of localtime.
    localtime_r(&t, &tm);
    return tm;
}

std::time_t systemClock() { return std::time(nullptr); }

} // namespace

const char* levelPrefix(int level) {
    static const char* const prefixes[] = {
        "### R19Q AT: ", "### R19Q ##### ", "### R19Q #### ",
        "### R19Q ### ", "### R19Q ## ",    "### R19Q # ",
    };
    // Levels outside 0 to 5 get an empty prefix instead of reading past the table.
    return level >= 0 && level < 6 ? prefixes[level] : "";
}

std::string datedFileName(const std::string& directory, const std::string& fileName, std::time_t t) {
    const std::tm tm = localTime(t);
    char date[32];
    std::snprintf(date, sizeof date, "%4d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    // Nothing is put between the parts, so directory must already end in "/": "logs/" and
    // "DataCard.txt" give "logs/2024-03-05DataCard.txt". The date is part of the path, so the
    // first line after local midnight goes to a new file.
    return directory + date + fileName.substr(0, kMaxFileName);
}

std::string formatLine(std::time_t t, int level, const char* text) {
    const std::tm tm = localTime(t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[ %4d-%02d-%02d %02d:%02d:%02d ]", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string line = stamp;
    line += ' ';
    line += levelPrefix(level);
    line += text ? text : "";
    line += '\n';
    return line;
}

LogWriter::LogWriter(Clock clock) : clock_(clock) {}

LogWriter::~LogWriter() { closeLog(); }

// Callers hold fileMutex_, apart from the destructor. Path and descriptor are reset together so
// that logFd() cannot match a path whose descriptor is closed.
void LogWriter::closeLog() {
    if (openFd_ >= 0) ::close(openFd_);
    openFd_ = -1;
    openPath_.clear();
}

// The open log file of that path: the one kept open unless the path changed
// or the file was removed meanwhile; otherwise opened (its folder made).
int LogWriter::logFd(const std::string& dir, const std::string& path) {
    struct stat st {};
    // A removed file has a link count of 0, and lines written to it would vanish with the
    // descriptor. A renamed file keeps its link, so lines still go to it until the path changes.
    if (openFd_ >= 0 && openPath_ == path && ::fstat(openFd_, &st) == 0 && st.st_nlink > 0) return openFd_;
    closeLog();
    int fd = openLog(path);
    // Folders are made only after a failed open, which spares the usual case the mkdir calls.
    if (fd < 0) {
        createDirectories(dir);
        fd = openLog(path);
        if (fd < 0) return -1;
    }
    openFd_ = fd;
    openPath_ = path;
    return fd;
}

LogWriter::LogWriter(Settings settings, Clock clock)
    : clock_(clock), settings_(settings), writeFlag_(settings.writeFlag), flagKnown_(true) {
    // Using up the once flag makes the call_once in settings() skip its reading step.
    std::call_once(loaded_, [] {}); // settings given: config.ini is never read
}

// Returns a copy, so write() works with one consistent flag and cap even if setWriteFlag() runs
// meanwhile. The ini reads happen before settingsMutex_ is taken, so setWriteFlag() does not wait
// for the disk.
Settings LogWriter::settings() {
    std::call_once(loaded_, [this] {
        Settings s;
        s.writeFlag = KVCFG_ReadInt("FEATURE", "WriteLog", 0, "config.ini");
        s.maxSize = KVCFG_ReadInt("FEATURE", "LogMaxSize", 0, "config.ini");
        std::lock_guard lock(settingsMutex_);
        // A flag set before the first load wins over config.ini: after setWriteFlag(3) a WriteLog
        // of 0 is ignored, while LogMaxSize is still taken from the file.
        if (flagOverridden_) s.writeFlag = settings_.writeFlag;
        settings_ = s;
        writeFlag_.store(s.writeFlag, std::memory_order_relaxed);
        // Stored last with release order: a thread in enabled() that sees true through its acquire
        // load also sees the flag stored above.
        flagKnown_.store(true, std::memory_order_release);
    });
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

void LogWriter::setWriteFlag(int flag) {
    std::lock_guard lock(settingsMutex_);
    // Leaves flagKnown_ alone, so the first enabled() or write() still loads the cap from
    // config.ini.
    settings_.writeFlag = flag;
    flagOverridden_ = true;
    writeFlag_.store(flag, std::memory_order_relaxed);
}

void LogWriter::setClock(Clock clock) { clock_.store(clock); }

std::time_t LogWriter::now() const {
    const Clock c = clock_.load();
    // A null clock means the system time, so setClock(nullptr) undoes an injected clock.
    return c ? c() : systemClock();
}

std::string LogWriter::directory() {
    // Needed for a mere query too, because resolveDirectory() updates the cached temp.ini record.
    std::lock_guard lock(fileMutex_);
    return resolveDirectory();
}

std::string LogWriter::resolveDirectory() const {
    // temp.ini is read again only when it was replaced or changed.
    struct stat st {};
    if (::stat(KVLOG_TEMP_INI, &st) != 0) {
        // Forgetting the record lets the directory fall back to the one set last, and forces a
        // read once the file is back.
        tempIni_ = TempIniSeen{};
    } else {
        const TempIniSeen now{true,
                              static_cast<unsigned long long>(st.st_dev),
                              static_cast<unsigned long long>(st.st_ino),
                              static_cast<unsigned long long>(st.st_size),
                              static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
                                  static_cast<unsigned long long>(st.st_mtim.tv_nsec),
                              {}};
        if (!tempIni_.present || now.device != tempIni_.device || now.inode != tempIni_.inode ||
            now.size != tempIni_.size || now.modified != tempIni_.modified) {
            // The identity comes from the stat made before the read. If the file is replaced in
            // between, the next call sees a different identity and reads again.
            tempIni_ = now;
            tempIni_.directory = directoryFromTempIni();
        }
    }
    std::string dir = tempIni_.directory;
    if (dir.empty()) dir = withSlash(currentDirectory_);
    if (dir.empty()) dir = workingDirectory() + "/";
    return dir;
}

int LogWriter::setPath(const char* directory) {
    if (!directory || directory[0] == '\0') return 0;
    std::lock_guard lock(fileMutex_);
    // Kept in memory as well, so the directory still applies when temp.ini is missing or its first
    // line is blank. The rewrite below changes the file's identity, which makes resolveDirectory()
    // read it again.
    currentDirectory_ = withSlash(directory);
    // Replaced whole, so a reader never sees half a directory.
    writeFileAtomic(KVLOG_TEMP_INI, currentDirectory_ + "\n", 0600);
    return 0;
}

void LogWriter::write(const char* fileName, int level, const char* text) {
    // A log name is a plain file name: it never leads out of the log folder.
    if (!fileName || !text || std::strchr(fileName, '/')) return;
    // The level is checked before the time, the formatting and fileMutex_, so a filtered line
    // costs little. With flag 4 levels 0 to 2 pass; flag 6 leaves only level 0.
    const Settings s = settings();
    if (!levelEnabled(s.writeFlag, level)) return;

    const std::time_t t = now();
    const std::string line = formatLine(t, level, text);

    std::lock_guard lock(fileMutex_);
    const std::string dir = resolveDirectory();
    const std::string path = datedFileName(dir, fileName, t);
    int fd = logFd(dir, path);
    if (fd < 0) return;
    if (s.maxSize > 0) {
        struct stat st {};
        const long textLength = static_cast<long>(std::strlen(text));
        // The test counts the new line before it is written: with a cap of 1000 and a file of 900
        // bytes, a text of 75 characters gives 999 and is appended, one of 76 gives 1000 and
        // starts a new file.
        if (::fstat(fd, &st) == 0 && st.st_size + textLength + kLineOverhead >= s.maxSize) {
            // The full file is dropped and the line starts a new one.
            closeLog();
            ::unlink(path.c_str());
            // O_TRUNC empties the file in case the unlink failed. If this open fails, the
            // descriptor is already marked closed and the next line tries again.
            fd = openLog(path, O_TRUNC);
            if (fd < 0) return;
            openFd_ = fd;
            openPath_ = path;
        }
    }
    std::string_view rest(line);
    // write() may take only part of the line, so the loop goes on with the remainder. An
    // interrupted call is repeated; any other error gives up the rest of the line.
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

LogWriter& processLog() {
    // Built on first use, so code running during static initialisation of other files can log too.
    static LogWriter writer;
    return writer;
}

std::string formatText(const char* format, va_list args, std::size_t maxText) {
    char buffer[kMaxText + 1];
    // Room includes the terminator: maxText 10 gives 11 bytes and at most 10 characters. Longer
    // output is cut, and a maxText above kMaxText is lowered to the size of the buffer.
    const std::size_t room = std::min(maxText, kMaxText) + 1;
    const int n = std::vsnprintf(buffer, room, format, args);
    return n < 0 ? std::string() : std::string(buffer);
}

} // namespace pem::log

void KV_log(const char* fileName, s32 level, const char* text) {
    // The MMS build has one log switch and no levels: every line is a
    // type-2 line to its own file.
    if constexpr (pem::variant::kMms) {
        KVLOG_OutputLog(text, fileName, 2);
        return;
    }
    pem::log::processLog().write(fileName, level, text);
}

void KV_Log_format(const char* fileName, s32 level, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    // The text is formatted before the level is checked, so a filtered line still pays for it
    // here.
    const std::string text = pem::log::formatText(format, args);
    va_end(args);
    KV_log(fileName, level, text.c_str());
}

void KV_OutputDebugStringA(const char*) {}
void KVOUTPUTDEBUGINFO(const char*) {}
void _KV_OutputATlog(const char*) {}
void _Log_DeleteLog(void) {}

int KVLOGSETPATH(const char* directory) { return pem::log::processLog().setPath(directory); }

void KVSETWRITEFLAG(int flag) { pem::log::processLog().setWriteFlag(flag); }
