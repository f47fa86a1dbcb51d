// The MMS build's log writer: settings read once, one mutex, dated files in
// the working directory.
#include "Public/TypedLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "Public/CLog.h"
#include "Public/CommonConfig.h"
#include "Public/UniqueFd.h"

namespace pem::typedlog {

namespace {

constexpr std::size_t kMaxText = 1023;
constexpr long kLineOverhead = 24; // the time stamp and its blank, as the cap counts them

std::string workingDirectory()
{
    std::string p;
    // With a null buffer getcwd allocates one of the needed size, which is freed here after the
    // copy.
    if (char* cwd = ::getcwd(nullptr, 0)) {
        p = cwd;
        std::free(cwd);
    }
    return p + "/";
}

std::string format(const char* format, va_list args)
{
    return pem::log::formatText(format, args, kMaxText);
}

} // namespace

bool writes(const Settings& s) { return s.writeLog == 1; }

bool kindPasses(const Settings& s, int kind) { return s.outputType == 0 || s.outputType == kind; }

const char* fileOfType(int type, const char* fileName)
{
    // Types 0 and 1 have fixed files and ignore the caller's name, so a null name matters only for
    // other types.
    if (type == 0) return KVLOG_FILE_ERROR;
    if (type == 1) return KVLOG_FILE_WARNING;
    return fileName;
}

// A cap of 0 or less means none. With a cap of 1000 and a file of 900 bytes, a text of 76 reaches
// it (900 + 76 + 24), one of 75 does not.
bool capReached(long maxSize, long fileSize, std::size_t textLength)
{
    return maxSize > 0 && fileSize + static_cast<long>(textLength) + kLineOverhead >= maxSize;
}

Writer::Writer(Settings settings, Clock clock) : settings_(settings), clock_(clock)
{
    std::call_once(loaded_, [] {}); // settings given: config.ini is never read
}

Settings Writer::settings()
{
    // Concurrent first callers wait here until one has loaded all three values; nothing changes
    // them afterwards, so the copy returned below needs no lock.
    std::call_once(loaded_, [this] {
        settings_.writeLog = KVCFG_ReadInt("FEATURE", "WriteLog", 0, "config.ini");
        settings_.maxSize = KVCFG_ReadInt("FEATURE", "LogMaxSize", 0, "config.ini");
        settings_.outputType = KVCFG_ReadInt("FEATURE", "LogOutputType", 0, "config.ini");
    });
    return settings_;
}

std::time_t Writer::now() const { return clock_ ? clock_() : std::time(nullptr); }

void Writer::output(const char* text, const char* fileName, int type)
{
    const Settings s = settings();
    if (!writes(s) || !text) return;
    const char* name = fileOfType(type, fileName);
    // A log name is a plain file name: it never leads out of the log folder.
    if (!name || name[0] == '\0' || std::strchr(name, '/')) return;

    const std::time_t t = now();
    std::lock_guard lock(mutex_);
    // Resolved under the mutex and then kept, so a later chdir does not move the log.
    if (directory_.empty()) directory_ = workingDirectory();
    const std::string path = pem::log::datedFileName(directory_, name, t);
    // Opened anew for each line, so a deleted file is created again by the next one. O_APPEND puts
    // each write at the current end, and O_NOFOLLOW makes the open fail when the path itself is a
    // symbolic link.
    pem::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) return;
    struct stat st {};
    // When fstat fails the cap is not applied and the line is still written.
    if (s.maxSize > 0 && ::fstat(fd.get(), &st) == 0 && capReached(s.maxSize, st.st_size, std::strlen(text))) {
        ::unlink(path.c_str());
        return;
    }
    const std::string line = pem::log::formatLine(t, -1, text);
    std::string_view rest(line);
    // A write may take only part of the line, so the rest is offered again; an error other than
    // EINTR gives up and leaves the line cut.
    while (!rest.empty()) {
        const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Writer::outputKind(const char* text, const char* fileName, int type, int kind)
{
    if (kindPasses(settings(), kind)) output(text, fileName, type);
}

Writer& processWriter()
{
    static Writer writer;
    return writer;
}

} // namespace pem::typedlog

void KVLOG_OutputLog(const char* text, const char* fileName, int type)
{
    pem::typedlog::processWriter().output(text, fileName, type);
}

void KVLOG(const char* fileName, int type, const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    const std::string text = pem::typedlog::format(format, args);
    va_end(args);
    KVLOG_OutputLog(text.c_str(), fileName, type);
}

void KVTYPELOG(const char* fileName, int type, int kind, const char* format, ...)
{
    auto& writer = pem::typedlog::processWriter();
    // The kind is tested before formatting, so a filtered line costs none; outputKind tests it
    // again.
    if (!format || !pem::typedlog::kindPasses(writer.settings(), kind)) return;
    va_list args;
    va_start(args, format);
    const std::string text = pem::typedlog::format(format, args);
    va_end(args);
    writer.outputKind(text.c_str(), fileName, type, kind);
}
