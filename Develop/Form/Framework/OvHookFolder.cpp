/*
 * Checks paths for the test hook before they are used, and reports a refusal as text. Refusal
 * looks at the folder first and then at what stands at the socket path; ShotFile places a
 * screenshot name in the folder and checks the result. Both look through lstat, so a link is
 * judged as a link and not by its target.
 */
#include "OvHookFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat() of a path: links are seen as links, never followed.
bool statOf(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

QString folderRefusal(const QString &folder)
{
    struct stat st {};
    if (!statOf(folder, &st))
        return QStringLiteral("its folder %1 cannot be read: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("its folder %1 is not a folder (a link or a file)").arg(folder);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("its folder %1 belongs to another user").arg(folder);
    // None of the group's or others' bits may be set: 0700 passes, while 0750 leaves 050 and is
    // refused.
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("its folder %1 is open to other users (mode %2; 0700 is needed)")
            .arg(folder, QString::number(st.st_mode & 07777, 8));
    return {};
}

} // namespace

namespace OvHookFolder {

QString Refusal(const QString &socketPath)
{
    if (!QFileInfo(socketPath).isAbsolute())
        return QStringLiteral("the path is not absolute");
    const QString why = folderRefusal(QFileInfo(socketPath).absolutePath());
    if (!why.isEmpty())
        return why;
    struct stat st {};
    // A path where nothing exists yet fails lstat and is accepted.
    if (statOf(socketPath, &st) && !S_ISSOCK(st.st_mode))
        return QStringLiteral("a file that is not a socket is there, and stays");
    return {};
}

QString ShotFile(const QString &folder, const QString &asked, QString *why)
{
    // A bare name is put into the folder: shot.png in /run/hook becomes /run/hook/shot.png.
    // Anything with a slash is taken as written, so a relative path fails the isAbsolute test
    // below.
    const QFileInfo info(asked.contains(QLatin1Char('/')) ? asked : folder + QLatin1Char('/') + asked);
    // Compared as written and once the links are resolved: "..", a link or another
    // folder would each lead out.
    const bool inFolder = !asked.isEmpty() && !info.fileName().isEmpty() && info.isAbsolute() &&
                          info.absolutePath() == folder && !asked.contains(QLatin1String("/../")) &&
                          QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath();
    struct stat st {};
    if (!inFolder) {
        *why = QStringLiteral("a screenshot goes into the hook's folder only (") + folder + QLatin1Char(')');
        return {};
    }
    // A new name and an existing plain file both pass; *why is written only on refusal and must
    // not be null.
    if (statOf(info.absoluteFilePath(), &st) && !S_ISREG(st.st_mode)) {
        *why = QStringLiteral("not a plain file: ") + info.absoluteFilePath();
        return {};
    }
    return info.absoluteFilePath();
}

} // namespace OvHookFolder
