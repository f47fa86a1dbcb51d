#include "OvWordingParser.h"

#include <QXmlStreamReader>

// One pass of a stream reader over the file (the language file is read before the
// first window; a document tree of it cost several times as much). The whole file is
// read, so a fault after the table still makes it unreadable.
OvWordingTable parseWordingFile(const QByteArray &content)
{
    OvWordingTable table;
    QXmlStreamReader xml(content);
    bool tableSeen = false;  // only the root's first <wordings> counts
    bool inTable = false;
    int depth = 0;           // 1: the root, 2: its children, 3: theirs
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 1) {
                if (attributes.hasAttribute(QStringLiteral("language")))
                    table.language = attributes.value(QStringLiteral("language")).toString();
            } else if (depth == 2 && !tableSeen && xml.name() == QLatin1String("wordings")) {
                tableSeen = true;
                inTable = true;
            } else if (depth == 3 && inTable && xml.name() == QLatin1String("wording")) {
                table.wordings.insert(attributes.value(QStringLiteral("id")).toString(),
                                      attributes.value(QStringLiteral("text")).toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                inTable = false;
            --depth;
            break;
        default: break;
        }
    }
    if (xml.hasError()) {
        table = OvWordingTable();
        table.status = OvWordingTable::Status::ParseError;
        table.errorText = xml.errorString();
        table.errorLine = int(xml.lineNumber());
        table.errorColumn = int(xml.columnNumber());
        return table;
    }
    if (!tableSeen)
        table.status = OvWordingTable::Status::NoWordings;
    return table;
}
