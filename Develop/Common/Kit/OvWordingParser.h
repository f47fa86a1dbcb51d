#pragma once
// Reads the wording table of one language file:
//   <anyRoot language="Name"><wordings><wording id=".." text=".."/>...</wordings></anyRoot>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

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
