/*
 * Sorts a trimmed URL by its scheme and returns it fully encoded, or an empty text. Web and ftp
 * URLs need a host, while file URLs and texts without a scheme must pass FileInside.
 */
#include "OvUrlPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace OvUrlPolicy {

namespace {

bool HasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// The canonical path of `path` when it is an existing file inside `helpDir`.
QString FileInside(const QString &path, const QString &helpDir)
{
    // Canonical paths have symbolic links and ".." resolved, so a link inside the folder that
    // leads out of it is refused. A path that does not exist gives an empty text.
    const QString help = QFileInfo(helpDir).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (help.isEmpty() || file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // The added slash keeps "/opt/Helper/a.html" from matching the folder "/opt/Help".
    return file.startsWith(help + QLatin1Char('/')) ? file : QString();
}

} // namespace

QString LaunchArgument(const QString &url, const QString &helpDir)
{
    const QString text = url.trimmed();
    if (text.isEmpty() || HasControlCharacters(text))
        return QString();

    const QUrl parsed(text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("ftp"))) {
        if (parsed.host().isEmpty())
            return QString();
        return parsed.toString(QUrl::FullyEncoded);
    }
    if (parsed.isValid() && scheme == QLatin1String("file")) {
        const QString file = FileInside(parsed.toLocalFile(), helpDir);
        return file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    }
    if (scheme.isEmpty()) {
        // A relative path is tried from the Help folder first, then from the working directory;
        // both results must lie inside the Help folder.
        const QString file = FileInside(QDir(helpDir).absoluteFilePath(text), helpDir);
        const QString direct = file.isEmpty() ? FileInside(text, helpDir) : file;
        return direct.isEmpty() ? QString() : QUrl::fromLocalFile(direct).toString(QUrl::FullyEncoded);
    }
    return QString();
}

} // namespace OvUrlPolicy
