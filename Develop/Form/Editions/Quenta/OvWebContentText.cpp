// Text rules of the operator web content (see the header). The two reference passes
// are deliberately simple: one reference per line, the first quotes decide.
#include "OvWebContentText.h"

#include <QFileInfo>

#include <algorithm>

namespace OvWebContentText {

namespace {

const QLatin1Char kQuote('"');
// Values rewritten in one line at most: a page of the size bound stays a matter of
// milliseconds however many keywords a hostile line repeats.
constexpr qsizetype kMaxRewritesPerLine = 256;

// The text between the first double quote at or after `from` and the next one.
bool quotedAfter(const QString &line, qsizetype from, QString *out)
{
    // Searching for the closing quote from open + 1 keeps the opening one from matching itself.
    // *out is written only on success.
    const qsizetype open = line.indexOf(kQuote, from);
    if (open < 0)
        return false;
    const qsizetype close = line.indexOf(kQuote, open + 1);
    if (close < 0)
        return false;
    *out = line.mid(open + 1, close - open - 1);
    return true;
}

// Each value after `keyword` (counted as often as `counted` occurs in the line) is
// replaced by folder + "/" + its last "/" section. The value runs from after the first
// quote following the keyword up to and including the closing quote, so the closing
// quote stays part of both texts.
QString pointValuesInto(QString line, const QString &counted, const QString &keyword, const QString &folder)
{
    // Counted before any rewriting, so keywords brought in by the folder text cannot lengthen the
    // loop.
    const qsizetype times = std::min(line.count(counted, Qt::CaseSensitive), kMaxRewritesPerLine);
    qsizetype start = 0;
    for (qsizetype i = 0; i < times; ++i) {
        const qsizetype at = line.indexOf(keyword, start, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype open = line.indexOf(kQuote, at);
        const qsizetype close = open < 0 ? -1 : line.indexOf(kQuote, open + 1);
        if (close < 0)
            break;
        // The length close - open takes in the closing quote: src="img/a.png" with the folder
        // "res" gives the text img/a.png" here, which becomes res/a.png" with its quote in place.
        const QString value = line.mid(open + 1, close - open);
        if (!value.isEmpty())
            line.replace(value, folder + QLatin1Char('/') + value.section(QLatin1Char('/'), -1));
        start = at + 1;
    }
    return line;
}

} // namespace

QStringList imageReferences(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        // Quotes ahead of the "img" are ignored: <div class="a"><IMG src="pic/b.png"> gives
        // pic/b.png.
        const qsizetype at = line.indexOf(QLatin1String("img"), 0, Qt::CaseInsensitive);
        QString reference;
        if (at >= 0 && quotedAfter(line, at, &reference))
            out << reference;
    }
    return out;
}

QStringList styleSheetReferences(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        QString reference;
        // The search starts at the beginning of the line, so <link href="css/a.css"
        // rel="stylesheet"> gives css/a.css; the href counts when it is the first quoted value.
        if (line.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive) && quotedAfter(line, 0, &reference))
            out << reference;
    }
    return out;
}

QString fileNameOfUrl(const QUrl &url)
{
    // Full decoding turns %20 into a blank and %2F into a slash, so the name is what follows the
    // last slash after decoding. The query is not part of the path, and a path such as "/ads/"
    // leaves an empty name.
    const QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    return name.isEmpty() ? QStringLiteral("index.html") : name;
}

bool isPlainFileName(const QString &name)
{
    // The test for a leading dot covers ".", ".." and hidden names at once. The backslash is
    // refused because it separates folders on Windows.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString lastSegment(const QString &reference)
{
    return reference.section(QLatin1Char('/'), -1);
}

QString homeResourceBase(const QString &contentHost)
{
    return QStringLiteral("https://") + contentHost + QStringLiteral("/Custom-HTML%20Pages/HTML%20pages/");
}

QUrl homeResourceUrl(const QString &baseUrl, const QString &reference)
{
    // Only the first section goes: "img/icons/a.png" is fetched as "icons/a.png" below the base,
    // and "/img/a.png" as "img/a.png".
    const qsizetype slash = reference.indexOf(QLatin1Char('/'));
    return QUrl(baseUrl + (slash < 0 ? reference : reference.mid(slash + 1)));
}

bool isFetchableUrl(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isUsableContentHost(const QString &contentHost)
{
    // A slash would start a path, and an "@" would turn the text before it into user information,
    // leaving a different host than the text begins with.
    if (contentHost.isEmpty() || contentHost.contains(QLatin1Char('/')) || contentHost.contains(QLatin1Char('@')))
        return false;
    // The host is judged as QUrl parses it, without the port, so "example.com:8443" is refused
    // like "example.com".
    const QUrl url(QStringLiteral("https://") + contentHost + QLatin1Char('/'), QUrl::StrictMode);
    if (!isFetchableUrl(url))
        return false;
    QString host = url.host().toLower();
    // A trailing dot only marks a fully qualified name; without this step "example.com." would
    // miss the comparisons below.
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    // The dot put before the reserved name limits the match to whole labels: "shop.example" is
    // refused, "myexample" is not.
    for (const char *reserved : {"example", "invalid"})
        if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved)))
            return false;
    for (const char *reserved : {"example.com", "example.net", "example.org"})
        if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved)))
            return false;
    return true;
}

QString sizedImageName(const QString &name, const QString &width, const QString &height)
{
    // "banner.v2.png" with 200 and 100 becomes "200x100.v2.png". A name that is empty or starts
    // with a dot has an empty base and is returned unchanged, as replacing an empty text would
    // insert the size between the characters.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    if (base.isEmpty())
        return name;
    QString sized = name;
    return sized.replace(base, width + QLatin1Char('x') + height);
}

QString rewriteHomeLine(QString line, const QString &cssFolder, const QString &resFolder)
{
    // Counting ".css" while searching for "href" leaves a line of plain links without any ".css"
    // untouched.
    line = pointValuesInto(line, QStringLiteral(".css"), QStringLiteral("href"), cssFolder);
    return pointValuesInto(line, QStringLiteral("src"), QStringLiteral("src"), resFolder);
}

QString advertisementAnchor(const QString &page)
{
    const qsizetype start = page.indexOf(QLatin1String("<a"));
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(QLatin1String("</a>"), start);
    if (end < 0)
        return {};
    // The 4 is the length of "</a>", which keeps the closing tag in the result.
    return page.mid(start, end + 4 - start);
}

QString rewriteAdLine(QString line, const QString &anchor, const QString &resFolder, const QString &imageName)
{
    const qsizetype times = std::min(line.count(QLatin1String("src")), kMaxRewritesPerLine);
    const QString localImage = resFolder + QLatin1Char('/') + imageName;
    qsizetype elementFrom = 0;
    qsizetype srcFrom = 0;
    for (qsizetype i = 0; i < times; ++i) {
        // Decided anew in each round, because the round before may have put an anchor into a line
        // that held only an <img ... /> element.
        const bool linked = line.contains(QLatin1String("<a")) && line.contains(QLatin1String("</a>"));
        const QString open = linked ? QStringLiteral("<a") : QStringLiteral("<img");
        const QString close = linked ? QStringLiteral("</a>") : QStringLiteral("/>");
        const qsizetype start = line.indexOf(open, elementFrom);
        const qsizetype end = start < 0 ? -1 : line.indexOf(close, start);
        // The anchor goes in before the src search below, which therefore finds the anchor's own
        // src. With an anchor holding <img src="c.jpg"/>, the folder "res" and the image
        // "200x100.jpg", the line ends up with src="res/200x100.jpg".
        if (end >= 0 && !anchor.isEmpty()) {
            const QString element = line.mid(start, end + close.size() - start);
            line.replace(element, anchor);
        }
        const qsizetype src = line.indexOf(QLatin1String("src"), srcFrom);
        if (src < 0)
            break;
        QString value;
        if (quotedAfter(line, src, &value) && !value.isEmpty())
            line.replace(value, localImage);
        // Both positions move one character past their last hit, so the next round looks for a
        // later src and a later element.
        srcFrom = src + 1;
        if (start >= 0)
            elementFrom = start + 1;
    }
    return line;
}

} // namespace OvWebContentText
