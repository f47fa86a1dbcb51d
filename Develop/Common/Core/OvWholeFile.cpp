/*
 * Creates a new file next to the target, fills it, and puts it in the target's place with a
 * rename. The constructor opens the file, write appends to it, and commit syncs, closes and
 * renames, then syncs the folder. The first failure stored by fail makes later calls return false,
 * and the destructor clears up whatever was not committed.
 */
#include "OvWholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Only read and write bits for owner, group and others are carried over, never execute bits:
// OwnerOnly gives 0600 and Shared gives 0644.
mode_t ModeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    return mode;
}

// The rename itself is made durable by syncing the folder; a folder that cannot be
// opened or synced (some file systems) changes nothing about the outcome.
void SyncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

OvWholeFile::OvWholeFile(const QString &path, QFileDevice::Permissions permissions) : m_Path(path)
{
    const QFileInfo target(path);
    // The name stays in the target's folder because a rename cannot cross file systems. The six X
    // must come last, as mkostemp replaces them in m_TempName: notes.txt starts as
    // .notes.txt.new-XXXXXX.
    m_TempName = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                   QStringLiteral(".new-XXXXXX"));
    m_Fd = ::mkostemp(m_TempName.data(), O_CLOEXEC);
    if (m_Fd < 0) {
        fail("create");
        return;
    }
    m_Created = true;
    // mkostemp creates the file with mode 0600. fchmod sets the wanted bits exactly, without the
    // umask taking any away.
    if (::fchmod(m_Fd, ModeOf(permissions)) != 0)
        fail("chmod");
}

OvWholeFile::~OvWholeFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    if (m_Created && !m_Done)
        ::unlink(m_TempName.constData());
}

void OvWholeFile::fail(const char *step)
{
    // Only the first failure is kept, since later ones tend to follow from it. EIO stands in for
    // an errno of 0, which failed() would read as success.
    if (m_Errno == 0) {
        m_Errno = errno ? errno : EIO;
        m_Step = QString::fromLatin1(step);
    }
}

// The kernel may take fewer bytes than offered: if it takes 4096 of 10000, the loop goes on with
// the remaining 5904. An interrupted call is tried again, and empty input succeeds without a
// write. After commit has closed the file this returns false.
bool OvWholeFile::write(const QByteArray &bytes)
{
    if (failed() || m_Fd < 0)
        return false;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(m_Fd, data, static_cast<size_t>(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = ENOSPC;
            fail("write");
            return false;
        }
        data += done;
        left -= done;
    }
    return true;
}

bool OvWholeFile::commit()
{
    if (failed() || m_Fd < 0)
        return false;
    // A delayed allocation can fail only here: the sync's and the close's answers count.
    if (::fsync(m_Fd) != 0 && errno != EINVAL && errno != EROFS) {
        fail("sync");
        return false;
    }
    // The descriptor is given up before close, so the destructor cannot close the same number
    // again even when close fails.
    const int fd = std::exchange(m_Fd, -1);
    if (::close(fd) != 0) {
        fail("close");
        return false;
    }
    if (std::rename(m_TempName.constData(), QFile::encodeName(m_Path).constData()) != 0) {
        fail("rename");
        return false;
    }
    // From here the temporary name no longer exists, so the destructor must not unlink it.
    m_Done = true;
    SyncFolder(QFile::encodeName(QFileInfo(m_Path).absolutePath()));
    return true;
}

QString OvWholeFile::errorString() const
{
    if (!failed())
        return QString();
    // The three-argument arg fills all places in one pass, so a path containing %3 is not mistaken
    // for a placeholder.
    return QStringLiteral("%1 of %2 failed: %3").arg(m_Step, m_Path, QString::fromLocal8Bit(std::strerror(m_Errno)));
}

// A file that exceeds the size limit (EFBIG) counts as well.
bool OvWholeFile::IsNoRoom(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EROFS || errorNumber == EFBIG;
}

bool OvWholeFile::noRoom() const
{
    return IsNoRoom(m_Errno);
}

// commit is skipped when write fails, and the temporary file then goes with the local object. On
// success why is set to an empty text and errorNumber to 0.
bool OvWholeFile::Write(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions,
                        QString *why, int *errorNumber)
{
    OvWholeFile file(path, permissions);
    const bool done = file.write(bytes) && file.commit();
    if (why)
        *why = file.errorString();
    if (errorNumber)
        *errorNumber = file.errorNumber();
    return done;
}
