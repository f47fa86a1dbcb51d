#pragma once
// Reads the wording table of one language file:
//   <anyRoot language="Name"><wordings><wording id=".." text=".."/>...</wordings></anyRoot>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

struct OvWordingTable {
    enum class Status { Ok, ParseError, NoWordings };

    Status status = Status::Ok;
    std::optional<QString> language;   // the root's language attribute, when present
    QHash<QString, QString> wordings;  // id -> text; the last entry of an id wins
    int errorLine = 0;
    int errorColumn = 0;
    QString errorText;
};

OvWordingTable parseWordingFile(const QByteArray &content);

// The wordings of one language as the program keeps them: the ids in one block of
// text, sorted, and the texts as UTF-8 in another, each found through a table of
// offsets. For the 1,150 wordings of the English file 120 KB, where a hash of strings
// held 250 KB for the whole life of the program.
class OvWordingStore
{
public:
    OvWordingStore() = default;
    explicit OvWordingStore(const QHash<QString, QString> &wordings);

    // The text of the id; empty when the id is unknown.
    QString text(QStringView id) const;
    bool contains(QStringView id) const;
    qsizetype size() const { return qsizetype(m_Entries.size()); }
    // Every id, sorted.
    QStringList ids() const;
    // The ids that begin with the prefix, sorted.
    QStringList idsStartingWith(QStringView prefix) const;

private:
    struct Entry {
        quint32 id, idLength;     // in m_Ids
        quint32 text, textLength; // in m_Texts
    };
    QStringView idOf(const Entry &entry) const;
    // The first entry whose id is not less than the given one.
    std::vector<Entry>::const_iterator lowerBound(QStringView id) const;

    QString m_Ids;
    QByteArray m_Texts;
    std::vector<Entry> m_Entries;
};
