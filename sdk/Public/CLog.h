#pragma once
// The SDK log writer: dated text files in the log directory, six levels
// filtered by the config.ini [FEATURE] WriteLog flag, an optional size cap
// ([FEATURE] LogMaxSize). The directory is remembered in "temp.ini" in the
// working directory. KV_log / KV_Log_format are exported (pem/PemRuntime.h).
//
// Files are created 0600, a directory the writer creates 0700.
#include "pem/PemRuntime.h"

#define KVLOG_FILE_INTERFACE "KvsInterface.txt"
#define KVLOG_FILE_DATACARD "DataCard.txt"
#define KVLOG_TEMP_INI "temp.ini"

PEM_BEGIN_C
// Sets the log directory ("/" added when missing) and saves it in temp.ini;
// an empty directory is not saved. Returns 0.
int KVLOGSETPATH(const char* directory);
// Replaces the write flag read from config.ini.
void KVSETWRITEFLAG(int flag);
// Kept for callers; they write nothing.
void KVOUTPUTDEBUGINFO(const char* text);
void _KV_OutputATlog(const char* text);
void _Log_DeleteLog(void);
PEM_END_C

#ifdef __cplusplus
#include <atomic>
#include <cstddef>
#include <cstdarg>
#include <ctime>
#include <mutex>
#include <string>

namespace pem::log {

// Local time source of the dates in file names and lines; injectable for tests.
using Clock = std::time_t (*)();

struct Settings {
    int writeFlag = 0; // 0: nothing; W writes levels 0 .. 6 - W
    long maxSize = 0;  // bytes; 0: no cap
};

// True when a line of this level passes the write flag (inline: the port
// asks it for every lease).
inline bool levelEnabled(int writeFlag, int level) { return writeFlag > 0 && level >= 0 && writeFlag <= 6 - level; }
// The prefix written before the text of a line of this level ("" when unknown).
const char* levelPrefix(int level);
// "<directory>YYYY-MM-DD<fileName>" for the local date of t.
std::string datedFileName(const std::string& directory, const std::string& fileName, std::time_t t);
// "[ YYYY-MM-DD hh:mm:ss ] <prefix><text>\n"
std::string formatLine(std::time_t t, int level, const char* text);

class LogWriter {
public:
    // Settings read from config.ini at the first write.
    explicit LogWriter(Clock clock = nullptr);
    // Fixed settings, config.ini not read.
    LogWriter(Settings settings, Clock clock);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    void write(const char* fileName, int level, const char* text);
    // Whether a line of this level would be written (callers skip building it).
    // Costs no lock once the settings are known: it is asked on every line
    // a port reads or writes.
    bool enabled(int level)
    {
        if (!flagKnown_.load(std::memory_order_acquire)) settings();
        return levelEnabled(writeFlag_.load(std::memory_order_relaxed), level);
    }
    int setPath(const char* directory);
    void setWriteFlag(int flag);
    void setClock(Clock clock);
    // The directory lines go to now: temp.ini's, else the one set last, else
    // the working directory + "/".
    std::string directory();

private:
    std::string resolveDirectory() const; // fileMutex_ held
    Settings settings();
    std::time_t now() const;

    std::atomic<Clock> clock_;
    std::once_flag loaded_;
    std::mutex settingsMutex_;
    Settings settings_;
    bool flagOverridden_ = false;
    // settings_.writeFlag as enabled() reads it; written under settingsMutex_.
    std::atomic<int> writeFlag_{0};
    std::atomic<bool> flagKnown_{false};
    std::mutex fileMutex_;
    std::string currentDirectory_; // set by setPath; temp.ini takes precedence

    // Kept between lines (fileMutex_ held): temp.ini is read again only when
    // the file changed, and the log file stays open while lines go to it.
    struct TempIniSeen {
        bool present = false;
        unsigned long long device = 0, inode = 0, size = 0, modified = 0;
        std::string directory;
    };
    mutable TempIniSeen tempIni_;
    std::string openPath_;
    int openFd_ = -1;
    int logFd(const std::string& dir, const std::string& path);
    void closeLog();
};

// vsnprintf into text of at most maxText characters.
std::string formatText(const char* format, va_list args, std::size_t maxText = 2047);

// The process-wide writer behind KV_log and the KVLOG_ front end.
LogWriter& processLog();

} // namespace pem::log
#endif
