// Loading the call log as the history page shows it, beside Qt's SQL model on the same
// rows, in the same process (goal: at most three times the SQL model's time):
//   BM_CallLog_LoadGrouped  the voice service's load: rows, a name and portrait per
//                           number from the phonebook service, one row per number
//   BM_SqlModel_JoinedNames QSqlQueryModel over the same rows with the contact names
//                           joined in SQL, every row fetched
#include "GuiInProcess.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvServiceManager.h"
#include "OvServiceVoice.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecordNumberModel.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCalls = 2000;
constexpr int kNumbers = 500;
constexpr int kContacts = 1000;

QString numberOf(int who)
{
    return QStringLiteral("+49170%1").arg(who * 7919 % 10000000, 7, 10, QLatin1Char('0'));
}

// A staged program folder with the call log and the contacts in its database.
struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        pembench::stageResources(dir.path());
        OvGlobalEnv::SetAppWorkingPath(dir.path());
        QDir::setCurrent(dir.path());
        OvLanguageTool::InitLanguage();
        OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
        for (int i = 0; i < kContacts; ++i) {
            OvContactRecord c;
            c.setContactName(QStringLiteral("Contact %1").arg(i));
            c.setPhoneNumber(numberOf(i));  // the first 500 are the callers
            c.setLocation(1);
            contacts.InsertItem(c);
        }
        OvVoiceDbAccessor calls(OvGlobalEnv::GetDBAbsolutePath());
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kCalls; ++i) {
            OvVoiceRecord r(0, numberOf((i * 31) % kNumbers), start.addSecs(600 * i), start.addSecs(600 * i + 5),
                            quint64(i % 300), CALL_RECORD_TYPE(i % 3));
            calls.InsertItem(r);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

OvServiceVoice *voice()
{
    return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void BM_CallLog_LoadGrouped(benchmark::State &state)
{
    fixture();
    auto *bean = static_cast<OvServiceVoiceBeanForUiRead *>(voice()->GetBeanForUiRead());
    for (auto _ : state) {
        voice()->processLoadAllRecords();
        benchmark::DoNotOptimize(bean->m_NumberListModel->rowCount());
    }
    state.counters["rows"] = bean->m_NumberListModel->rowCount();
}
BENCHMARK(BM_CallLog_LoadGrouped)->Unit(benchmark::kMillisecond);

void BM_SqlModel_JoinedNames(benchmark::State &state)
{
    fixture();
    const QString name = QStringLiteral("bench-join");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(OvGlobalEnv::GetDBAbsolutePath());
    db.open();
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("select v.ID, v.CallNumber, v.AlertTime, v.StartTime, v.Duration, v.CallType, "
                                      "(select p.Name from PhoneBook p where p.PhoneNumber = v.CallNumber limit 1) "
                                      "from Voice v order by v.AlertTime desc"),
                       db);
        while (model.canFetchMore())
            model.fetchMore();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SqlModel_JoinedNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
