/*
 * Moves APN profiles between OvApnRecord objects and the rows of the table Apn. Inserts and
 * updates take their values from ColumnValues, while rows read back go through
 * ParseQuerySqlRecord, which picks each field by its position. The column list, ColumnValues and
 * the FieldID_Apn enum therefore share one order, and a column added to one must be added at the
 * same place in the others.
 */
#include "OvApnDbAccessor.h"

#include "OvApnRecord.h"
#include "OvDbText.h"

#include <QStringList>

namespace {

// The position of a name equals its FieldID_Apn value: "ConnectType" is entry 16 here and
// Apn_ConnectType is 16.
const QStringList kApnColumns = {"ID",          "ProfileName", "DialNumber", "UserName",   "Password",
                              "AutoApn",     "ApnAddress",  "Pap",        "Authentication", "AutoDns",
                              "PreferDns",   "AlterDns",    "AutoPdp",    "PdpAddress", "AbleEdit",
                              "AbleDelete",  "ConnectType", "EnableAuth", "EnableUsrName", "EnablePwd",
                              "AskUsrNameAndPwd"};

// Columns 1 to 20 in table order, as stored.
QVariantList ColumnValues(const OvApnRecord &apn)
{
    using OvDbText::Flag;
    // The ID is left out because inserting and updating each supply it in their own way. Flags go
    // through Flag and enums become decimal text; the PDP type lands in the column "Pap".
    return {apn.getConfigName(),
            apn.getDialNumber(),
            apn.getUserName(),
            apn.getPassword(),
            Flag(apn.getAutoAPn()),
            apn.getApnAddress(),
            QString::number(int(apn.getPdpType())),
            QString::number(int(apn.getAuticationMode())),
            Flag(apn.getDnsMode()),
            apn.gePreferDns(),
            apn.getAlterDns(),
            Flag(apn.getPdpMode()),
            apn.getPdpAddress(),
            Flag(apn.getAbleEditFlag()),
            Flag(apn.getAbleDeleteFlag()),
            QString::number(apn.getConnectType()),
            Flag(apn.getEnableAuth()),
            Flag(apn.getEnableUsrName()),
            Flag(apn.getEnablePwd()),
            Flag(apn.getAskUsrNameAndPwd())};
}

} // namespace

OvApnDbAccessor::OvApnDbAccessor(const QString &databaseName) : OvDbSqliteBase(QStringLiteral("Apn"), databaseName)
{
}

bool OvApnDbAccessor::PrepareTable()
{
    // The create statement runs only when the check gives false, so a changed column list does not
    // by itself alter a table that exists.
    return CheckTableExist() || CreateTable(CreateStatement(m_TableName, kApnColumns));
}

QString OvApnDbAccessor::GetFieldName(int field)
{
    return FieldName(kApnColumns, field);
}

bool OvApnDbAccessor::InsertItem(OvDbItemBase &row)
{
    // The row must really be an OvApnRecord, as the cast does not check it. The statement is sized
    // for 21 columns, ID included, while the list holds 20 values without the ID.
    return InsertWithNewID(row, InsertStatement(m_TableName, kApnColumns.size()),
                           ColumnValues(static_cast<OvApnRecord &>(row)));
}

bool OvApnDbAccessor::UpdateItem(int id, OvDbItemBase &row)
{
    QVariantList values = ColumnValues(static_cast<OvApnRecord &>(row));
    // The id comes last, as the 21st value, after the 20 that match the columns left by mid(1).
    values.append(id);
    return ExecuteDML(UpdateStatement(m_TableName, kApnColumns.mid(1)), values);
}

// Creates a new record on every call and returns it as a raw pointer that this class does not
// keep.
OvDbItemBase *OvApnDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    using OvDbText::ToInt;
    using OvDbText::Truth;
    // Reads by position, so a query must deliver the columns in table order, as "select *" does.
    const auto text = [&record](int field) { return record.value(field).toString(); };
    auto *apn = new OvApnRecord;
    apn->setID(ToInt(record.value(Apn_ID)));
    apn->setConfigName(text(Apn_ProfileName));
    apn->setDialNumber(text(Apn_DialNumber));
    apn->setUserName(text(Apn_UserName));
    apn->setPassword(text(Apn_Password));
    apn->setAutoApn(Truth(text(Apn_AutoApn)));
    apn->setApnAddress(text(Apn_ApnAddress));
    // Reverses the int conversion in ColumnValues; renumbering PDP_Type would change the meaning
    // of stored rows.
    apn->setPdpType(PDP_Type(ToInt(record.value(Apn_Pap))));
    apn->setAuthenticationMode(AuthType(ToInt(record.value(Apn_Authentication))));
    apn->setDnsMode(Truth(text(Apn_AutoDns)));
    apn->setPreferDns(text(Apn_PreferDns));
    apn->setAlterDns(text(Apn_AlterDns));
    apn->setPdpMode(Truth(text(Apn_AutoPdp)));
    apn->setPdpAddress(text(Apn_PdpAddress));
    apn->setAbleEditFlag(Truth(text(Apn_AbleEdit)));
    apn->setAbleDeleteFlag(Truth(text(Apn_AbleDelete)));
    apn->setConnectType(ToInt(record.value(Apn_ConnectType)));
    apn->setEnableAuth(Truth(text(Apn_EnableAuth)));
    apn->setEnableUsrName(Truth(text(Apn_EnableUsrName)));
    apn->setEnablePwd(Truth(text(Apn_EnablePwd)));
    apn->setAskUsrNameAndPwd(Truth(text(Apn_AskUsrNameAndPwd)));
    return apn;
}

bool OvApnDbAccessor::DeleteUndefaultApn()
{
    // Bound through the same Flag that ColumnValues stores with, so the comparison meets the
    // stored form.
    return ExecuteDML(QStringLiteral("delete from Apn where AbleDelete=?"), {OvDbText::Flag(true)});
}

bool OvApnDbAccessor::DeleteDefaultApn()
{
    return ExecuteDML(QStringLiteral("delete from Apn where AbleDelete=?"), {OvDbText::Flag(false)});
}

OvDbItemBase *OvApnDbAccessor::SearchApnByName(const QString &name)
{
    QVector<QSqlRecord> rows;
    // Of several profiles with the same name the lowest ID wins: with rows 3 and 8, row 3 is
    // returned. A failed query gives null.
    if (!ExecuteDQL(QStringLiteral("select * from Apn where ProfileName=? order by ID limit 1"), rows, {name}))
        return nullptr;
    return ParseQuerySqlRecord(rows.first());
}
