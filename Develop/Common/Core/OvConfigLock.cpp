#include "OvConfigLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<long long> g_WaitLimitMs{10000};
constexpr std::chrono::milliseconds kRetryPause{20};

// A folder that is this user's alone: a real folder (no link), owned by us, and
// nobody else may write into it.
bool IsPrivateDir(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file behind the descriptor is still the one the path names (a lock file
// removed and made anew by another process would lock nothing).
bool SameFile(int fd, const QByteArray &path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

QString OvConfigLock::PrivateRuntimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateDir(QFile::encodeName(runtime)))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/pemdash-") + QString::number(::getuid());
    const QByteArray ownName = QFile::encodeName(own);
    if (::mkdir(ownName.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return IsPrivateDir(ownName) ? own : QString();
}

QString OvConfigLock::LockPathFor(const QString &key)
{
    const QString dir = PrivateRuntimeDir();
    if (dir.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return dir + QStringLiteral("/config-") + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

void OvConfigLock::SetWaitLimit(std::chrono::milliseconds limit)
{
    g_WaitLimitMs = limit.count();
}

OvConfigLock::OvConfigLock(const QString &key) : m_Path(LockPathFor(key)) {}

OvConfigLock::~OvConfigLock()
{
    release();
    // The last one out removes the file; a holder elsewhere keeps it.
    if (openOwnFile() && ::flock(m_Fd, LOCK_EX | LOCK_NB) == 0 && SameFile(m_Fd, QFile::encodeName(m_Path)))
        ::unlink(QFile::encodeName(m_Path).constData());
    closeFile();
}

bool OvConfigLock::openOwnFile()
{
    if (m_Fd >= 0)
        return true;
    if (m_Path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(m_Path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    return true;
}

void OvConfigLock::closeFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    m_Held = false;
}

bool OvConfigLock::acquire()
{
    if (m_Held)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_WaitLimitMs.load());
    const QByteArray path = QFile::encodeName(m_Path);
    for (;;) {
        if (!openOwnFile())
            return false; // no lock file of our own can be had: waiting would not help
        if (::flock(m_Fd, LOCK_EX | LOCK_NB) == 0) {
            if (SameFile(m_Fd, path)) {
                m_Held = true;
                return true;
            }
            closeFile(); // removed meanwhile: take the new file
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void OvConfigLock::release()
{
    if (m_Held && m_Fd >= 0)
        ::flock(m_Fd, LOCK_UN);
    m_Held = false;
}
