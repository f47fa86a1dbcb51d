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
    QSqlDatabase db = pembench::callLogDatabase(QStringLiteral("bench-join"));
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
    return pembench::runCallLogBenchmarks(argc, argv);
}
