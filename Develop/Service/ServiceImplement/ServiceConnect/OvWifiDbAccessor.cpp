/*
 * Keeps saved Wi-Fi profiles in a table, turning records into bound values and query rows back
 * into records. Inserts and updates share one value list that leaves out the ID, so its order must
 * follow the column list from the second entry on.
 */
#include "OvWifiDbAccessor.h"

#include "OvWifiRecord.h"

namespace {

const QStringList kWifiColumns = {"ID", "SSID", "AuthType", "NetworkKey", "DeleteFlag"};

QVariantList values(const OvWifiRecord &r)
{
    return {r.getSsid(), QString::number(r.getAuthType()), r.getNetworkKey(),
            r.getAbleDeleteFlag() ? QStringLiteral("1") : QStringLiteral("0")};
}

}  // namespace

OvWifiDbAccessor::OvWifiDbAccessor(const QString &databaseName) : OvDbSqliteBase(QStringLiteral("Wifi"), databaseName)
{
}

bool OvWifiDbAccessor::PrepareTable()
{
    // The table is created only when the check does not find it.
    return CheckTableExist() || CreateTable(CreateStatement(m_TableName, kWifiColumns));
}

QString OvWifiDbAccessor::getFieldName(int field)
{
    return FieldName(kWifiColumns, field);
}

bool OvWifiDbAccessor::InsertItem(OvDbItemBase &row)
{
    return InsertWithNewID(row, InsertStatement(m_TableName, kWifiColumns.size()), values(static_cast<OvWifiRecord &>(row)));
}

bool OvWifiDbAccessor::UpdateItem(int id, OvDbItemBase &row)
{
    QVariantList bound = values(static_cast<OvWifiRecord &>(row));
    // The ID is bound fifth, after the four column values, and mid(1) keeps it out of the columns
    // being rewritten.
    bound.append(id);
    return ExecuteDML(UpdateStatement(m_TableName, kWifiColumns.mid(1)), bound);
}

OvDbItemBase *OvWifiDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    auto *row = new OvWifiRecord;
    row->setID(int(record.value(Wifi_ID).toUInt()));
    row->setSsid(record.value(Wifi_SSID).toString());
    row->setAuthType(record.value(Wifi_AuthType).toInt());
    row->setNetworkKey(record.value(Wifi_NetworkKey).toString());
    row->setAbleDeleteFlag(record.value(Wifi_DeleteFlag).toString().toInt() != 0);
    return row;
}

bool OvWifiDbAccessor::deleteUndefaultWifi()
{
    // Matches the text "1" that values() writes for a deletable profile; rows with "0" stay.
    return ExecuteDML(QStringLiteral("delete from %1 where DeleteFlag='1'").arg(m_TableName));
}

OvDbItemBase *OvWifiDbAccessor::getItemFromSsid(const QString &ssid)
{
    QVector<QSqlRecord> rows;
    // Counts on false when no row matches, since first() needs a non-empty list.
    if (!ExecuteDQL(QStringLiteral("select * from %1 where SSID=?").arg(m_TableName), rows, {ssid}))
        return nullptr;
    return ParseQuerySqlRecord(rows.first());
}
