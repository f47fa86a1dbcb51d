// Feeds arbitrary bytes to the GUI kit's text parsers: the message link encoder, the
// language file reader and its compact store, the ini line rules, the download file
// name and the log's masking of secrets (against the expressions it replaced).
#include "LogRedactByExpressions.h"
#include "OvDownloadFileName.h"
#include "OvFunctionIni.h"
#include "OvLogRedact.h"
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

    const OvWordingTable table = parseWordingFile(bytes);
    const OvWordingStore store(table.wordings);
    for (auto it = table.wordings.cbegin(); it != table.wordings.cend(); ++it)
        if (store.text(it.key()) != it.value())
            __builtin_trap();

    const QString masked = LogMaskByExpressions(text);
    if (OvLogRedact::Mask(text) != masked)
        __builtin_trap();

    const QStringList lines = text.split(QLatin1Char('\n'));
    const int pos = OvFunctionIni::findKeyLine(lines, QStringLiteral("FEATURE"), QStringLiteral("IsLteModem"));
    if (pos >= 0)
        (void)OvFunctionIni::valueOfLine(lines.at(pos), QString());

    const QString name = downloadFileNameFor(QUrl(text));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
        __builtin_trap();
    return 0;
}
