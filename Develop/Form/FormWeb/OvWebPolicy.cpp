/*
 * Judges addresses for a web view: files are compared by canonical path with the web folder fixed
 * at construction, other addresses by scheme and host or path.
 */
#include "OvWebPolicy.h"

#include <QDir>
#include <QFileInfo>

// The canonical path of a missing folder is empty, and isOwnPage() then refuses every file.
OvWebPolicy::OvWebPolicy(const QString &webFolder)
    : m_WebFolder(QFileInfo(webFolder).canonicalFilePath())
{
}

bool OvWebPolicy::isOwnPage(const QUrl &url) const
{
    if (m_WebFolder.isEmpty() || !url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The added slash keeps sibling folders out: "/app/web" must not match "/app/web2/a.html".
    return !path.isEmpty() && path.startsWith(m_WebFolder + QLatin1Char('/'));
}

bool OvWebPolicy::isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool OvWebPolicy::isChannelScript(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") && url.path() == QLatin1String("/qtwebchannel/qwebchannel.js");
}

bool OvWebPolicy::mayNavigate(const QUrl &url) const
{
    return isOwnPage(url) || isHttps(url) || url == QUrl(QStringLiteral("about:blank"));
}

bool OvWebPolicy::mayRequest(const QUrl &url, const QUrl &firstParty) const
{
    if (isHttps(url))
        return true;
    // A navigation to an own page is its own first party.
    const bool fromOwnPage = isOwnPage(firstParty) || (firstParty.isEmpty() && isOwnPage(url));
    return fromOwnPage && (isOwnPage(url) || isChannelScript(url));
}
