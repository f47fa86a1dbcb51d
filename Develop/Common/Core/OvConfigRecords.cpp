/*
 * Turns one record element into a row of texts, using three fixed name lists. A name's position in
 * its list is its column in the row, so whoever reads a row by index depends on the list's order.
 */
#include "OvConfigRecords.h"

namespace OvConfigRecords {

const QStringList &ApnFields()
{
    // Names are matched exactly: "IsDfault" finds only an element spelled that way.
    static const QStringList fields{
        QStringLiteral("Name"),       QStringLiteral("UserName"),      QStringLiteral("UserPass"),
        QStringLiteral("DialNum"),    QStringLiteral("APN"),           QStringLiteral("PDPType"),
        QStringLiteral("AuthType"),   QStringLiteral("PreferDns"),     QStringLiteral("AlterDns"),
        QStringLiteral("PdpAddress"), QStringLiteral("AutoApn"),       QStringLiteral("AutoDns"),
        QStringLiteral("AutoPdp"),    QStringLiteral("AbleEdit"),      QStringLiteral("AbleDelete"),
        QStringLiteral("EnableAuth"), QStringLiteral("EnableUsrName"), QStringLiteral("EnablePwd"),
        QStringLiteral("AskUsrNameAndPwd"), QStringLiteral("IsDfault"), QStringLiteral("ConnectType")};
    return fields;
}

const QStringList &MatchedApnFields()
{
    // Not a prefix of ApnFields(): AuthType is column 3 here but 6 there, DialNum 5 instead of 3.
    static const QStringList fields{QStringLiteral("Name"),     QStringLiteral("UserName"),
                                    QStringLiteral("UserPass"), QStringLiteral("AuthType"),
                                    QStringLiteral("APN"),      QStringLiteral("DialNum"),
                                    QStringLiteral("PDPType")};
    return fields;
}

const QStringList &UssdFields()
{
    static const QStringList fields{QStringLiteral("CodeName"), QStringLiteral("CodeHead"),
                                    QStringLiteral("CodeBody"), QStringLiteral("CodeTail"),
                                    QStringLiteral("CodeInfo"), QStringLiteral("GroupId")};
    return fields;
}

QStringList Row(const QDomElement &record, const QStringList &fields)
{
    QStringList row;
    row.reserve(fields.size());
    // Appends once per name even if the element is missing, so later columns never shift. Of
    // repeated elements the first counts.
    for (const QString &field : fields)
        row.append(record.firstChildElement(field).text());
    return row;
}

} // namespace OvConfigRecords
