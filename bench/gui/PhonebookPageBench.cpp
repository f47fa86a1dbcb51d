// The classic phonebook page of the real program (real phonebook service, SDK
// libraries of this build, a simulated SIM book of 250 entries) with 2,000 PC
// contacts. BM_OpenPhonebookPage builds and shows the module page on the PC store;
// BM_SearchKeystroke types a four-letter search into its search box, timed per
// keystroke; each beside a plain QTableView over a QStandardItemModel behind a
// QSortFilterProxyModel with the same rows. BM_StallSimReadAndPages reports the longest
// stall of the GUI thread while the modem comes back, its SIM book is read and
// mirrored, and every phonebook page is built.
#include "FormPhoneBook/OvFormPhoneBook.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "GuiProgram.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"
#include "Types/OvStoreTypes.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using namespace pembench;

constexpr int kPcContacts = 2000;
constexpr int kSimContacts = 250;
const QString kSearch = QStringLiteral("Pers");

OvServicePhoneBookBeanForUiRead *pbBean()
{
    return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
}

OvServicePhonebookInterface *pbService()
{
    return qobject_cast<OvServicePhonebookInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

QString name(int n) { return n % 2 ? QStringLiteral("Person %1").arg(n, 4, 10, QLatin1Char('0')) : QStringLiteral("Contact %1").arg(n); }
QString number(int n) { return QStringLiteral("+4930%1").arg(n, 7, 10, QLatin1Char('0')); }

// The program with its SIM book mirrored and 2,000 PC contacts imported, once.
bool ready()
{
    static const bool done = [] {
        programProfile() = "[phonebook]\nsim_size = 250\nsim_fill = 250\n";
        if (!program().ok || !runUntil([] { return pbBean()->m_SimReady && pbBean()->m_SimContactsCount == kSimContacts; }, 120000))
            return false;
        QFile file(QDir::currentPath() + QStringLiteral("/bench-contacts.txt"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int n = 1; n <= kPcContacts; ++n)
            file.write(QStringLiteral("%1\t%2\t\t\t\t-1\t1\t0\t\t\t\t\t\t\t\t\t\t\t0\n").arg(name(n), number(n)).toUtf8());
        file.close();
        // The file is read beside the GUI thread: the import has ended when its run is
        // over and its rows are counted.
        return pbService()->importPbRecordsFromFile(LOCATION_PC, -1, file.fileName()) &&
               runUntil([] { return !pbBean()->m_SimBusy && pbBean()->m_PcContactsCount == kPcContacts; }, 60000);
    }();
    return done;
}

// Runs the event loop until nothing is left to do now (layouts, paints).
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void dropForms()
{
    OvTopFormManager::GetInstance()->resetForTests();
    OvTopFormManager::InitFormName();
}

OvFormPhonebookModule *openModulePage()
{
    auto *module = qobject_cast<OvFormPhonebookModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhonebookModule));
    module->initFormUi();
    module->resize(760, 480);
    module->show();
    pbService()->loadPbRecordModel(LOCATION_PC);
    settle();
    return module;
}

void typeKey(QWidget *edit, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
}

// The plain page: the same rows and columns in a standard model behind a filter proxy.
struct PlainPage {
    QWidget widget;
    QLineEdit *edit = new QLineEdit(&widget);
    QTableView *table = new QTableView(&widget);
    QStandardItemModel model{0, 11};
    QSortFilterProxyModel proxy;

    PlainPage()
    {
        for (int n = 1; n <= kPcContacts; ++n) {
            QList<QStandardItem *> row;
            for (int column = 0; column < 11; ++column)
                row << new QStandardItem(column == 2 ? name(n) : column == 3 ? number(n) : QString());
            model.appendRow(row);
        }
        proxy.setSourceModel(&model);
        proxy.setFilterKeyColumn(2);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        table->setModel(&proxy);
        table->setSortingEnabled(true);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(edit);
        layout->addWidget(table);
        QObject::connect(edit, &QLineEdit::textChanged, &proxy, &QSortFilterProxyModel::setFilterFixedString);
        widget.resize(760, 480);
    }
};

void BM_OpenPhonebookPage(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start with its phonebook");
        return;
    }
    for (auto _ : state) {
        dropForms();
        QElapsedTimer clock;
        clock.start();
        OvFormPhonebookModule *module = openModulePage();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (module->findChild<QTableView *>(QStringLiteral("tableViewPhonebook"))->model()->rowCount() != kPcContacts)
            state.SkipWithError("the page did not show the PC store");
    }
    dropForms();
}

void BM_OpenPlainTable(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PlainPage page;
        page.widget.show();
        settle();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

// Each keystroke of the search, timed to the moment its rows are painted.
template <typename Clear>
void timeKeystrokes(benchmark::State &state, QLineEdit *edit, QTableView *table, Clear clear, int expected)
{
    double longest = 0;
    for (auto _ : state) {
        clear();
        settle();
        qint64 total = 0;
        for (const QChar c : kSearch) {
            QElapsedTimer clock;
            clock.start();
            typeKey(edit, c);
            settle();
            const qint64 ns = clock.nsecsElapsed();
            total += ns;
            longest = std::max(longest, ns / 1e6);
        }
        state.SetIterationTime(total / 1e9 / kSearch.size());
        if (table->model()->rowCount() != expected)
            state.SkipWithError("the search found other rows");
    }
    state.counters["longest_key_ms"] = longest;
}

void BM_SearchKeystroke(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start with its phonebook");
        return;
    }
    OvFormPhonebookModule *module = openModulePage();
    auto *edit = module->findChild<QLineEdit *>(QStringLiteral("lineEditSearch"));
    auto *table = module->findChild<QTableView *>(QStringLiteral("tableViewPhonebook"));
    timeKeystrokes(state, edit, table, [edit] { edit->clear(); }, kPcContacts / 2);
    dropForms();
}

void BM_SearchKeystrokePlain(benchmark::State &state)
{
    PlainPage page;
    page.widget.show();
    settle();
    timeKeystrokes(state, page.edit, page.table, [&page] { page.edit->clear(); }, kPcContacts / 2);
}

// The modem comes back: its SIM book is read and mirrored while every phonebook page
// (module with the classic page, editor, photo, list mode and capacity pages; the
// picker; the progress dialog) is built and shown.
void BM_StallSimReadAndPages(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start with its phonebook");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        dropForms();
        program().sim->unplug();
        if (!runUntil([] { return !pbBean()->m_SimReady; }, 20000)) {
            state.SkipWithError("the removal was not seen");
            break;
        }
        Heartbeat beat;
        beat.start();
        QElapsedTimer clock;
        clock.start();
        program().sim->replug();
        openModulePage();
        for (FormId id : {OvForms::SelectContact, OvForms::Progress}) {
            OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
            form->initFormUi();
            form->show();
            settle();
            form->hide();
        }
        const bool mirrored =
            runUntil([] { return pbBean()->m_SimReady && pbBean()->m_SimContactsCount == kSimContacts; }, 120000);
        beat.stop();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!mirrored) {
            state.SkipWithError("the SIM book was not mirrored again");
            break;
        }
        longest = std::max(longest, beat.ownStallMs());
        state.counters["stall_ms"] = std::max(state.counters["stall_ms"].value, beat.stallMs());
    }
    state.counters["own_stall_ms"] = longest;
    dropForms();
}

BENCHMARK(BM_OpenPhonebookPage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlainTable)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokePlain)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallSimReadAndPages)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv);
}
