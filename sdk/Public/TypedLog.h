#pragma once
// The MMS build's log writer. One switch turns it on ([FEATURE] "WriteLog"
// exactly 1), [FEATURE] "LogOutputType" keeps only one interface kind (0:
// every kind), [FEATURE] "LogMaxSize" caps a file: the line that would reach
// the cap deletes the file instead of being written. Lines go to dated files
// in the working directory (fixed at the first line): type 0 to
// "ErrorLog.txt", type 1 to "WarningLog.txt", any other type to the caller's
// file. No folder is created; files are created 0600.
//
// Texts are formatted to at most 1023 characters. Secrets never reach these
// calls: the interface trace masks them before it writes.
#include <cstddef>
#include <ctime>

#include "pem/PemTypes.h"

#define KVLOG_FILE_ERROR "ErrorLog.txt"
#define KVLOG_FILE_WARNING "WarningLog.txt"
#define KVLOG_FILE_KVM_INTERFACE "KvmInterface.txt"

PEM_BEGIN_C
// Formats and writes with KVLOG_OutputLog.
void KVLOG(const char* fileName, int type, const char* format, ...) __attribute__((format(printf, 3, 4)));
// As KVLOG when "LogOutputType" is 0 or equals kind; otherwise nothing.
void KVTYPELOG(const char* fileName, int type, int kind, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Writes one line when "WriteLog" is 1.
void KVLOG_OutputLog(const char* text, const char* fileName, int type);
PEM_END_C

#ifdef __cplusplus
#include <mutex>
#include <optional>
#include <string>

namespace pem::typedlog {

struct Settings {
    int writeLog = 0;
    long maxSize = 0;
    int outputType = 0;
};

// Only "WriteLog" 1 writes.
bool writes(const Settings& s);
// Whether a line of this interface kind passes "LogOutputType".
bool kindPasses(const Settings& s, int kind);
// The file a line of this type goes to; NULL when the caller gave none.
const char* fileOfType(int type, const char* fileName);
// True when appending the text would reach the cap (the file is then dropped).
bool capReached(long maxSize, long fileSize, std::size_t textLength);

using Clock = std::time_t (*)();

class Writer {
public:
    // Settings from config.ini at the first use.
    Writer() = default;
    // Fixed settings and clock (tests).
    Writer(Settings settings, Clock clock);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Settings settings();
    void output(const char* text, const char* fileName, int type);
    // output() when the kind passes "LogOutputType".
    void outputKind(const char* text, const char* fileName, int type, int kind);

private:
    std::time_t now() const;

    std::once_flag loaded_;
    Settings settings_;
    Clock clock_ = nullptr;
    std::mutex mutex_;     // one line at a time
    std::string directory_; // fixed at the first line
};

// The process-wide writer behind KVLOG, KVTYPELOG and KVLOG_OutputLog.
Writer& processWriter();

} // namespace pem::typedlog
#endif
