#pragma once
// The table "ConnectLog": one row per finished connection, with the totals behind
// the statistics and the data limit (since a date, over previous days, over the
// current week or month cycle, whole table) and the loads by date range and day.
#include "OvDbSqliteBase.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

enum FieldID_ConnectLog {
    ConnectLog_ID = 0,
    ConnectLog_ProfileName,
    ConnectLog_ApnAddress,
    ConnectLog_DialNumber,
    ConnectLog_UserName,
    ConnectLog_RxInByte,
    ConnectLog_TxInByte,
    ConnectLog_ConnectTime,
    ConnectLog_LocalAddress,
    ConnectLog_Duration,
};

class OvConnectRecordDbAccessor : public OvDbSqliteBase {
public:
    explicit OvConnectRecordDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    bool InsertItem(OvDbItemBase &row) override;
    // Rows are never rewritten.
    bool UpdateItem(int id, OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    OvDbItemBase *getRecord(int id);
    int getLatestRecord();

    // Totals of the connections that began on `date` or later; a null date counts all.
    quint64 GetTotalUpDataFromDate(const QDate &date);
    quint64 GetTotalDownDataFromDate(const QDate &date);
    quint64 GetTotalTimeFromDate(const QDate &date);
    quint64 GetTotalDataFromDate(const QDate &date);
    quint64 GetTotalTime();
    quint64 GetTotalData();

    // Backward walks over the last `n` days (today is day 0).
    quint64 GetTotalTimeInPreDays(unsigned n, const QDate &today = QDate::currentDate());
    quint64 GetTotalDataInPreDays(unsigned n, const QDate &today = QDate::currentDate());

    int GetCycWeekInterDays(unsigned markWeekDay, const QDate &today = QDate::currentDate());
    int GetCycMonthInterDays(unsigned markMonthDay, const QDate &today = QDate::currentDate());
    quint64 GetTotalTimeFromWeekDay(int markWeekDay, const QDate &today = QDate::currentDate());
    quint64 GetTotalDataFromWeekDay(int markWeekDay, const QDate &today = QDate::currentDate());
    quint64 GetTotalTimeFromMonthDay(int markMonthDay, const QDate &today = QDate::currentDate());
    quint64 GetTotalDataFromMonthDay(int markMonthDay, const QDate &today = QDate::currentDate());

    // Rows strictly between the two times, keyed by ID.
    QMap<int, OvDbItemBase *> LoadItemFromDateToDate(const QDateTime &from, const QDateTime &to);
    // The same rows folded to one per day: the day's newest row carrying the day's
    // received and sent bytes.
    QMap<int, OvDbItemBase *> LoadItemAccordingToDay(const QDateTime &from, const QDateTime &to);

protected:
    // A table of the same shape under another name (its totals read the columns
    // RxInByte, TxInByte, ConnectTime and Duration by name).
    OvConnectRecordDbAccessor(const QString &tableName, const QStringList &columns, const QString &databaseName);
    bool PrepareTable() override;

private:
    QString rangeQuery() const;
    quint64 sumFromDate(const QString &column, const QDate &date);
    quint64 sumColumns(const QStringList &columns);
    quint64 walkBackward(const QStringList &amountColumns, unsigned n, const QDate &today);

    QStringList m_Columns; // the table's, for making it
};
