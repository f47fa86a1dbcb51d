#pragma once
// The rows of a connection log (the modem's, the Wi-Fi one's) on their way to the
// database: each is stored on its service's store thread, tried again while another
// program holds the database, and owed until stored. Owed rows are kept in their file
// (OvOwedRows) so that neither a quit nor a crash loses them, and the next start
// stores each once: a row the log holds already (the last run ended between storing
// it and removing the file) is not added again.
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvOwedRows.h"

#include <QJsonObject>
#include <QMap>

#include <functional>
#include <memory>

class OvSideWork;

class OvOwedLogRows {
public:
    // The modem's connection log (its rows kept in "ConnectLogUnstored.json") and the
    // Wi-Fi one's ("WifiConnectLogUnstored.json").
    enum class Of { Modem, Wifi };
    explicit OvOwedLogRows(Of which);

    // On the GUI thread, at the service's start: the rows the last run kept are stored
    // on `work`, tried again every *retryMs while wanted(); `stored` runs on context's
    // thread after each row is stored.
    void start(const QString &database, QObject *context, OvSideWork *work, const int *retryMs,
               std::function<bool()> wanted, std::function<void()> stored);
    // A row to store, owed until stored.
    void store(std::shared_ptr<OvConnectRecord> row);
    // At the end (after the store thread's last try): the rows still owed are kept.
    void keepNow();
    OvOwedRows &file() { return m_File; }

private:
    // What differs between the logs: the table, and the row as that table keeps it
    // (a Wi-Fi row read back from the file carries the network's name as its profile).
    struct Log {
        std::function<std::unique_ptr<OvConnectRecordDbAccessor>(const QString &database)> open;
        std::function<QString(const OvConnectRecord &)> name;
        std::function<std::shared_ptr<OvConnectRecord>(const OvConnectRecord &read)> make;
    };
    static Log LogOf(Of which);
    void store(std::shared_ptr<OvConnectRecord> row, bool lastRun);
    bool takeLastRun(const QJsonArray &rows);
    QJsonObject toJson(const OvConnectRecord &row) const;

    Log m_Log;
    QString m_Database;
    QObject *m_Context = nullptr;
    OvSideWork *m_Work = nullptr;
    const int *m_RetryMs = nullptr;
    std::function<bool()> m_Wanted;
    std::function<void()> m_Stored;
    // The rows not stored yet, as kept in their file, by ticket.
    QMap<int, QJsonObject> m_Owed;
    int m_Ticket = 0;
    OvOwedRows m_File;
};
