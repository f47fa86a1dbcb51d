#include "OvWordingParser.h"

#include <QXmlStreamReader>

#include <algorithm>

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

OvWordingStore::OvWordingStore(const QHash<QString, QString> &wordings)
{
    QStringList sorted = wordings.keys();
    sorted.sort();
    qsizetype idChars = 0;
    for (const QString &id : sorted)
        idChars += id.size();
    m_Ids.reserve(idChars);
    m_Entries.reserve(size_t(sorted.size()));
    QByteArray texts;
    for (const QString &id : sorted) {
        const QByteArray text = wordings.value(id).toUtf8();
        m_Entries.push_back({quint32(m_Ids.size()), quint32(id.size()), quint32(texts.size()), quint32(text.size())});
        m_Ids += id;
        texts += text;
    }
    // Built by appends, the block would keep their spare room.
    m_Texts = QByteArray(texts.constData(), texts.size());
}

QStringView OvWordingStore::idOf(const Entry &entry) const
{
    return QStringView(m_Ids).mid(entry.id, entry.idLength);
}

std::vector<OvWordingStore::Entry>::const_iterator OvWordingStore::lowerBound(QStringView id) const
{
    return std::lower_bound(m_Entries.cbegin(), m_Entries.cend(), id,
                            [this](const Entry &entry, QStringView key) { return idOf(entry) < key; });
}

QString OvWordingStore::text(QStringView id) const
{
    const auto found = lowerBound(id);
    if (found == m_Entries.cend() || idOf(*found) != id)
        return QString();
    return QString::fromUtf8(m_Texts.constData() + found->text, found->textLength);
}

bool OvWordingStore::contains(QStringView id) const
{
    const auto found = lowerBound(id);
    return found != m_Entries.cend() && idOf(*found) == id;
}

QStringList OvWordingStore::ids() const
{
    QStringList all;
    all.reserve(size());
    for (const Entry &entry : m_Entries)
        all.append(idOf(entry).toString());
    return all;
}

QStringList OvWordingStore::idsStartingWith(QStringView prefix) const
{
    // The ids with the prefix stand together in sorted order, from the first one not
    // less than the prefix.
    QStringList found;
    for (auto at = lowerBound(prefix); at != m_Entries.cend() && idOf(*at).startsWith(prefix); ++at)
        found.append(idOf(*at).toString());
    return found;
}
