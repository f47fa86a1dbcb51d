/*
 * Loads a file into memory in steps of up to 64 KiB and reports failure through the error field,
 * with bytes left empty. The path is used once, to open; the type, the size and the content are
 * then taken from the descriptor, so they concern one and the same file even if the path is
 * replaced meanwhile.
 */
#include "OvPickedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the read ends, whichever way.
struct PickedFd {
    // Negative when the open failed; a copy of this struct would close the descriptor twice.
    int fd;
    ~PickedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

OvPickedFileContent OvReadPickedFile(const QString &path, qint64 limit)
{
    OvPickedFileContent out;
    if (path.isEmpty()) {
        out.error = OvPickedFileError::Unreadable;
        return out;
    }
    // O_NONBLOCK: opening a named pipe with no writer returns at once.
    PickedFd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        out.error = OvPickedFileError::Unreadable;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.error = OvPickedFileError::NotRegular;
        return out;
    }
    // A file of exactly the limit is accepted. Refusing here comes before any memory is reserved.
    if (info.st_size > limit) {
        out.error = OvPickedFileError::TooLarge;
        return out;
    }
    // The file may grow while it is read: never past the limit.
    out.bytes.reserve(qsizetype(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before it gave data, so it is tried again.
            if (errno == EINTR)
                continue;
            out.bytes.clear();
            out.error = OvPickedFileError::Unreadable;
            return out;
        }
        // Checked before appending: with a limit of 10 and 8 bytes held, 2 more are taken and 3
        // more are refused.
        if (out.bytes.size() + n > limit) {
            out.bytes.clear();
            out.error = OvPickedFileError::TooLarge;
            return out;
        }
        out.bytes.append(buffer, qsizetype(n));
    }
    return out;
}

QString OvPickedFileWordingId(OvPickedFileError error)
{
    switch (error) {
    case OvPickedFileError::Unreadable: return QStringLiteral("Warning_File_Unreadable_Str");
    case OvPickedFileError::NotRegular: return QStringLiteral("Warning_File_NotRegular_Str");
    case OvPickedFileError::TooLarge: return QStringLiteral("Warning_File_TooLarge_Str");
    case OvPickedFileError::None: break;
    }
    return QString();
}
