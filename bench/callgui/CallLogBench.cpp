// Loading the call log as the history page shows it, beside Qt's SQL model on the same
// rows, in the same process (goal: at most three times the SQL model's time):
//   BM_CallLog_LoadGrouped  the voice service's load: rows, a name and portrait per
//                           number from the phonebook service, one row per number
//   BM_SqlModel_JoinedNames QSqlQueryModel over the same rows with the contact names
//                           joined in SQL, every row fetched
#include "CallLogFixture.h"
#include "OvServiceManager.h"
#include "OvServiceVoice.h"
#include "OvVoiceRecordNumberModel.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <benchmark/benchmark.h>

namespace {

using pembench::callLogFixture;

OvServiceVoice *voice()
{
    return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void BM_CallLog_LoadGrouped(benchmark::State &state)
{
    callLogFixture();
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
    callLogFixture();
    const QString name = QStringLiteral("bench-join");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(OvGlobalEnv::GetDBAbsolutePath());
    db.open();
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(pembench::joinedCallLogQuery(), db);
        while (model.canFetchMore())
            model.fetchMore();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SqlModel_JoinedNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    OvGlobalEnv::pinLocalTimeZone();  // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
