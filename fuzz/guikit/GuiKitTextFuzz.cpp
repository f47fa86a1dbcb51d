// Feeds arbitrary bytes to the GUI kit's text parsers: the message link encoder, the
// language file reader, the ini line rules and the download file name.
#include "OvDownloadFileName.h"
#include "OvFunctionIni.h"
#include "OvRegExpTools.h"
#include "OvWordingParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    const QString html = OvRegExpTools::encodeUrlInSmsText(text);
    // Escaping leaves no raw angle bracket of the text outside the tags it adds.
    if (!text.contains(QLatin1Char('<')) && html.count(QLatin1String("<a href=")) * 2
                                                + html.count(QLatin1String("<br />"))
                                            != html.count(QLatin1Char('<')))
        __builtin_trap();

    (void)parseWordingFile(bytes);

    const QStringList lines = text.split(QLatin1Char('\n'));
    const int pos = OvFunctionIni::findKeyLine(lines, QStringLiteral("FEATURE"), QStringLiteral("IsLteModem"));
    if (pos >= 0)
        (void)OvFunctionIni::valueOfLine(lines.at(pos), QString());

    const QString name = downloadFileNameFor(QUrl(text));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
        __builtin_trap();
    return 0;
}
