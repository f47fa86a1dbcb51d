#pragma once
// The table "Wifi": the saved Wi-Fi profiles. Values are bound, never spliced into
// statements; the key is stored as given, in the owner-only database file.
#include "OvDbSqliteBase.h"

enum FieldID_Wifi { Wifi_ID = 0, Wifi_SSID, Wifi_AuthType, Wifi_NetworkKey, Wifi_DeleteFlag };

class OvWifiDbAccessor : public OvDbSqliteBase {
public:
    explicit OvWifiDbAccessor(const QString &databaseName);

    static QString getFieldName(int field);

    bool InsertItem(OvDbItemBase &row) override;
    // Rewrites the four columns of row `id`; no such row is not a failure.
    bool UpdateItem(int id, OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // Deletes every profile the user may delete; presets stay.
    bool deleteUndefaultWifi();
    // The first profile with exactly this SSID, or null.
    OvDbItemBase *getItemFromSsid(const QString &ssid);

protected:
    bool PrepareTable() override;
};
