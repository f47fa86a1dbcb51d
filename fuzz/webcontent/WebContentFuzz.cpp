// Feeds arbitrary page bytes to the reference passes and the link rewriting. Every
// reference is text of the page; at most one image and one style-sheet reference come
// from a line; a rewritten line without the searched words is the line itself.
#include "OvWebContentText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = page.split(QLatin1Char('\n'));
    const QStringList images = OvWebContentText::imageReferences(lines);
    const QStringList sheets = OvWebContentText::styleSheetReferences(lines);
    if (images.size() > lines.size() || sheets.size() > lines.size())
        __builtin_trap();
    for (const QString &reference : images + sheets) {
        if (!page.contains(reference) || reference.contains(QLatin1Char('"')))
            __builtin_trap();
        const QString base = OvWebContentText::homeResourceBase(QStringLiteral("content.example"));
        const QUrl url = OvWebContentText::homeResourceUrl(base, reference);
        if (url.isValid() && OvWebContentText::isFetchableUrl(url) && url.host() != QLatin1String("content.example"))
            __builtin_trap();
        OvWebContentText::isPlainFileName(OvWebContentText::fileNameOfUrl(url));
        OvWebContentText::sizedImageName(OvWebContentText::lastSegment(reference), QStringLiteral("3"), QStringLiteral("4"));
    }
    const QString anchor = OvWebContentText::advertisementAnchor(page);
    for (const QString &line : lines) {
        const QString home = OvWebContentText::rewriteHomeLine(line, QStringLiteral("css"), QStringLiteral("res"));
        if (!line.contains(QLatin1String("src")) && !line.contains(QLatin1String(".css")) && home != line)
            __builtin_trap();
        const QString ad = OvWebContentText::rewriteAdLine(line, anchor, QStringLiteral("res"), QStringLiteral("3x4"));
        if (!line.contains(QLatin1String("src")) && ad != line)
            __builtin_trap();
    }
    return 0;
}
