#include "OvLogFiles.h"

#include "OvLogFormat.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder holds a handful of purposes; beyond this many open files the oldest
// descriptors are given back rather than kept for the program's life.
constexpr qsizetype kLogFilesMaxOpen = 32;

bool LogFilesEnsureFolder(const QString &folder)
{
    if (QDir(folder).exists())
        return true;
    return QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool LogFilesWriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

OvLogFiles::~OvLogFiles()
{
    closeAll();
}

void OvLogFiles::closeAll()
{
    for (const Open &open : std::as_const(m_Files))
        ::close(open.fd);
    m_Files.clear();
}

bool OvLogFiles::append(const QString &folder, const QString &name, const QDate &date, const QByteArray &bytes)
{
    // Files of another day or folder are not written again: let them go.
    if (folder != m_Folder || date != m_Date || m_Files.size() >= kLogFilesMaxOpen) {
        closeAll();
        m_Folder = folder;
        m_Date = date;
    }
    const int fd = descriptorFor(folder, folder + QLatin1Char('/') + OvLogFormat::DatedFileName(name, date));
    return fd >= 0 && LogFilesWriteAll(fd, bytes.constData(), bytes.size());
}

int OvLogFiles::descriptorFor(const QString &folder, const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    const bool exists = ::stat(encoded.constData(), &st) == 0;
    auto it = m_Files.find(path);
    if (it != m_Files.end()) {
        if (exists && st.st_dev == it->device && st.st_ino == it->inode)
            return it->fd;
        // Removed or replaced behind our back (a clean-up, a user): start a new file.
        ::close(it->fd);
        m_Files.erase(it);
    }
    if (!exists && !LogFilesEnsureFolder(folder))
        return -1;
    const int fd = ::open(encoded.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    m_Files.insert(path, Open{fd, st.st_dev, st.st_ino});
    return fd;
}
