#pragma once
// A staged program folder whose database holds a call log of 2,000 calls of 500
// numbers and 1,000 PC contacts (the first 500 are the callers), shared by the call-log
// benchmarks.
#include "GuiInProcess.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace pembench {

constexpr int kCalls = 2000;
constexpr int kCallNumbers = 500;
constexpr int kContacts = 1000;

inline QString callNumberOf(int who)
{
    return QStringLiteral("+49170%1").arg(who * 7919 % 10000000, 7, 10, QLatin1Char('0'));
}

struct CallLogFixture {
    QTemporaryDir dir;
    CallLogFixture()
    {
        stageResources(dir.path());
        OvGlobalEnv::SetAppWorkingPath(dir.path());
        QDir::setCurrent(dir.path());
        OvLanguageTool::InitLanguage();
        OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
        for (int i = 0; i < kContacts; ++i) {
            OvContactRecord c;
            c.setContactName(QStringLiteral("Contact %1").arg(i));
            c.setPhoneNumber(callNumberOf(i));
            c.setLocation(1);
            contacts.InsertItem(c);
        }
        OvVoiceDbAccessor calls(OvGlobalEnv::GetDBAbsolutePath());
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kCalls; ++i) {
            OvVoiceRecord r(0, callNumberOf((i * 31) % kCallNumbers), start.addSecs(600 * i),
                            start.addSecs(600 * i + 5), quint64(i % 300), CALL_RECORD_TYPE(i % 3));
            calls.InsertItem(r);
        }
    }
};

// The fixture of the process, made on first use.
inline CallLogFixture &callLogFixture()
{
    static CallLogFixture f;
    return f;
}

// The plain way to show the same log: Qt's SQL model with the names joined in SQL.
inline QString joinedCallLogQuery()
{
    return QStringLiteral("select v.ID, v.CallNumber, v.AlertTime, v.StartTime, v.Duration, v.CallType, "
                          "(select p.Name from PhoneBook p where p.PhoneNumber = v.CallNumber limit 1) "
                          "from Voice v order by v.AlertTime desc");
}

// A connection of its own to the fixture's database, for the plain SQL model.
inline QSqlDatabase callLogDatabase(const QString &name)
{
    callLogFixture();
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(OvGlobalEnv::GetDBAbsolutePath());
    db.open();
    return db;
}

// The benchmarks' main: offscreen, local times converted as the program converts them.
inline int runCallLogBenchmarks(int argc, char **argv)
{
    OvGlobalEnv::pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pembench
