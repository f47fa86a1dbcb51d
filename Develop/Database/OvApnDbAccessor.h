#pragma once
// The table "Apn": the APN profiles (preset, auto-matched and user-made) with
// their 21 columns.
#include "OvDbSqliteBase.h"

enum FieldID_Apn {
    Apn_ID = 0,
    Apn_ProfileName,
    Apn_DialNumber,
    Apn_UserName,
    Apn_Password,
    Apn_AutoApn,
    Apn_ApnAddress,
    Apn_Pap,
    Apn_Authentication,
    Apn_AutoDns,
    Apn_PreferDns,
    Apn_AlterDns,
    Apn_AutoPdp,
    Apn_PdpAddress,
    Apn_AbleEdit,
    Apn_AbleDelete,
    Apn_ConnectType,
    Apn_EnableAuth,
    Apn_EnableUsrName,
    Apn_EnablePwd,
    Apn_AskUsrNameAndPwd,
};

class OvApnDbAccessor : public OvDbSqliteBase {
public:
    explicit OvApnDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    bool InsertItem(OvDbItemBase &row) override;
    // Rewrites every column but the ID of row `id`; no such row is not a failure.
    bool UpdateItem(int id, OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // Deletes the user-made profiles (AbleDelete "1").
    virtual bool DeleteUndefaultApn();
    // Deletes the preset and auto-matched profiles (AbleDelete "0").
    virtual bool DeleteDefaultApn();

    // The first profile named exactly `name` (case-sensitive), or null.
    OvDbItemBase *SearchApnByName(const QString &name);

protected:
    bool PrepareTable() override;
};
