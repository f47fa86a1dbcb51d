// Showing the call history as the call container does (slotToCallLog: the page's
// reload for its filter, then painted), beside a plain QSqlQueryModel in a QTableView
// over the same 2,000 calls with the names joined in SQL, every row fetched and
// painted, in the same process (goal: at most three times the plain table's time):
//   BM_CallHistory_ToCallLogPainted  the call container's slotToCallLog (or, while the
//                                    container is not built, the page's own reload),
//                                    then the page painted
//   BM_SqlTable_JoinedNamesPainted   the SQL model re-run and fetched, the view painted
#include "CallLogFixture.h"
#include "FormCall/OvFormCallRecord.h"
#include "OvFormSlotByName.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr QSize kPageSize(640, 420);

// The shown page: the call container when it knows slotToCallLog, else the history page.
struct HistoryShown {
    OvFormBase *window = nullptr;
    OvFormCallRecord *history = nullptr;
    bool throughContainer = false;

    HistoryShown()
    {
        pembench::callLogFixture();
        OvTopFormManager::InitFormName();
        OvTopFormManager *forms = OvTopFormManager::GetInstance();
        history = qobject_cast<OvFormCallRecord *>(forms->GetOvForm(OvForms::CallRecord));
        OvFormBase *container = forms->GetOvForm(OvForms::CallModule);
        container->initFormUi();
        throughContainer = OvFormHasSlot(*container, "slotToCallLog");
        window = throughContainer ? container : history;
        history->initFormUi();
        window->resize(kPageSize);
        window->show();
        show();  // the first show builds what later shows reuse
    }
    void show()
    {
        if (throughContainer)
            OvCallFormSlot(OvForms::CallModule, "slotToCallLog");
        else
            history->loadRecordInfoByCurRecordType();
        benchmark::DoNotOptimize(window->grab());
    }
};

void BM_CallHistory_ToCallLogPainted(benchmark::State &state)
{
    static HistoryShown shown;
    for (auto _ : state)
        shown.show();
    auto *table = shown.history->findChild<QTableView *>(QStringLiteral("tableViewCallHistory"));
    state.counters["rows"] = table && table->model() ? table->model()->rowCount() : 0;
    state.counters["container"] = shown.throughContainer;
}
BENCHMARK(BM_CallHistory_ToCallLogPainted)->Unit(benchmark::kMillisecond);

void BM_SqlTable_JoinedNamesPainted(benchmark::State &state)
{
    pembench::callLogFixture();
    QSqlDatabase db = pembench::callLogDatabase(QStringLiteral("bench-join-table"));
    QSqlQueryModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(kPageSize);
    view.show();
    for (auto _ : state) {
        model.setQuery(pembench::joinedCallLogQuery(), db);
        while (model.canFetchMore())
            model.fetchMore();
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SqlTable_JoinedNamesPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runCallLogBenchmarks(argc, argv);
}
