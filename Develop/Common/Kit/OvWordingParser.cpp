#include "OvWordingParser.h"

#include <QDomDocument>

OvWordingTable parseWordingFile(const QByteArray &content)
{
    OvWordingTable table;
    QDomDocument document;
    if (!document.setContent(content, true, &table.errorText, &table.errorLine, &table.errorColumn)) {
        table.status = OvWordingTable::Status::ParseError;
        return table;
    }

    const QDomElement root = document.documentElement();
    if (root.hasAttribute(QStringLiteral("language")))
        table.language = root.attribute(QStringLiteral("language"));

    const QDomElement collection = root.firstChildElement(QStringLiteral("wordings"));
    if (collection.isNull()) {
        table.status = OvWordingTable::Status::NoWordings;
        return table;
    }
    for (QDomElement item = collection.firstChildElement(QStringLiteral("wording")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("wording"))) {
        table.wordings.insert(item.attribute(QStringLiteral("id")), item.attribute(QStringLiteral("text")));
    }
    return table;
}
