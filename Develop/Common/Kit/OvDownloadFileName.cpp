/*
 * Turns the last path segment of an address into one plain file name, with index.html as the
 * fallback.
 */
#include "OvDownloadFileName.h"

namespace {

const QString kIndexName = QStringLiteral("index.html");
constexpr qsizetype kMaxNameLength = 200;

} // namespace

QString downloadFileNameFor(const QUrl &address)
{
    QString name = address.fileName(QUrl::FullyDecoded);
    // Runs after decoding, so "a%5Cb" ends as "a_b".
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    name.truncate(kMaxNameLength);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return kIndexName;
    return name;
}
