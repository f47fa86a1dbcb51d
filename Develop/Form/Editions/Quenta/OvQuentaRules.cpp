/*
 * Turns raw strings into values the Quenta window can act on: a network answer into a number, a
 * host and typed words into a search address, a link name into an enum value and then a
 * configuration key. The functions change no shared state, and unusable input gives an empty
 * result, Link::None or the default host.
 */
#include "OvQuentaRules.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace OvQuentaRules {

bool looksLikeNumber(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return !text.isEmpty() && text.contains(digit);
}

QString numberFromUssdAnswer(const QString &answer)
{
    if (!looksLikeNumber(answer))
        return {};
    // "Own number: 0123" gives " 0123"; cutting at the last colon lets earlier colons in the
    // wording pass.
    const int colon = answer.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? answer : answer.mid(colon + 1);
}

QString defaultSearchHost()
{
    return QStringLiteral("https://www.example-search.net");
}

QUrl searchUrl(const QString &host, const QString &query)
{
    QUrl url(host.trimmed());
    // This also catches a bare name such as "search.test", which parses as a path with neither
    // scheme nor host.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        url = QUrl(defaultSearchHost());
    url.setPath(query.isEmpty() ? QStringLiteral("/") : QStringLiteral("/search"));
    // A query or fragment configured with the host is dropped, just as its path is replaced above.
    url.setQuery(QString());
    url.setFragment(QString());
    if (!query.isEmpty()) {
        QUrlQuery q;
        // Encoded by hand so '&', '#', '+' and '=' stay part of the one value.
        q.setQueryItems({{QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(query))}});
        url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

Link linkFromName(const QString &name)
{
    static const struct {
        const char *name;
        Link link;
    } names[] = {{"LiveTv", Link::LiveTv},   {"PCTV", Link::PcTv},     {"facebook", Link::Facebook},
                 {"twitter", Link::Twitter}, {"youtube", Link::Youtube}, {"skype", Link::Skype},
                 {"SMS", Link::Sms},         {"Call", Link::Call},     {"phonebook", Link::Phonebook},
                 {"NetInfo", Link::NetInfo}};
    for (const auto &n : names)
        if (name == QLatin1String(n.name))
            return n.link;
    return Link::None;
}

QString urlKeyOfLink(Link link)
{
    switch (link) {
    case Link::LiveTv: return QStringLiteral("LiveTvUrl");
    case Link::PcTv: return QStringLiteral("PCTVUrl");
    case Link::Facebook: return QStringLiteral("facebookUrl");
    case Link::Twitter: return QStringLiteral("twitterUrl");
    case Link::Youtube: return QStringLiteral("youtubeUrl");
    case Link::Skype: return QStringLiteral("SkypeUrl");
    default: return {};
    }
}

QString pagePath(const QString &folder, const QString &file)
{
    // Without a folder the file stands alone, since a leading slash would make the path absolute.
    if (file.isEmpty())
        return QString();
    return folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
}

} // namespace OvQuentaRules
