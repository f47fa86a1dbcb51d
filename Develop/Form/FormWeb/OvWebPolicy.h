#pragma once
// What a web view may load. The program's own pages are the files of its web
// folder (and the compiled-in script of the page-to-program channel); beyond them only
// https content is loaded. Remote content never reaches a file or the program's own
// resources, and only an own page may call into the program.
#include <QString>
#include <QUrl>

class OvWebPolicy {
public:
    explicit OvWebPolicy(const QString &webFolder);

    const QString &webFolder() const { return m_WebFolder; }
    // A file inside the web folder (after links and ".." are resolved).
    bool isOwnPage(const QUrl &url) const;
    // A top-level or frame navigation: an own page, an https address or a blank frame.
    bool mayNavigate(const QUrl &url) const;
    // Any request of a page, firstParty being the page that makes it: https always;
    // own files and resources only for an own page.
    bool mayRequest(const QUrl &url, const QUrl &firstParty) const;

private:
    static bool isHttps(const QUrl &url);
    static bool isChannelScript(const QUrl &url);

    QString m_WebFolder;
};
