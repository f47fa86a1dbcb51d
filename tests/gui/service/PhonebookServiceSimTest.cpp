// The phonebook service with the real main service, adapter and SDK libraries against
// the simulated modem: the SIM mirror keyed by place, SIM writes on the worker with
// their refusals, PC contacts with their files, groups, copy/cut/paste between the
// stores, look-ups by number, and contact files read back by Python's csv module.
#include "OvServicePhoneBook.h"
#include "OvContactsDbAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"
#include "ContactSaves.h"
#include "HeldDatabase.h"
#include "OvStallWatch.h"
#include "RowCopies.h"
#include "ServiceSimFixture.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include "OvGlobalEnv.h"
#include "OvServiceManager.h"
#include "OvSaveFailure.h"
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <QWidget>

namespace {

using ovtest::WaitUntil;

constexpr int kBookSize = 250;
constexpr int kUsed = 240;

// Place i of the test SIM: every 25th place is free; names mix Chinese, the
// characters the name filter replaces and plain Latin.
std::string nameOfPlace(int place)
{
    switch (place % 3) {
    case 0: return "\xe7\x8e\x8b\xe4\xbc\x9f" + std::to_string(place); // two Chinese characters
    case 1: return "T;L<" + std::to_string(place) + ">";
    default: return "Ann " + std::to_string(place);
    }
}
QString storedNameOfPlace(int place)
{
    QString name = QString::fromStdString(nameOfPlace(place));
    return name.replace(';', '.').replace('<', '{').replace('>', '}');
}
std::string numberOfPlace(int place)
{
    return "+49171" + std::to_string(1000000 + place);
}

class PhonebookTest : public ovtest::RunningProgramTest {
protected:
    explicit PhonebookTest(const std::string &extendedBook) : m_Extended(extendedBook)
    {
        profileText = "[phonebook]\nextended = " + extendedBook + "\nsim_size = " + std::to_string(kBookSize) + "\n";
    }
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        sim->withState([](modemsim::ModemState &s) {
            for (int place = 1; place <= kBookSize; ++place) {
                if (place % 25 == 0)
                    continue;
                modemsim::SimBookEntry entry;
                entry.number = numberOfPlace(place);
                entry.alpha = modemsim::alpha::encode(modemsim::alpha::fromUtf8(nameOfPlace(place)));
                s.phonebook.sim.entries[place] = entry;
            }
        });
    }
    bool extended() const { return m_Extended == "on"; }
    // Fills free places of the simulated SIM before the program starts.
    void fillSim(const std::vector<int> &places)
    {
        sim->withState([&](modemsim::ModemState &s) {
            for (int place : places) {
                modemsim::SimBookEntry entry;
                entry.number = numberOfPlace(place);
                entry.alpha = modemsim::alpha::encode(modemsim::alpha::fromUtf8(nameOfPlace(place)));
                s.phonebook.sim.entries[place] = entry;
            }
        });
    }

    static OvServicePhoneBook *book()
    {
        return static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    }
    static OvServicePhoneBookBeanForUiRead *bean()
    {
        return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    }
    // The SIM rows are written on the service's store thread: waits until it wrote all
    // it was given.
    static bool simRowsStored() { return WaitUntil([] { return !book()->simRowWritesPending(); }); }
    // A save through the service; a PC contact's waits for its end on the store thread.
    static bool addedContact(const OvContactRecord &record) { return ovtest::AddedContact(book(), bean(), record); }
    static bool updatedContact(const OvContactRecord &record) { return ovtest::UpdatedContact(book(), bean(), record); }
    void startMirrored()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return bean()->m_SimReady; }));
    }
    // Starts a SIM operation and runs the event loop until its outcome (the end of a PC
    // contact's save meanwhile is not it).
    static std::optional<bool> outcomeOf(const std::function<bool()> &send, int timeoutMs = 30000)
    {
        std::optional<bool> outcome;
        const auto told = QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult,
                                           bean(), [&] {
                                               if (!bean()->m_HandlingPc && !outcome)
                                                   outcome = bean()->m_HandlingSucceeded;
                                           });
        const auto disconnect = qScopeGuard([&] { QObject::disconnect(told); });
        if (!send())
            return std::nullopt;
        EXPECT_TRUE(bean()->m_SimBusy);
        if (!WaitUntil([&] { return outcome.has_value(); }, timeoutMs))
            return std::nullopt;
        EXPECT_FALSE(bean()->m_SimBusy);
        return outcome;
    }
    // What an export's file came to (written or not), told after the call; nullopt when
    // the export did not start or was never told.
    static std::optional<bool> exported(const QVector<int> &ids, const QString &file)
    {
        QSignalSpy told(bean(), &OvServicePhoneBookBeanForUiRead::signalExportFinished);
        if (!book()->exportPbRecordsToFile(ids, file) || !WaitUntil([&] { return told.count() > 0; }, 60000))
            return std::nullopt;
        return told.first().first().toBool();
    }
    // The table's rows of one store, by ID.
    static QMap<int, OvContactRecord> rows(int store)
    {
        QMap<int, OvContactRecord> out;
        OvContactsDbAccessor accessor(QStringLiteral("OvDb"));
        QMap<int, OvDbItemBase *> items = accessor.LoadPCOrSIMItem(store);
        for (auto it = items.begin(); it != items.end(); ++it) {
            out.insert(it.key(), *static_cast<OvContactRecord *>(it.value()));
            delete it.value();
        }
        return out;
    }
    static OvContactRecord rowOfPlace(unsigned place)
    {
        for (const OvContactRecord &r : rows(0))
            if (r.getPhysicalIndex() == place)
                return r;
        return {};
    }
    std::map<int, std::string> simNumbers()
    {
        std::map<int, std::string> out;
        sim->withState([&](modemsim::ModemState &s) {
            for (const auto &[place, entry] : s.phonebook.sim.entries)
                out[place] = entry.number;
        });
        return out;
    }
    bool wroteSim() const
    {
        for (const std::string &line : sim->commands())
            if (line.rfind("AT+CPBW=", 0) == 0 || line.rfind("AT+ZCPBW=", 0) == 0)
                return true;
        return false;
    }
    static OvContactRecord contact(const QString &name, const QString &mobile, int store = 1)
    {
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(mobile);
        c.setLocation(store);
        return c;
    }
    // A contact written to the database before the program starts.
    static void addBeforeStart(OvContactRecord row) { ASSERT_TRUE(OvContactsDbAccessor(QStringLiteral("OvDb")).InsertItem(row)); }
    // The ID of the PC contact last added.
    static int lastPcId() { return rows(1).isEmpty() ? -1 : rows(1).lastKey(); }
    // Adds a group through the service; its ID once stored (-1 when it was not).
    static int addedGroup(const QString &name)
    {
        QSignalSpy added(bean(), &OvServicePhoneBookBeanForUiRead::signalGroupAdded);
        OvGroupRecord group;
        group.setGroupName(name);
        if (!book()->addNewGroup(group) || !WaitUntil([&] { return added.count() > 0; }))
            return -1;
        return bean()->m_AddedGroup.getID();
    }

    std::string m_Extended;
};

class PhonebookServiceTest : public PhonebookTest, public ::testing::WithParamInterface<const char *> {
protected:
    PhonebookServiceTest() : PhonebookTest(GetParam()) {}
};

// Writes a small file of the test and returns its path.
QString makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A SIM with one number field and no e-mail, for the PC side and the paste.
class PhonebookPcTest : public PhonebookTest {
protected:
    // A German SIM: national numbers are read as German ones.
    PhonebookPcTest() : PhonebookTest("off") { profileText += "[subscriber]\nimsi = 262011234567890\n"; }

    // Adds a PC contact with a portrait copied from pics/<file> and a ring sound; its
    // stored row (ID -1 when the add failed).
    OvContactRecord addWithFiles(const char *file)
    {
        OvContactRecord added = contact("Ann<home>;x", "+4917000001");
        added.setHeadPortraitPath(makeFile(path(QString("pics/") + file), QByteArray("picture ") + file));
        added.setSoundFilePath(makeFile(path("sounds/ring.wav"), "ring"));
        if (!addedContact(added)) {
            ADD_FAILURE() << "not added: " << file;
            return OvContactRecord();
        }
        return rows(1).last();
    }
    // A PC contact with its files moved from its group into group 2, which gives it a
    // new row.
    void addAndMoveToGroup2(int *oldId, OvContactRecord *newRow)
    {
        OvContactRecord moved = addWithFiles("face.png");
        ASSERT_NE(moved.getID(), -1);
        *oldId = moved.getID();
        moved.setNotes("kept");
        moved.setGroupId(2);
        ASSERT_TRUE(updatedContact(moved));
        *newRow = rows(1).last();
    }
};

TEST_P(PhonebookServiceTest, TheSimBookIsMirroredOncePerPlaceWithTheSimLimits)
{
    startMirrored();
    const QMap<int, OvContactRecord> mirror = rows(0);
    ASSERT_EQ(mirror.size(), kUsed);
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed);
    EXPECT_EQ(bean()->m_SimCapacity, kBookSize);
    // The SIM book's own lengths (text 14, number 20), also when the extended book is
    // used: the extended book's larger ones are more than the SIM stores.
    EXPECT_EQ(bean()->m_SimNameMaxLength, 14);
    EXPECT_EQ(bean()->m_SimNumberMaxLength, 20);
    EXPECT_EQ(bean()->m_SimEmailMaxLength, extended() ? 60 : 0);
    EXPECT_EQ(book()->isSupportEmail(), extended());
    for (int place : {1, 2, 3, 249}) {
        const OvContactRecord r = rowOfPlace(place);
        EXPECT_EQ(r.getContactName(), storedNameOfPlace(place)) << place;
        EXPECT_EQ(r.getPhoneNumber().toStdString(), numberOfPlace(place));
        EXPECT_EQ(r.getGroupId(), -1);
    }
    EXPECT_EQ(rowOfPlace(25).getID(), -1) << "a free place has no row";

    // Regression: a second phonebook-ready inserted every entry again.
    QSignalSpy ready(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady);
    book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
    ASSERT_TRUE(WaitUntil([&] { return ready.count() == 1; }));
    EXPECT_EQ(rows(0).size(), kUsed);
    EXPECT_EQ(rows(0).keys(), mirror.keys()) << "each place keeps its row";

    // Regression: a new read kept the rows of places the SIM has emptied since (here a
    // row of place 25, which the SIM leaves free).
    OvContactRecord stale = contact("Gone", "+4917099999", 0);
    stale.setPhysicalIndex(25);
    ASSERT_TRUE(OvContactsDbAccessor(QStringLiteral("OvDb")).InsertItem(stale));
    ASSERT_NE(rowOfPlace(25).getID(), -1);
    book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
    ASSERT_TRUE(WaitUntil([&] { return ready.count() == 2; }));
    EXPECT_EQ(rowOfPlace(25).getID(), -1);
    EXPECT_EQ(rows(0).size(), kUsed);
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed);

    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_SimReady; }));
    ASSERT_TRUE(simRowsStored());
    EXPECT_TRUE(rows(0).isEmpty());
    EXPECT_EQ(bean()->m_SimCapacity, 0);
    sim->replug();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimReady; }));
    EXPECT_EQ(rows(0).size(), kUsed);
}

TEST_P(PhonebookServiceTest, SimContactsAreWrittenFirstAndRefusalsChangeNothing)
{
    startMirrored();
    OvContactRecord added = contact("Neu;Kontakt", "+4930123456", 0);
    added.setSecondName("Second");
    EXPECT_EQ(outcomeOf([&] { return addedContact(added); }), std::optional<bool>(true));
    EXPECT_TRUE(wroteSim());
    EXPECT_EQ(simNumbers()[25], "+4930123456") << "the lowest free place";
    OvContactRecord row = rowOfPlace(25);
    EXPECT_EQ(row.getContactName(), "Neu.Kontakt");
    EXPECT_TRUE(row.getSecondName().isEmpty()) << "the second name goes to the SIM only";
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed + 1);

    row.setPhoneNumber("+4930999");
    EXPECT_EQ(outcomeOf([&] { return updatedContact(row); }), std::optional<bool>(true));
    EXPECT_EQ(simNumbers()[25], "+4930999");
    EXPECT_EQ(rowOfPlace(25).getPhoneNumber(), "+4930999");

    // The SIM refuses: rows, counts and the SIM stay as they were.
    const char *write = extended() ? "+ZCPBW=" : "+CPBW=";
    struct Refusal {
        const char *what;
        std::function<bool()> send;
    };
    const std::vector<Refusal> refusals = {
        {"add", [] { return addedContact(contact("Refused", "+4930555", 0)); }},
        {"update", [&] { OvContactRecord r = rowOfPlace(25); r.setContactName("X"); return updatedContact(r); }},
        {"delete", [] { return book()->deletePbRecord({rowOfPlace(25).getID()}); }},
    };
    for (const Refusal &refusal : refusals) {
        sim->failNext(write, 1, "+CME ERROR: memory failure");
        const auto before = simNumbers();
        EXPECT_EQ(outcomeOf(refusal.send), std::optional<bool>(false)) << refusal.what;
        EXPECT_EQ(simNumbers(), before) << refusal.what;
        EXPECT_EQ(bean()->m_SimContactsCount, kUsed + 1) << refusal.what;
        EXPECT_EQ(rows(0).size(), kUsed + 1) << refusal.what;
        EXPECT_EQ(rowOfPlace(25).getContactName(), "Neu.Kontakt") << refusal.what;
    }
    sim->clearFaults();

    EXPECT_EQ(outcomeOf([] { return book()->deletePbRecord({rowOfPlace(25).getID(), rowOfPlace(1).getID()}); }),
              std::optional<bool>(true));
    EXPECT_EQ(simNumbers().count(25), 0u);
    EXPECT_EQ(simNumbers().count(1), 0u);
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed - 1);
    EXPECT_EQ(rows(0).size(), kUsed - 1);
}

TEST_P(PhonebookServiceTest, AFullSimSignalsOncePerRun)
{
    startMirrored();
    QSignalSpy full(bean(), &OvServicePhoneBookBeanForUiRead::signalSimMemoryFull);
    QVector<int> ids;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(addedContact(contact(QString("P%1").arg(i), QString("+4940%1").arg(i))));
        ids << rows(1).lastKey();
    }
    ASSERT_TRUE(book()->copyPbRecords(ids));
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    ASSERT_TRUE(book()->pastePbRecords(0, -1, QString()));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(bean()->m_HandlingSucceeded);
    EXPECT_EQ(bean()->m_PastedCount, kBookSize - kUsed);
    EXPECT_EQ(full.count(), 1);
    EXPECT_EQ(rows(0).size(), kBookSize);
    EXPECT_EQ(simNumbers().size(), std::size_t(kBookSize));

    EXPECT_FALSE(addedContact(contact("One more", "+4941", 0)));
    EXPECT_EQ(full.count(), 2) << "every single add is a run of its own";
}

// The PC contacts reach the list just after the window's first paint (a start shows
// the window); a list read before it stays, with the PC count told all the same.
TEST_F(PhonebookPcTest, PcContactsAreListedJustAfterTheFirstPaint)
{
    for (int i = 0; i < 3; ++i)
        addBeforeStart(contact(QString("Early %1").arg(i), QString("+4930%1").arg(i)));
    start();
    EXPECT_EQ(bean()->m_PcContactsCount, 0) << "read before the window painted";
    EXPECT_EQ(bean()->m_ContactsModel.rowCount(), 0);
    QWidget window;
    ovtest::ShowPainted(window);
    ASSERT_TRUE(WaitUntil([] { return bean()->m_PcContactsCount == 3; }));
    EXPECT_EQ(bean()->m_ContactsModel.rowCount(), 3);
}

TEST_F(PhonebookPcTest, AListReadBeforeTheFirstPaintStays)
{
    addBeforeStart(contact("Early", "+49301"));
    start();
    ASSERT_TRUE(book()->loadPbRecordModel(0));  // the SIM's list
    QWidget window;
    ovtest::ShowPainted(window);
    ASSERT_TRUE(WaitUntil([] { return bean()->m_PcContactsCount == 1; }));
    for (const OvContactRecord &row : bean()->m_ContactsModel.getContactRecordData())
        EXPECT_NE(row.getLocation(), 1) << "the PC list replaced the SIM's";
}

// Regression: a file without suffix got an empty stored path and the add failed.
TEST_F(PhonebookPcTest, AnAddedContactGetsCopiesOfItsFilesNamedByItsRow)
{
    startMirrored();
    const QString userData = OvGlobalEnv::GetUserDataAbsolutePath();
    struct Case {
        const char *file;
        const char *suffix;
    };
    for (const Case &c : {Case{"face.png", ".png"}, Case{"face.jpg", ".jpg"}, Case{"face", ""}}) {
        SCOPED_TRACE(c.file);
        const OvContactRecord row = addWithFiles(c.file);
        ASSERT_NE(row.getID(), -1);
        EXPECT_EQ(row.getContactName(), "Ann{home}.x");
        EXPECT_EQ(row.getHeadPortraitPath(), userData + "/" + QString::number(row.getID()) + c.suffix);
        EXPECT_EQ(contentOf(row.getHeadPortraitPath()), QByteArray("picture ") + c.file);
        EXPECT_EQ(contentOf(row.getSoundFilePath()), "ring");
    }
    EXPECT_EQ(bean()->m_PcContactsCount, 3);
}

TEST_F(PhonebookPcTest, AContactEditedInItsGroupKeepsItsRow)
{
    startMirrored();
    OvContactRecord edited = addWithFiles("face.png");
    ASSERT_NE(edited.getID(), -1);
    const int oldId = edited.getID();
    edited.setNotes("kept");
    ASSERT_TRUE(updatedContact(edited));
    EXPECT_EQ(rows(1).first().getID(), oldId);
}

// Moved to a group a contact gets a new row with its files.
TEST_F(PhonebookPcTest, AContactMovedToAGroupGetsANewRowWithItsFiles)
{
    startMirrored();
    const QString userData = OvGlobalEnv::GetUserDataAbsolutePath();
    int oldId = -1;
    OvContactRecord newRow;
    ASSERT_NO_FATAL_FAILURE(addAndMoveToGroup2(&oldId, &newRow));
    EXPECT_NE(newRow.getID(), oldId);
    EXPECT_FALSE(rows(1).contains(oldId));
    EXPECT_EQ(newRow.getGroupId(), 2);
    EXPECT_EQ(newRow.getNotes(), "kept");
    EXPECT_EQ(contentOf(newRow.getHeadPortraitPath()), "picture face.png");
    EXPECT_EQ(bean()->m_GroupContactsCount, 1);
    // Regression: the copies of the old row stayed on disk after a group change.
    EXPECT_FALSE(QFile::exists(userData + "/" + QString::number(oldId) + ".png"));
    EXPECT_FALSE(QFile::exists(userData + "/" + QString::number(oldId) + "-ring.wav"));
    EXPECT_TRUE(QFile::exists(newRow.getSoundFilePath()));
}

// Regression: the old row went before the new one was stored, so a failed move lost it.
TEST_F(PhonebookPcTest, AFailedGroupMoveKeepsTheContactWhereItWas)
{
    startMirrored();
    int oldId = -1;
    OvContactRecord newRow;
    ASSERT_NO_FATAL_FAILURE(addAndMoveToGroup2(&oldId, &newRow));
    const int pcRows = rows(1).size();
    OvContactRecord broken = newRow;
    broken.setGroupId(3);
    broken.setHeadPortraitPath(path("pics/missing.png"));
    EXPECT_FALSE(updatedContact(broken));
    EXPECT_TRUE(rows(1).contains(newRow.getID()));
    EXPECT_EQ(rows(1).size(), pcRows);
    EXPECT_EQ(rows(1).value(newRow.getID()).getGroupId(), 2);
}

// Regression: a save giving a contact a new portrait or ring sound overwrote the copies
// its row names before the database took the change, so a refused save lost the old
// picture while the row still named it; a save that landed with another suffix left the
// old copy behind. Refused, the row, its copies and the contact shown stay as they were
// and no new copy is left; stored, the row names the new copies and the old ones are gone.
TEST_F(PhonebookPcTest, ANewPortraitOrRingSoundReplacesTheOldCopiesOnlyOnceTheSaveIsStored)
{
    startMirrored();
    OvDbSqliteBase::setWorkerBusyWaitMs(300);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    const auto userData = [] {
        return QDir(OvGlobalEnv::GetUserDataAbsolutePath()).entryList(QDir::Files).join(' ').toStdString();
    };
    const auto shownPortrait = [](int id) {
        for (const OvContactRecord &r : bean()->m_ContactsModel.getContactRecordData())
            if (r.getID() == id)
                return r.getHeadPortraitPath();
        return QString("(not shown)");
    };
    OvContactRecord row = addWithFiles("face.png");
    ASSERT_NE(row.getID(), -1);
    ASSERT_TRUE(book()->loadPbRecordModel(1));
    ASSERT_EQ(shownPortrait(row.getID()), row.getHeadPortraitPath());
    const struct {
        const char *what;
        const char *portrait;
        const char *ring; // null: the ring sound is kept
    } cases[] = {
        {"same suffixes", "new.png", "tone.wav"},
        {"other suffixes", "new.jpg", "tone.mp3"},
        {"back to the first suffix, ring sound kept", "again.png", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray picture = QByteArray("picture ") + c.portrait;
        OvContactRecord edited = row;
        edited.setHeadPortraitPath(makeFile(path(QString("pics/") + c.portrait), picture));
        if (c.ring)
            edited.setSoundFilePath(makeFile(path(QString("sounds/") + c.ring), QByteArray("ring ") + c.ring));
        const std::string before = userData();
        const QByteArray oldPicture = contentOf(row.getHeadPortraitPath()), oldRing = contentOf(row.getSoundFilePath());
        ASSERT_FALSE(oldPicture.isEmpty());
        const auto unchanged = [&] {
            const OvContactRecord stored = rows(1).value(row.getID());
            EXPECT_EQ(stored.getHeadPortraitPath(), row.getHeadPortraitPath());
            EXPECT_EQ(stored.getSoundFilePath(), row.getSoundFilePath());
            EXPECT_EQ(contentOf(row.getHeadPortraitPath()), oldPicture) << "the old portrait was lost";
            EXPECT_EQ(contentOf(row.getSoundFilePath()), oldRing) << "the old ring sound was lost";
            EXPECT_EQ(shownPortrait(row.getID()), row.getHeadPortraitPath());
            EXPECT_EQ(userData(), before) << "a copy of the refused save was left";
        };
        {
            SCOPED_TRACE("another program holds the database");
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            EXPECT_FALSE(updatedContact(edited));
            ASSERT_TRUE(ovtest::StoreWritesDone(book()));
            unchanged();
        }
        {
            SCOPED_TRACE("the ring sound cannot be read after the portrait was copied");
            OvContactRecord broken = edited;
            broken.setSoundFilePath(path("sounds/missing.wav"));
            EXPECT_FALSE(updatedContact(broken));
            unchanged();
        }
        ASSERT_TRUE(updatedContact(edited));
        const OvContactRecord saved = rows(1).value(row.getID());
        EXPECT_EQ(contentOf(saved.getHeadPortraitPath()), picture);
        EXPECT_EQ(contentOf(saved.getSoundFilePath()), c.ring ? QByteArray("ring ") + c.ring : oldRing);
        EXPECT_EQ(shownPortrait(row.getID()), saved.getHeadPortraitPath());
        QStringList named{QFileInfo(saved.getHeadPortraitPath()).fileName(), QFileInfo(saved.getSoundFilePath()).fileName()};
        named.sort();
        EXPECT_EQ(userData(), named.join(' ').toStdString()) << "the old copies stayed";
        for (const QString &file : named)
            EXPECT_TRUE(file.startsWith(QString::number(row.getID()))) << file.toStdString();
        row = saved;
    }
    // A row naming a picture outside the user-data folder (the skin's, a stored row of
    // old) gets a copy of its own at its next save; the picture it named stays.
    row.setHeadPortraitPath(makeFile(path("Skin/photo_1.png"), "skin portrait"));
    ASSERT_TRUE(OvContactsDbAccessor(QStringLiteral("OvDb")).UpdateItemAsNamed(row.getID(), row));
    row.setNotes("edited");
    ASSERT_TRUE(updatedContact(row));
    const OvContactRecord saved = rows(1).value(row.getID());
    EXPECT_EQ(QFileInfo(saved.getHeadPortraitPath()).path(), OvGlobalEnv::GetUserDataAbsolutePath());
    EXPECT_EQ(contentOf(saved.getHeadPortraitPath()), "skin portrait");
    EXPECT_EQ(contentOf(path("Skin/photo_1.png")), "skin portrait");
}

// Regression: a PC contact's save waited for another program's lock on the GUI thread,
// then failed. It waits on the store thread while the window answers; refused, it is not
// tried again behind the user's back and names the busy database; saved again once the
// other program lets go, it is stored once.
TEST_F(PhonebookPcTest, APcSaveWhileAnotherProgramHoldsTheDatabaseNeitherHoldsTheWindowNorIsRetried)
{
    startMirrored();
    OvDbSqliteBase::setWorkerBusyWaitMs(300);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    ASSERT_TRUE(addedContact(contact("Mover", "+4930800001")));
    OvContactRecord moved = rows(1).last();
    ASSERT_EQ(moved.getContactName(), QStringLiteral("Mover"));
    moved.setGroupId(2);
    const struct {
        const char *what;
        std::function<bool()> save;
    } cases[] = {
        {"add", [] { return addedContact(contact("Held", "+4930800002")); }},
        {"group move", [&] { return updatedContact(moved); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<int> ids = rows(1).keys();
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            ovtest::StallWatch watch;
            EXPECT_FALSE(c.save());
            watch.stop();
            RecordProperty(std::string("longest_gui_block_ms_") + c.what, int(watch.longestMs()));
            EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_TRUE(OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy));
            QTest::qWait(400);
            EXPECT_FALSE(book()->pcSavesPending() || book()->simRowWritesPending()) << "not tried again";
        }
        EXPECT_EQ(rows(1).keys(), ids) << "nothing stored";
        EXPECT_TRUE(c.save()) << "saved once the other program let go";
    }
    QStringList names;
    for (const OvContactRecord &row : rows(1)) {
        names << row.getContactName();
        if (row.getContactName() == QStringLiteral("Mover"))
            EXPECT_EQ(row.getGroupId(), 2);
    }
    EXPECT_EQ(names.count(QStringLiteral("Held")), 1);
    EXPECT_EQ(names.count(QStringLiteral("Mover")), 1);
}

TEST_F(PhonebookPcTest, OnlyExistingPcContactsGoIntoAnExistingGroup)
{
    startMirrored();
    int oldId = -1;
    OvContactRecord newRow;
    ASSERT_NO_FATAL_FAILURE(addAndMoveToGroup2(&oldId, &newRow));
    const int simId = rowOfPlace(1).getID();
    EXPECT_TRUE(book()->moveSelectedItemsToGroup({simId, oldId + 1000, newRow.getID()}, 3));
    ASSERT_TRUE(ovtest::StoreWritesDone(book()));
    EXPECT_EQ(rowOfPlace(1).getGroupId(), -1);
    EXPECT_EQ(rows(1).value(newRow.getID()).getGroupId(), 3);
    EXPECT_FALSE(book()->moveSelectedItemsToGroup({newRow.getID()}, 999));
    EXPECT_EQ(rows(1).value(newRow.getID()).getGroupId(), 3);
}

// Regression: contacts moved into a group whose delete was asked for just before were
// stored in the deleted group, in no group's list. They go where its members went, or
// stay where they were when the members were deleted with it.
TEST_F(PhonebookPcTest, AMoveIntoAGroupDeletedJustBeforeFollowsItsMembers)
{
    startMirrored();
    constexpr int kOthers = 4;
    for (const std::optional<int> membersTo : {std::optional<int>(kOthers), std::optional<int>()}) {
        SCOPED_TRACE(membersTo ? "members moved to Others" : "members deleted with it");
        const int doomed = addedGroup(QStringLiteral("Short-lived"));
        ASSERT_NE(doomed, -1);
        OvContactRecord moving = contact(membersTo ? "Moving on" : "Staying", "+4917000123");
        moving.setGroupId(1);
        ASSERT_TRUE(addedContact(moving));
        const int id = lastPcId();
        ASSERT_TRUE(membersTo ? book()->deleteAndModifyGroup(doomed, *membersTo) : book()->deleteGroup(doomed));
        ASSERT_TRUE(book()->moveSelectedItemsToGroup({id}, doomed));
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        ASSERT_TRUE(rows(1).contains(id));
        EXPECT_EQ(rows(1).value(id).getGroupId(), membersTo.value_or(1));
    }
}

// Regression: a contact the editor saved into a group, or a SIM contact pasted into it,
// while the group's delete was on its way, was stored in the deleted group. It goes
// where the members went; with the members deleted, an edited contact keeps its group
// and a new row goes into none.
TEST_F(PhonebookPcTest, ASaveOrPasteIntoAGroupDeletedJustBeforeFollowsItsMembers)
{
    startMirrored();
    constexpr int kOthers = 4;
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    const OvContactRecord onSim = rowOfPlace(3);
    const auto named = [](const QString &name) {
        for (const OvContactRecord &row : rows(1))
            if (row.getContactName() == name)
                return row;
        return OvContactRecord();
    };
    for (const std::optional<int> membersTo : {std::optional<int>(kOthers), std::optional<int>()}) {
        SCOPED_TRACE(membersTo ? "members moved to Others" : "members deleted with it");
        const int doomed = addedGroup(QStringLiteral("Short-lived"));
        ASSERT_NE(doomed, -1);
        const QString name = membersTo ? "Edited on" : "Edited still";
        OvContactRecord edited = contact(name, "+4917000124");
        edited.setGroupId(1);
        ASSERT_TRUE(addedContact(edited));
        edited = named(name);
        edited.setGroupId(doomed);
        ASSERT_TRUE(membersTo ? book()->deleteAndModifyGroup(doomed, *membersTo) : book()->deleteGroup(doomed));
        EXPECT_TRUE(updatedContact(edited));
        EXPECT_EQ(named(name).getGroupId(), membersTo.value_or(1)) << "the edited contact";

        const int again = addedGroup(QStringLiteral("Short-lived too"));
        ASSERT_NE(again, -1);
        ASSERT_TRUE(book()->copyPbRecords({onSim.getID()}));
        const int pasted = finished.count();
        ASSERT_TRUE(membersTo ? book()->deleteAndModifyGroup(again, *membersTo) : book()->deleteGroup(again));
        book()->pastePbRecords(LOCATION_PC, again, QString());
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == pasted + 1; }));
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        EXPECT_EQ(named(onSim.getContactName()).getGroupId(), membersTo.value_or(-1)) << "the pasted copy";
        ASSERT_TRUE(book()->deletePbRecord({named(onSim.getContactName()).getID()}));
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
    }
}

// Regression: a portrait and a ring sound without suffix were copied to one file, and a
// deleted contact left its copies on disk, as did the members of a group deleted with
// them.
TEST_F(PhonebookPcTest, FilesWithoutSuffixGetCopiesOfTheirOwnThatGoWithTheContact)
{
    startMirrored();
    const struct {
        const char *what;
        int group;
        std::function<bool(const OvContactRecord &)> remove;
    } cases[] = {
        {"contact deleted", 1, [](const OvContactRecord &row) { return book()->deletePbRecord({row.getID()}); }},
        {"its group deleted with it", 2, [](const OvContactRecord &row) { return book()->deleteGroup(row.getGroupId()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OvContactRecord bare = contact("Bare", "+4917000009");
        bare.setGroupId(c.group);
        bare.setHeadPortraitPath(makeFile(path("pics/bare"), "bare portrait"));
        bare.setSoundFilePath(makeFile(path("sounds/bare"), "bare sound"));
        ASSERT_TRUE(addedContact(bare));
        const OvContactRecord bareRow = rows(1).last();
        EXPECT_EQ(contentOf(bareRow.getHeadPortraitPath()), "bare portrait");
        EXPECT_EQ(contentOf(bareRow.getSoundFilePath()), "bare sound");
        ASSERT_TRUE(c.remove(bareRow));
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        EXPECT_FALSE(rows(1).contains(bareRow.getID()));
        EXPECT_FALSE(QFile::exists(bareRow.getHeadPortraitPath()));
        EXPECT_FALSE(QFile::exists(bareRow.getSoundFilePath()));
    }
}

// Regression: a cut PC contact left its portrait and ring-tone copies on disk; they
// follow the row, to the pasted row's own names on the PC, away with it to the SIM.
// Regression: Copy and Paste of PC contacts into a group stored each of them twice.
// A contact belongs to one group: the copy goes into the group, one there already
// stays; a SIM contact pasted into a group is still stored on the PC.
TEST_F(PhonebookPcTest, CopiedPcContactsPastedIntoAGroupGoThereOnce)
{
    startMirrored();
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    ASSERT_TRUE(addedContact(contact("Anna", "+4917000011")));
    const int anna = lastPcId();
    const int simId = rowOfPlace(1).getID();
    const int pcRows = int(rows(1).size());
    for (const auto &[what, group] : {std::pair{"into group 2", 2}, {"again into group 2", 2}, {"into group 3", 3}}) {
        SCOPED_TRACE(what);
        const int before = finished.count();
        const int pcRowsBefore = int(rows(1).size());
        ASSERT_TRUE(book()->copyPbRecords({anna, simId}));
        book()->pastePbRecords(1, group, QString());
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == before + 1; }));
        EXPECT_TRUE(bean()->m_PasteSucceeded);
        EXPECT_EQ(int(rows(1).size()), pcRowsBefore + 1) << "the SIM contact's copy alone";
        EXPECT_EQ(rows(1).value(anna).getGroupId(), group);
    }
    EXPECT_EQ(int(rows(1).size()), pcRows + 3);
}

TEST_F(PhonebookPcTest, ACutContactTakesItsFileCopiesAlong)
{
    startMirrored();
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    struct Case {
        const char *name;
        int store;
        int group;
    };
    for (const Case &c : {Case{"into a group", 1, 2}, Case{"to the SIM", 0, -1}}) {
        SCOPED_TRACE(c.name);
        OvContactRecord added = contact("Moving", "+4917000077");
        added.setHeadPortraitPath(makeFile(path("pics/moving.png"), "moving portrait"));
        added.setSoundFilePath(makeFile(path("sounds/moving.wav"), "moving ring"));
        ASSERT_TRUE(addedContact(added));
        const OvContactRecord source = rows(1).value(lastPcId());
        ASSERT_TRUE(QFile::exists(source.getHeadPortraitPath()));
        ASSERT_TRUE(QFile::exists(source.getSoundFilePath()));
        const int pasted = finished.count();
        ASSERT_TRUE(book()->cutPbRecords({source.getID()}));
        book()->pastePbRecords(c.store, c.group, QString());
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == pasted + 1; }));
        EXPECT_TRUE(bean()->m_PasteSucceeded);
        EXPECT_FALSE(rows(1).contains(source.getID()));
        EXPECT_FALSE(QFile::exists(source.getHeadPortraitPath()));
        EXPECT_FALSE(QFile::exists(source.getSoundFilePath()));
        if (c.store == 1) {
            const OvContactRecord moved = rows(1).value(lastPcId());
            EXPECT_EQ(moved.getGroupId(), c.group);
            EXPECT_EQ(contentOf(moved.getHeadPortraitPath()), "moving portrait");
            EXPECT_EQ(contentOf(moved.getSoundFilePath()), "moving ring");
        } else {
            const auto book0 = simNumbers();
            EXPECT_EQ(std::count_if(book0.begin(), book0.end(), [](const auto &e) { return e.second == "+4917000077"; }),
                      1);
        }
    }
}

namespace {

// Runs `check` once, before the first event the GUI thread handles after `ready` holds:
// it sees what the store thread does alone, before the GUI thread takes the result.
class BeforeNextEvent : public QObject {
public:
    BeforeNextEvent(std::function<bool()> ready, std::function<void()> check)
        : m_Ready(std::move(ready)), m_Check(std::move(check))
    {
        qApp->installEventFilter(this);
    }
    ~BeforeNextEvent() override { qApp->removeEventFilter(this); }
    bool ran() const { return m_Ran; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!m_Ran && m_Ready()) {
            m_Ran = true;
            m_Check();
        }
        return false;
    }

private:
    std::function<bool()> m_Ready;
    std::function<void()> m_Check;
    bool m_Ran = false;
};

} // namespace

// Regression: the portrait and ring-tone copies of a PC contact cut onto the SIM, and
// those a refused paste had made, were removed on the GUI thread after the store
// thread's write. The store thread removes them itself once its write has ended, and
// none while the database refuses it.
TEST_F(PhonebookPcTest, FileCopiesGoWithTheStoreThreadsWriteAndStayWhileItIsRefused)
{
    startMirrored();
    book()->setStoreRetryMs(50);
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    const auto withFiles = [&](const QString &name, const char *number) {
        OvContactRecord added = contact(name, number);
        added.setHeadPortraitPath(makeFile(path("pics/" + name + ".png"), name.toUtf8() + " portrait"));
        added.setSoundFilePath(makeFile(path("sounds/" + name + ".wav"), name.toUtf8() + " ring"));
        EXPECT_TRUE(addedContact(added)) << name.toStdString();
        return rows(1).value(lastPcId());
    };
    const auto userData = [] {
        return QDir(OvGlobalEnv::GetUserDataAbsolutePath()).entryList(QDir::Files).join(' ').toStdString();
    };
    {
        SCOPED_TRACE("cut onto the SIM while another program holds the database");
        const OvContactRecord source = withFiles("Leaving", "+4917000088");
        const QString portrait = source.getHeadPortraitPath(), ring = source.getSoundFilePath();
        ASSERT_EQ(contentOf(portrait), "Leaving portrait");
        OvDbSqliteBase::setWorkerBusyWaitMs(100);
        const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
        std::optional<ovtest::HeldDatabase> holder(std::in_place, OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder->held());
        ASSERT_TRUE(book()->cutPbRecords({source.getID()}));
        book()->pastePbRecords(0, -1, QString());
        ASSERT_TRUE(WaitUntil([&] {
            const auto numbers = simNumbers();
            return std::any_of(numbers.begin(), numbers.end(), [](const auto &e) { return e.second == "+4917000088"; });
        }));
        QTest::qWait(500); // the rows' writes refused and tried again meanwhile
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(contentOf(portrait), "Leaving portrait");
        EXPECT_EQ(contentOf(ring), "Leaving ring");
        std::optional<bool> goneAtStoreEnd;
        BeforeNextEvent check([] { return book()->cutRecordCount() == 0; }, [&] {
            book()->waitForStoreThread();
            goneAtStoreEnd = !QFile::exists(portrait) && !QFile::exists(ring);
        });
        ASSERT_TRUE(holder->release());
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
        EXPECT_TRUE(bean()->m_PasteSucceeded);
        EXPECT_FALSE(rows(1).contains(source.getID()));
        EXPECT_EQ(goneAtStoreEnd, std::optional<bool>(true));
        EXPECT_FALSE(QFile::exists(portrait));
    }
    {
        SCOPED_TRACE("a cut into a group whose write failed");
        const OvContactRecord kept = withFiles("Kept", "+4917000089");
        const OvContactRecord broken = withFiles("Broken", "+4917000090");
        // The second contact's portrait copy is gone: its copy fails, and the write with it.
        ASSERT_TRUE(QFile::remove(broken.getHeadPortraitPath()));
        const std::string before = userData();
        ASSERT_TRUE(book()->cutPbRecords({kept.getID(), broken.getID()}));
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        std::string atStoreEnd = "(not looked at)";
        BeforeNextEvent check([] { return book()->simRowWritesPending(); }, [&] {
            book()->waitForStoreThread();
            atStoreEnd = userData();
        });
        book()->pastePbRecords(1, 2, QString());
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }));
        EXPECT_FALSE(bean()->m_PasteSucceeded);
        EXPECT_EQ(atStoreEnd, before) << "the write's own copies left with it";
        EXPECT_EQ(userData(), before);
        EXPECT_TRUE(rows(1).contains(kept.getID()));
        EXPECT_TRUE(rows(1).contains(broken.getID()));
        EXPECT_EQ(contentOf(kept.getHeadPortraitPath()), "Kept portrait");
        EXPECT_EQ(contentOf(kept.getSoundFilePath()), "Kept ring");
        EXPECT_EQ(book()->cutRecordCount(), 2);
    }
}

TEST_F(PhonebookPcTest, PasteSplitsForTheSimAndARetriedCutMovesNobodyTwice)
{
    startMirrored();
    OvContactRecord three = contact("Three", "+4917011111");
    three.setOfficeNumber("+4930222");
    three.setHomeNumber("+4940333");
    three.setEmail("three@example.org");
    ASSERT_TRUE(addedContact(three));
    ASSERT_TRUE(book()->copyPbRecords({lastPcId()}));
    QSignalSpy finished(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
    ASSERT_TRUE(book()->pastePbRecords(0, -1, QString()));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(bean()->m_HandlingSucceeded);
    EXPECT_EQ(bean()->m_PastedCount, 3) << "one SIM entry per number on a one-number SIM";
    EXPECT_EQ(bean()->m_PasteDone, 1);
    const auto book1 = simNumbers();
    EXPECT_EQ(book1.at(25), "+4917011111");
    EXPECT_EQ(book1.at(50), "+4930222");
    EXPECT_EQ(book1.at(75), "+4940333");
    EXPECT_EQ(rowOfPlace(50).getContactName(), "Three");
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed + 3);

    // Cut two SIM contacts into the PC store.
    ASSERT_TRUE(book()->cutPbRecords({rowOfPlace(1).getID(), rowOfPlace(2).getID()}));
    const QString portrait = makeFile(path("Skin/photo_0.png"), "default portrait");
    ASSERT_TRUE(book()->pastePbRecords(1, -1, portrait));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }));
    EXPECT_TRUE(bean()->m_HandlingSucceeded);
    EXPECT_EQ(book()->cutRecordCount(), 0);
    EXPECT_EQ(simNumbers().count(1), 0u);
    EXPECT_EQ(simNumbers().count(2), 0u);
    EXPECT_EQ(rows(1).size(), 3);
    EXPECT_EQ(contentOf(rows(1).last().getHeadPortraitPath()), "default portrait");
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed + 1);

    // Regression: a cut paste stopped part-way kept the moved contacts in the clipboard,
    // so pasting again made them twice. The SIM has room for one.
    QVector<int> pcIds = rows(1).keys().toVector();
    fillSim({1, 100, 125, 150, 175, 200}); // places 2, 225 and 250 stay free
    sim->unplug(); // the SIM book changed behind the program: read again after a replug
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_SimReady; }));
    sim->replug();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_SimReady; }));
    ASSERT_EQ(bean()->m_SimContactsCount, kBookSize - 3);
    ASSERT_TRUE(book()->cutPbRecords(pcIds));
    QSignalSpy full(bean(), &OvServicePhoneBookBeanForUiRead::signalSimMemoryFull);
    ASSERT_TRUE(book()->pastePbRecords(0, -1, QString()));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 3; }));
    EXPECT_FALSE(bean()->m_HandlingSucceeded);
    EXPECT_EQ(full.count(), 1);
    EXPECT_EQ(book()->cutRecordCount(), 2);
    EXPECT_EQ(rows(1).size(), 2) << "the contact moved as its three entries left the PC";
    ASSERT_EQ(outcomeOf([] { return book()->deletePbRecord({rowOfPlace(100).getID(), rowOfPlace(125).getID()}); }),
              std::optional<bool>(true));
    ASSERT_TRUE(book()->pastePbRecords(0, -1, QString()));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 4; }));
    EXPECT_TRUE(bean()->m_HandlingSucceeded);
    EXPECT_EQ(book()->cutRecordCount(), 0);
    EXPECT_TRUE(rows(1).isEmpty());
    EXPECT_EQ(simNumbers().size(), std::size_t(kBookSize));
    EXPECT_EQ(rows(0).size(), kBookSize);
    QStringList names;
    for (const OvContactRecord &r : rows(0))
        names << r.getContactName();
    EXPECT_EQ(names.count("Three"), 6) << "three entries of the copy, three of the cut, none twice";

    // Regression: a cut from the SIM that the SIM refused to delete counted as moved.
    const OvContactRecord kept = rowOfPlace(1);
    ASSERT_TRUE(book()->cutPbRecords({kept.getID()}));
    sim->failNext("+CPBW", 1, "+CME ERROR: operation not allowed");
    ASSERT_TRUE(book()->pastePbRecords(1, -1, QString()));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 5; }));
    EXPECT_FALSE(bean()->m_HandlingSucceeded);
    EXPECT_FALSE(bean()->m_PasteSucceeded);
    EXPECT_EQ(bean()->m_PasteDone, 0) << "copied, not moved";
    EXPECT_EQ(simNumbers().count(1), 1u) << "the SIM kept it";
    EXPECT_EQ(rowOfPlace(1).getID(), kept.getID());
    EXPECT_EQ(rows(1).size(), 1) << "the copy stays on the PC";
}

TEST_F(PhonebookPcTest, NumbersAreMatchedOnTheirTailPcBeforeSim)
{
    fillSim({25});
    sim->withState([](modemsim::ModemState &s) { s.phonebook.sim.entries[25].number = "+4917612345678"; });
    startMirrored();
    ASSERT_TRUE(addedContact(contact("PcName", "+4917612345678")));
    OvContactRecord service = contact("Service", "11833");
    service.setSoundFilePath(makeFile(path("ring"), "r"));
    ASSERT_TRUE(addedContact(service));
    struct Case {
        std::string number;
        QString name;
    };
    EXPECT_EQ(book()->searchNameByNumber("+4917612345678"), "PcName") << "the PC contact before the SIM's";
    const std::vector<Case> cases = {
        {"+4917612345678", "PcName"},
        {"017612345678", "PcName"},            // national prefix in the SIM's country
        {"004917612345678", "PcName"},         // international prefix
        {"12345678", "12345678"},              // eight digits: the whole number must equal a field
        {"11833", "Service"},                  // a short number equals its field
        {"911833", "911833"},
        {numberOfPlace(3), storedNameOfPlace(3)}, // only on the SIM
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(book()->searchNameByNumber(QString::fromStdString(c.number)), c.name) << c.number;
    const QString skin = QDir::toNativeSeparators(appDir()) + QDir::separator() + "Skin" + QDir::separator();
    EXPECT_EQ(book()->searchPortaitPathByNumber(QString::fromStdString(numberOfPlace(3))), skin + "photo_0_SIM.png");
    EXPECT_EQ(book()->searchPortaitPathByNumber("+4915550000"), skin + "photo_0.png");
    EXPECT_EQ(book()->searchSoundPathByNumber("11833"), rows(1).last().getSoundFilePath());
    EXPECT_EQ(book()->searchSoundPathByNumber(QString::fromStdString(numberOfPlace(3))), "");

    // Many numbers at once (one read of the contacts) answer as each look-up does,
    // the lowest ID first among contacts sharing a tail.
    ASSERT_TRUE(addedContact(contact("Later", "0017612345678")));
    QStringList numbers;
    for (const Case &c : cases)
        numbers << QString::fromStdString(c.number);
    numbers << "+4915550000" << "0017612345678" << numbers.first();
    const QHash<QString, OvNumberContact> batch = book()->searchNamesAndPortraitsByNumbers(numbers);
    EXPECT_EQ(batch.size(), numbers.size() - 1);
    for (const QString &n : std::as_const(numbers)) {
        EXPECT_EQ(batch.value(n).name, book()->searchNameByNumber(n)) << n.toStdString();
        EXPECT_EQ(batch.value(n).portrait, book()->searchPortaitPathByNumber(n)) << n.toStdString();
    }
    EXPECT_TRUE(book()->searchNamesAndPortraitsByNumbers({}).isEmpty());
}

// The program's contact files read and written by Python's csv module.
QString runPython(const QStringList &args)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

const char *kCsvScript = R"(
import csv, sys
if sys.argv[1] == 'write':
    with open(sys.argv[2], 'w', newline='', encoding='utf-8') as f:
        w = csv.writer(f, delimiter='\t', quoting=csv.QUOTE_NONE, lineterminator='\n')
        for i in range(2000):
            w.writerow(['Zo\u00eb \u674e%d' % i, '+49170%07d' % i, '', '', 'z%d@example.org' % i, '', '', '', '',
                        'Firma', '', '', '', '', 'note %d' % i, '', '', '', ''])
else:
    rows = list(csv.reader(open(sys.argv[2], newline='', encoding='utf-8'), delimiter='\t', quoting=csv.QUOTE_NONE))
    print(len(rows), min(len(r) for r in rows), max(len(r) for r in rows), rows[7][0])
)";

TEST_F(PhonebookPcTest, ContactFilesRoundTripThroughPythonsCsvModule)
{
    startMirrored();
    // The PC list the start reads just after the first paint (or a second after the
    // start without one) is read before the import's reloads are counted.
    QWidget window;
    ovtest::ShowPainted(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QCoreApplication::processEvents();
    const QString written = path("python.txt");
    runPython({"-c", kCsvScript, "write", written});
    QSignalSpy progress(bean(), &OvServicePhoneBookBeanForUiRead::signalProgressValuedChanged);
    QSignalSpy reloads(bean(), &OvServicePhoneBookBeanForUiRead::signalPbRecordChanged);
    book()->setImportBatch(1); // a step of the progress per committed batch
    ASSERT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, written); }), true);
    EXPECT_EQ(reloads.count(), 1) << "one reload at the end";
    EXPECT_EQ(progress.count(), 2001) << "each contact, then the end";
    QMap<int, OvContactRecord> pc = rows(1);
    ASSERT_EQ(pc.size(), 2000);
    EXPECT_EQ(pc.first().getContactName(), QString::fromUtf8("Zo\xc3\xab \xe6\x9d\x8e" "0"));
    EXPECT_EQ(pc.first().getGroupId(), bean()->m_DefaultGroupId);
    EXPECT_NE(bean()->m_DefaultGroupId, -1);
    // A contact file names no portrait and no ring sound: an imported contact has
    // neither, and nothing is copied into the user-data folder.
    for (const OvContactRecord &imported : pc)
        ASSERT_TRUE(imported.getHeadPortraitPath().isEmpty() && imported.getSoundFilePath().isEmpty())
            << imported.getContactName().toStdString();
    EXPECT_TRUE(QDir(OvGlobalEnv::GetUserDataAbsolutePath()).entryList(QDir::Files).isEmpty());
    // Regression: importing the same file again added every contact a second time.
    ASSERT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, written); }), true);
    EXPECT_EQ(rows(1).size(), 2000);

    // Multi-line notes and TABs stay inside their field.
    const QString notes = QStringLiteral("line one\nline\ttwo\n");
    OvContactRecord noted = pc.first();
    noted.setNotes(notes);
    noted.setWorkAddress(QStringLiteral("a\tb"));
    ASSERT_TRUE(updatedContact(noted));
    QVector<int> ids = pc.keys().toVector();
    ids.insert(5, 999999); // gone since it was chosen: no line
    const QString file = path("export.txt");
    ASSERT_EQ(this->exported(ids, file), true);
    EXPECT_EQ(runPython({"-c", kCsvScript, "read", file}), QString::fromUtf8("2000 19 19 Zo\xc3\xab \xe6\x9d\x8e" "7"));

    ASSERT_TRUE(book()->deletePbRecord(ids));
    ASSERT_TRUE(ovtest::StoreWritesDone(book()));
    ASSERT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, 3, file); }), true);
    pc = rows(1);
    ASSERT_EQ(pc.size(), 2000);
    EXPECT_EQ(pc.first().getNotes(), notes);
    EXPECT_EQ(pc.first().getWorkAddress(), "a\tb");
    EXPECT_EQ(pc.first().getGroupId(), 3);

    EXPECT_EQ(this->exported(ids, path("missing/folder/export.txt")), false);
    EXPECT_FALSE(QFile::exists(path("missing/folder/export.txt")));

    // A bad line stops the import there; the lines before it stay. Regression: a line
    // with a NUL byte or bytes that are not UTF-8 was stored as a name with NUL in it.
    const QByteArray tabs(17, '\t');
    for (const QByteArray &bad : {QByteArray("\n"), QByteArray("C\0D\t3" + tabs + "\n", 6 + 17 + 1),
                                  QByteArray("\xff\xfeE\t4" + tabs + "\n")}) {
        makeFile(path("bad.txt"), QByteArray("A\t1" + tabs + "\n") + bad + QByteArray("B\t2" + tabs + "\n"));
        EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, path("bad.txt")); }), false);
    }
    pc = rows(1);
    // "A" of each bad file is added once: the second and third imports find it there.
    EXPECT_EQ(pc.size(), 2001);
    for (const OvContactRecord &contact : pc)
        EXPECT_FALSE(contact.getContactName().contains(QChar(0)) || contact.getContactName().contains(QChar(0xFFFD)));
    EXPECT_EQ(bean()->m_ProgressValue, 100);
    EXPECT_TRUE(bean()->m_HandlingProblemId.isEmpty());

    // Regression: a named pipe picked as the file held the window until something
    // wrote to it. Files that are not regular are refused at once, and said so.
    const QString fifo = path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString file;
        const char *problemId;
    } refused[] = {{fifo, "Warning_File_NotRegular_Str"},
                   {path("."), "Warning_File_NotRegular_Str"},
                   {path("nothing-here.txt"), "Warning_File_Unreadable_Str"}};
    for (const auto &r : refused) {
        EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, r.file); }), false) << r.problemId;
        EXPECT_EQ(bean()->m_HandlingProblemId, QString::fromLatin1(r.problemId));
    }
    EXPECT_EQ(rows(1).size(), 2001);
}

// A SIM import writes the file's contacts one by one through the modem, up to a bad
// line or a full SIM; any store but the SIM imports into the PC. Regression: the file's
// lines were taken apart on the GUI thread (a large file held it the whole time).
TEST_F(PhonebookPcTest, ImportsIntoTheSimGoOntoItOneByOneAndOtherStoresIntoThePc)
{
    startMirrored();
    const QByteArray tabs(17, '\t');
    const auto line = [&](const char *name, const char *number) { return QByteArray(name) + '\t' + number + tabs + '\n'; };
    const auto onSim = [&](const std::string &number) {
        const auto numbers = simNumbers();
        return std::count_if(numbers.begin(), numbers.end(), [&](const auto &e) { return e.second == number; });
    };
    const struct {
        const char *what;
        int store;
        QByteArray file;
        bool succeeds;
        std::vector<std::string> onSim, notOnSim;
        const char *onPc;
    } cases[] = {
        {"two into the SIM", 0, line("Sim One", "+4930100001") + line("Sim Two", "+4930100002"), true,
         {"+4930100001", "+4930100002"}, {}, nullptr},
        {"a bad line stops it", 0, line("Sim Three", "+4930100003") + "bad\n" + line("Sim Four", "+4930100004"), false,
         {"+4930100003"}, {"+4930100004"}, nullptr},
        {"the whole book means the PC", 3, line("Pc Five", "+4930100005"), true, {}, {"+4930100005"}, "Pc Five"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = makeFile(path("sim.txt"), c.file);
        EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(c.store, -1, file); }), c.succeeds);
        ASSERT_TRUE(simRowsStored());
        for (const std::string &number : c.onSim) {
            EXPECT_EQ(onSim(number), 1) << number;
            const QMap<int, OvContactRecord> mirror = rows(0);
            EXPECT_EQ(std::count_if(mirror.begin(), mirror.end(),
                                    [&](const OvContactRecord &r) { return r.getPhoneNumber().toStdString() == number; }),
                      1)
                << number;
        }
        for (const std::string &number : c.notOnSim)
            EXPECT_EQ(onSim(number), 0) << number;
        if (c.onPc) {
            const QMap<int, OvContactRecord> pc = rows(1);
            ASSERT_EQ(pc.size(), 1);
            EXPECT_EQ(pc.first().getContactName(), c.onPc);
            EXPECT_EQ(pc.first().getGroupId(), bean()->m_DefaultGroupId);
        }
    }
    EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(0, -1, path("nothing-here.txt")); }), false);
    EXPECT_EQ(bean()->m_HandlingProblemId, QStringLiteral("Warning_File_Unreadable_Str"));

    // 100,000 lines for the few free places: the SIM fills, told once.
    QByteArray large;
    large.reserve(100000 * 48);
    for (int i = 0; i < 100000; ++i)
        large += "Many " + QByteArray::number(i) + "\t+49171" + QByteArray::number(2000000 + i) + tabs + "\n";
    const QString many = makeFile(path("many.txt"), large);
    large.clear();
    const int free = bean()->m_SimCapacity - bean()->m_SimContactsCount;
    ASSERT_GT(free, 0);
    QSignalSpy full(bean(), &OvServicePhoneBookBeanForUiRead::signalSimMemoryFull);
    ovtest::StallWatch watch;
    EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(0, -1, many); }, 120000), false);
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(full.count(), 1);
    EXPECT_EQ(onSim("+491712000000"), 1);
    EXPECT_EQ(bean()->m_SimContactsCount, bean()->m_SimCapacity);
}

// Regression: 100,000 contacts were parsed and stored on the GUI thread (10.8 s still,
// 640 MB more memory). They go in on the side work, committed in batches, with the
// progress counting lines; a cancel keeps the batches committed before it.
// Regression: opening a group of 100,000 contacts read them on the GUI thread (about a
// second). With a large store a view not read since its last change is read on the
// side work and shown when it is there; meanwhile the table shows no rows of the view
// left, and a read of a view the user has left again is dropped.
TEST_F(PhonebookPcTest, OpeningAGroupOfAHundredThousandContactsLeavesThePageAnswering)
{
    startMirrored();
    OvContactRecord lone = contact("Lone", "+4915100111");
    lone.setGroupId(2);
    ASSERT_TRUE(addedContact(lone));
    OvContactRecord member = contact("Member 0", "+4917000000");
    member.setGroupId(1);
    ASSERT_TRUE(addedContact(member));
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("PhoneBook"), lastPcId(), 99999,
                                {{QStringLiteral("Name"), QStringLiteral("'Member ' || i")}}));
    const auto &table = bean()->m_ContactsModel;
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC)); // the PC store first: its count tells its size
    ASSERT_TRUE(WaitUntil([&] { return table.rowCount() == 100001; }, 60000));
    ASSERT_EQ(bean()->m_PcContactsCount, 100001);

    // Group 1, then group 2 before its rows are there: group 2 stays.
    ASSERT_TRUE(book()->loadGroupRecords(1));
    EXPECT_EQ(table.rowCount(), 0) << "no rows of the view left";
    ASSERT_TRUE(book()->loadGroupRecords(2));
    ASSERT_TRUE(WaitUntil([&] { return table.rowCount() == 1; }));
    QTest::qWait(1000);
    EXPECT_EQ(table.rowCount(), 1) << "group 1's late rows are dropped";
    EXPECT_EQ(bean()->m_GroupContactsCount, 1);

    ovtest::StallWatch watch;
    ASSERT_TRUE(book()->loadGroupRecords(1));
    EXPECT_TRUE(WaitUntil([&] { return table.rowCount() == 100000; }, 60000));
    QTest::qWait(50);
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(bean()->m_GroupContactsCount, 100000);
    EXPECT_EQ(bean()->m_PcContactsCount, 100001);
    // Opened again with nothing changed: shown at once from the rows read.
    ASSERT_TRUE(book()->loadGroupRecords(1));
    EXPECT_EQ(table.rowCount(), 100000);
}

TEST_F(PhonebookPcTest, AHundredThousandContactImportCountsItsLinesAndCanBeCancelled)
{
    startMirrored();
    const auto contacts = [&](const QString &name, const char *prefix) {
        QByteArray all;
        all.reserve(100000 * 48);
        for (int i = 0; i < 100000; ++i)
            all += prefix + QByteArray::number(i) + "\t+49170" + QByteArray::number(1000000 + i) + QByteArray(17, '\t') +
                   "\n";
        makeFile(path(name), all);
        return path(name);
    };
    const QString whole = contacts("whole.txt", "Whole ");
    const QString cut = contacts("cut.txt", "Cut ");
    // Regression: a contact saved while a batch of the import held the write lock was
    // refused after the GUI thread's short wait. The batch makes way for it.
    ASSERT_TRUE(addedContact(contact("Saved Midway", "+4915100777")));
    OvContactRecord saved = rows(1).last();
    saved.setNotes(QStringLiteral("saved while importing"));
    std::optional<bool> savedMidway;
    QSignalSpy progress(bean(), &OvServicePhoneBookBeanForUiRead::signalProgressValuedChanged);
    QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalProgressValuedChanged, bean(), [&] {
        if (!savedMidway && bean()->m_ProgressDone > 0 && bean()->m_ProgressTotal > 0)
            savedMidway = book()->updatePbRecord(saved);
    });
    // The phonebook page shows the PC store and loads its view again when the run ends.
    const auto pageReload = QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult,
                                             bean(), [] { book()->loadPbRecordModel(LOCATION_PC); });
    ovtest::StallWatch watch;
    // A whole import of this size takes a minute or more under the thread sanitizer.
    ASSERT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, whole); }, 240000), true);
    QObject::disconnect(pageReload);
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    // Regression: the views were read again on the GUI thread at the end (2 s still).
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(savedMidway, std::optional<bool>(true));
    EXPECT_EQ(bean()->m_ImportedCount, 100000);
    const QMap<int, OvContactRecord> imported = rows(1);
    EXPECT_EQ(imported.size(), 100001);
    EXPECT_EQ(imported.value(saved.getID()).getNotes(), saved.getNotes());
    EXPECT_GE(progress.count(), 100000 / 500);
    EXPECT_EQ(bean()->m_ProgressValue, 100);
    EXPECT_EQ(bean()->m_ContactsModel.rowCount(), 100001) << "the contacts table shows the PC store, as before";
    EXPECT_EQ(bean()->m_PcContactsCount, 100001);

    // Regression: a single save, add or delete read the whole PC store again on the GUI
    // thread (1 s with these). The rows it changed are put into the table, which keeps
    // its order by name and its count.
    OvContactRecord renamed = imported.value(saved.getID());
    renamed.setContactName(QStringLiteral("Aaron Saved"));
    int added = 0;
    const struct {
        const char *what;
        std::function<bool()> act;
        const char *first, *last;
        int rows;
    } steps[] = {
        {"save", [&] { return updatedContact(renamed); }, "Aaron Saved", "Whole 99999", 100001},
        {"add",
         [&] {
             const bool done = addedContact(contact("Aardvark", "+4915100888"));
             // constFirst: first() on the shared copy would copy all 100,002 rows here.
             added = bean()->m_ContactsModel.getContactRecordData().constFirst().getID();
             return done;
         },
         "Aardvark", "Whole 99999", 100002},
        {"delete", [&] { return book()->deletePbRecord({added}); }, "Aaron Saved", "Whole 99999", 100001},
    };
    for (const auto &step : steps) {
        // The phonebook page loads its view again after the change.
        const qint64 longest = ovtest::LongestStallOf([&] {
            EXPECT_TRUE(step.act()) << step.what;
            QTest::qWait(50);
            book()->loadPbRecordModel(LOCATION_PC);
        });
        RecordProperty(std::string("longest_gui_block_ms_") + step.what, int(longest));
        EXPECT_LE(longest, ovtest::StallBoundMs(200)) << step.what;
        // The change is written on the store thread: on a loaded machine it can land
        // after the settle above.
        QTest::qWaitFor([&] { return bean()->m_ContactsModel.getContactRecordData().size() == step.rows; }, 10000);
        const QVector<OvContactRecord> shown = bean()->m_ContactsModel.getContactRecordData();
        ASSERT_EQ(shown.size(), step.rows) << step.what;
        EXPECT_EQ(shown.first().getContactName(), step.first) << step.what;
        EXPECT_EQ(shown.last().getContactName(), step.last) << step.what;
        EXPECT_EQ(bean()->m_PcContactsCount, step.rows) << step.what;
    }
    // The same rows in the same order as a whole read gives.
    const auto idsOf = [](const QVector<OvContactRecord> &records) {
        QVector<int> ids;
        for (const OvContactRecord &record : records)
            ids << record.getID();
        return ids;
    };
    EXPECT_EQ(idsOf(bean()->m_ContactsModel.getContactRecordData()), idsOf(OvContactsModel::RowsOf(rows(1)).byName));

    // Regression: an export read its contacts and wrote its file on the GUI thread (5 s
    // still for these). The event loop goes on ticking meanwhile; the outcome comes by
    // the signal.
    const QVector<int> everyone = rows(1).keys().toVector();
    ovtest::StallWatch exportWatch;
    ASSERT_EQ(exported(everyone, path("all.txt")), true);
    exportWatch.stop();
    RecordProperty("longest_gui_block_ms_export", int(exportWatch.longestMs()));
    EXPECT_LE(exportWatch.longestMs(), 200);
    QFile all(path("all.txt"));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    EXPECT_EQ(all.readAll().count('\n'), 100001);

    QSignalSpy ended(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult);
    ASSERT_TRUE(book()->importPbRecordsFromFile(1, -1, cut));
    ASSERT_TRUE(WaitUntil([&] { return bean()->m_ProgressDone >= 2000; }, 60000));
    book()->cancelImport();
    ASSERT_TRUE(WaitUntil([&] { return ended.count() > 0; }, 60000));
    EXPECT_FALSE(bean()->m_HandlingSucceeded);
    EXPECT_TRUE(bean()->m_ImportCancelled);
    const int taken = bean()->m_ImportedCount;
    EXPECT_GE(taken, 2000);
    EXPECT_LT(taken, 100000);
    EXPECT_EQ(taken % 500, 0) << "whole batches only";
    int kept = 0;
    for (const OvContactRecord &contact : rows(1))
        kept += contact.getContactName().startsWith(QLatin1String("Cut "));
    EXPECT_EQ(kept, taken) << "the batches committed before the cancel stay, and are counted";
}

// Regression: an import read the contacts the store held before a delete asked for just
// before it was stored, so a deleted contact the file holds was left out as present and
// then deleted; behind a database another program held a moment, the import's first
// batch was refused at once. The import now starts once the changes asked for before
// it are stored: the result is that of the delete, then the import.
TEST_F(PhonebookPcTest, ADeleteThenAnImportAtOnceEndAsDoneInThatOrder)
{
    startMirrored();
    const auto line = [](const QString &name, const char *number) {
        return name.toUtf8() + '\t' + number + QByteArray(17, '\t') + '\n';
    };
    const auto named = [](const QString &name) {
        QVector<int> ids;
        for (const OvContactRecord &row : rows(1))
            if (row.getContactName() == name)
                ids << row.getID();
        return ids;
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the database held a moment" : "the database free");
        const QString gone = held ? "Gone held" : "Gone", kept = held ? "Kept held" : "Kept",
                      fresh = held ? "New held" : "New";
        ASSERT_TRUE(addedContact(contact(gone, "+4930700001")));
        const int goneId = lastPcId();
        ASSERT_TRUE(addedContact(contact(kept, "+4930700002")));
        const int keptId = lastPcId();
        const QString file = makeFile(path(held ? "held.txt" : "free.txt"),
                                      line(gone, "+4930700001") + line(kept, "+4930700002") + line(fresh, "+4930700003"));
        std::optional<ovtest::HeldDatabase> holder;
        if (held) {
            holder.emplace(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder->held());
            QTimer::singleShot(300, [&] { holder->release(); });
        }
        ovtest::StallWatch watch;
        ASSERT_TRUE(book()->deletePbRecord({goneId}));
        EXPECT_EQ(outcomeOf([&] { return book()->importPbRecordsFromFile(1, -1, file); }), true);
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        watch.stop();
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
        const QVector<int> again = named(gone);
        ASSERT_EQ(again.size(), 1) << "deleted, then imported again";
        EXPECT_NE(again.first(), goneId);
        EXPECT_EQ(named(kept), QVector<int>{keptId}) << "present already: left out";
        EXPECT_EQ(named(fresh).size(), 1);
        EXPECT_EQ(bean()->m_ImportedCount, 2);
    }
}

// Regression: a group deleted while contacts were imported into it left the contacts of
// the import's later batches pointing at the deleted group, in no group's list. They now
// go where the delete sent the members; with the members deleted, the import stops.
TEST_F(PhonebookPcTest, AGroupDeletedDuringAnImportIntoItLeavesNoContactInAMissingGroup)
{
    startMirrored();
    const auto fileOf = [&](const QByteArray &name, int count) {
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += name + ' ' + QByteArray::number(i) + "\t+49160" + QByteArray::number(1000000 + i) +
                     QByteArray(17, '\t') + "\n";
        return makeFile(path(name + ".txt"), lines);
    };
    const auto importedIn = [](const char *name, int group) {
        int n = 0;
        for (const OvContactRecord &row : rows(1))
            n += row.getContactName().startsWith(QLatin1String(name)) && row.getGroupId() == group;
        return n;
    };
    const auto inMissingGroups = [] {
        QSet<int> groups{-1};
        for (const OvGroupRecord &group : OvGroupDbAccessor(QStringLiteral("OvDb")).LoadAllGroupItem())
            groups << group.getID();
        int n = 0;
        for (const OvContactRecord &row : rows(1))
            n += !groups.contains(row.getGroupId());
        return n;
    };
    constexpr int kOthers = 4;
    // A batch of one row ends at once, as any batch does when a write of the GUI thread
    // waits: its row is checked after its commit.
    const struct {
        const char *name;
        std::optional<int> membersTo;
        int batch, lines;
    } cases[] = {{"Moved", kOthers, 100, 5000}, {"Dropped", std::nullopt, 100, 5000}, {"Alone", kOthers, 1, 300}};
    int inOthers = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = fileOf(c.name, c.lines);
        book()->setImportBatch(c.batch);
        const int before = int(rows(1).size());
        const int target = addedGroup(QStringLiteral("Imports"));
        ASSERT_GT(target, kOthers);

        // The delete is asked once the first batch is in; it must land while batches remain.
        bool asked = false;
        std::optional<bool> landedMidway;
        const auto deleteMidway =
            QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalProgressValuedChanged, bean(), [&] {
                if (asked || bean()->m_ProgressDone < c.batch)
                    return;
                asked = true;
                EXPECT_TRUE(c.membersTo ? book()->deleteAndModifyGroup(target, *c.membersTo) : book()->deleteGroup(target));
            });
        const auto landed = QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalGroupItemChanged, bean(),
                                             [&] {
                                                 if (asked && !landedMidway)
                                                     landedMidway = bean()->m_SimBusy && bean()->m_ProgressDone < c.lines;
                                             });
        const std::optional<bool> outcome = outcomeOf([&] { return book()->importPbRecordsFromFile(1, target, file); }, 120000);
        QObject::disconnect(deleteMidway);
        QObject::disconnect(landed);
        ASSERT_TRUE(ovtest::StoreWritesDone(book()));
        ASSERT_TRUE(asked);
        ASSERT_EQ(landedMidway, std::optional<bool>(true)) << "the delete landed after the import";

        EXPECT_EQ(inMissingGroups(), 0);
        EXPECT_EQ(importedIn(c.name, target), 0);
        if (c.membersTo) {
            EXPECT_EQ(outcome, std::optional<bool>(true));
            EXPECT_EQ(bean()->m_ImportedCount, c.lines);
            EXPECT_EQ(importedIn(c.name, kOthers), c.lines) << "the members and the later contacts alike";
            inOthers += c.lines;
        } else {
            EXPECT_EQ(outcome, std::optional<bool>(false));
            EXPECT_TRUE(bean()->m_ImportCancelled);
            EXPECT_LT(bean()->m_ImportedCount, c.lines);
            EXPECT_EQ(importedIn(c.name, kOthers), 0);
        }
        // The counts shown are the stored ones.
        ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
        ASSERT_TRUE(WaitUntil([&] { return bean()->m_ContactsModel.rowCount() == int(rows(1).size()); }));
        EXPECT_EQ(bean()->m_PcContactsCount, int(rows(1).size()));
        EXPECT_EQ(int(rows(1).size()) - before, c.membersTo ? c.lines : 0);
        ASSERT_TRUE(book()->loadGroupRecords(kOthers));
        EXPECT_TRUE(WaitUntil([&] { return bean()->m_GroupContactsCount == inOthers; }, 5000));
    }
}

// Regression: the stock groups were inserted on the GUI thread at start, which waited on
// a database another program held and then went without them for the whole run.
TEST_F(PhonebookPcTest, StockGroupsComeOnceAfterAStartWithTheDatabaseHeld)
{
    startMirrored();
    ASSERT_TRUE(book()->Deinit());
    const auto groupNames = [] {
        QStringList names;
        for (const OvGroupRecord &group : OvGroupDbAccessor(QStringLiteral("OvDb")).LoadAllGroupItem())
            names << group.getGroupName();
        return names;
    };
    const QStringList stock{"GroupName_Family", "GroupName_Colleague", "GroupName_Friend", "GroupName_Others"};
    ASSERT_EQ(groupNames(), stock);
    QSignalSpy groupsChanged(bean(), &OvServicePhoneBookBeanForUiRead::signalGroupItemChanged);
    // The groups the tree lists under the PC's node.
    const auto listed = [] { return bean()->m_GroupModel.rowCount(bean()->m_GroupModel.index(0, 0)); };
    {
        // As at a first start, the groups are not there yet.
        ovtest::HeldDatabase emptied(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(emptied.exec(QStringLiteral("delete from PhoneBook_Group")));
        ASSERT_TRUE(emptied.release());
    }
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf([&] { ASSERT_TRUE(book()->Init()); }, 300);
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_EQ(listed(), 0);
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return groupNames() == stock; })) << groupNames().join('|').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return groupsChanged.count() > 0; }));
    EXPECT_EQ(listed(), 4) << "the group list shows them";
    EXPECT_EQ(bean()->m_DefaultGroupId, 4);
    // Another start finds them and adds none.
    ASSERT_TRUE(book()->Deinit());
    ASSERT_TRUE(book()->Init());
    QTest::qWait(300);
    EXPECT_EQ(groupNames(), stock);
}

// Regression: the call log's and the default portraits' tables were made on the GUI
// thread at their first use, which failed while another program held the database.
TEST_F(PhonebookPcTest, TablesAreMadeAtStartOnceTheHoldEnds)
{
    startMirrored();
    const struct {
        ServiceModuleId service;
        const char *table;
    } cases[] = {{ServicePhoneBook, "PhoneBook_DefaultHeadPortrait"}, {ServiceVoice, "Voice"}};
    const auto exists = [](const char *table) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("looking"));
        db.setDatabaseName(OvGlobalEnv::DefaultDBPath);
        bool found = false;
        if (db.open()) {
            QSqlQuery query(db);
            found = query.exec(QStringLiteral("select 1 from sqlite_master where type='table' and name='%1'")
                                   .arg(QLatin1String(table))) &&
                    query.next();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("looking"));
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        OvServiceBase *service = OvServiceManager::GetInstance()->GetServiceModule(c.service);
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(service->Deinit());
        {
            ovtest::HeldDatabase dropped(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(dropped.exec(QStringLiteral("drop table if exists ") + QLatin1String(c.table)));
            ASSERT_TRUE(dropped.release());
        }
        ASSERT_FALSE(exists(c.table));
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            const qint64 stall = ovtest::LongestStallOf([&] { ASSERT_TRUE(service->Init()); }, 300);
            EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            ASSERT_TRUE(holder.release());
        }
        EXPECT_TRUE(WaitUntil([&] { return exists(c.table); })) << "made once the hold ended";
    }
}

TEST_F(PhonebookPcTest, DefaultGroupsAndGroupChanges)
{
    startMirrored();
    const QVector<OvGroupRecord> groups = OvGroupDbAccessor(QStringLiteral("OvDb")).LoadAllGroupItem();
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].getGroupName(), "GroupName_Family");
    EXPECT_EQ(groups[3].getGroupName(), "GroupName_Others");
    EXPECT_EQ(groups[3].getID(), 4) << "stored as preset groups (memo \"1\"), numbered from 1";
    EXPECT_EQ(bean()->m_DefaultGroupId, groups[3].getID());

    for (int group : {1, 1, 2}) {
        OvContactRecord c = contact(QString("G%1").arg(lastPcId() + 1), "+4915100");
        c.setGroupId(group);
        ASSERT_TRUE(addedContact(c));
    }
    QSignalSpy counts(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordCountChanged);
    EXPECT_FALSE(book()->loadGroupRecords(-1));
    EXPECT_EQ(counts.count(), 0);
    ASSERT_TRUE(book()->loadGroupRecords(1));
    EXPECT_EQ(bean()->m_GroupContactsCount, 2);
    EXPECT_EQ(bean()->m_ContactsModel.rowCount(), 2);
    ASSERT_TRUE(book()->deleteAndModifyGroup(1, -1));
    ASSERT_TRUE(ovtest::StoreWritesDone(book()));
    EXPECT_EQ(rows(1).size(), 3) << "the contacts stay, without a group";
    EXPECT_EQ(rows(1).first().getGroupId(), -1);
    ASSERT_TRUE(book()->deleteGroup(2));
    ASSERT_TRUE(ovtest::StoreWritesDone(book()));
    EXPECT_EQ(rows(1).size(), 2);
    EXPECT_EQ(bean()->m_GroupContactsCount, 0);
    EXPECT_EQ(bean()->m_ContactsModel.rowCount(), 0);
    EXPECT_EQ(bean()->m_PcContactsCount, 2);

    // The picker: moves keep the order asked, other directions move nothing.
    ASSERT_TRUE(book()->loadSelectContactsModel(0, true));
    const QVector<OvContactRecord> candidates = bean()->m_ChoseContactsModel.getContactRecordData();
    QVector<int> picked = {2, 0, 9999};
    ASSERT_TRUE(book()->moveSelectContactsData(picked, 0));
    const QVector<OvContactRecord> chosen = bean()->m_SelectedContactsModel.getContactRecordData();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0].getID(), candidates[2].getID());
    EXPECT_EQ(chosen[1].getID(), candidates[0].getID());
    EXPECT_EQ(bean()->m_ChoseContactsModel.getContactRecordData().first().getID(), candidates[1].getID());
    QVector<int> none = {0};
    EXPECT_TRUE(book()->moveSelectContactsData(none, 5));
    EXPECT_EQ(bean()->m_SelectedContactsModel.rowCount(), 2);
    EXPECT_FALSE(book()->searchSelectContacts(QString()));
    EXPECT_TRUE(book()->searchSelectContacts("no such name"));
    EXPECT_EQ(bean()->m_ChoseContactsModel.rowCount(), 0);
    EXPECT_EQ(bean()->m_SelectedContactsModel.rowCount(), 2);
    ASSERT_TRUE(book()->loadListContactsModel(0, true));
    EXPECT_EQ(bean()->m_SimContactsMap.size(), kUsed);
    ASSERT_TRUE(book()->loadListContactsModel(2, false));
    EXPECT_EQ(bean()->m_ListContactsModel.rowCount(), 0);
    EXPECT_EQ(bean()->m_SimContactsMap.size(), kUsed);

    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_SimReady; }));
    EXPECT_EQ(bean()->m_PcContactsCount, 2) << "the PC store stays";
    EXPECT_EQ(bean()->m_DefaultGroupId, -1);
    EXPECT_EQ(bean()->m_SimContactsCount, 0);
}

// Every row a list model shows, with its header letter or running number.
QVariantList shownRows(const OvContactRecordListModel &model)
{
    QVariantList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        out << QVariantList{index.data(), index.data(OvContactRecordListModel::IndexTextRole)};
    }
    return out;
}

// The list of every contact takes the SIM rows a read of the SIM book writes by merging
// them in, not by reading every contact again: the rows must be what a full read shows.
TEST_F(PhonebookPcTest, ASimReadMergesItsRowsIntoTheListAsAFullReadWould)
{
    startMirrored();
    const int simRows = int(rows(0).size());
    ASSERT_TRUE(addedContact(contact("Zora", "+4940001")));
    ASSERT_TRUE(addedContact(contact("ann 2", "+4940002")));
    const OvContactRecord someSimRow = rows(0).first();
    OvSmsDbAccessor messages(QStringLiteral("OvDb"));
    OvSmsRecord message;
    message.setSmsNumber(someSimRow.getPhoneNumber());
    message.setContent(QStringLiteral("Newest"));
    message.setSmsTime(QDateTime::currentDateTime());
    message.setLocation(LOCATION_PC);
    ASSERT_TRUE(messages.InsertItem(message));

    const auto simRead = [](const std::function<void()> &start) {
        QSignalSpy ready(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady);
        start();
        return WaitUntil([&] { return ready.count() == 1; }, 30000);
    };
    struct Case {
        const char *what;
        bool firstLetter;
        bool replug; // every SIM row new; else the same places read again
    } cases[] = {{"new rows", false, true}, {"rows read again", false, false},
                 {"new rows, letter headers", true, true}, {"rows read again, letter headers", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.replug) {
            sim->unplug();
            ASSERT_TRUE(WaitUntil([] { return !bean()->m_SimReady; }));
            ASSERT_TRUE(simRowsStored());
        }
        ASSERT_TRUE(book()->searchListModeContacts(3, QString(), c.firstLetter));
        const int reads = book()->listReads();
        ASSERT_TRUE(simRead([&] {
            if (c.replug)
                sim->replug();
            else
                book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
        }));
        ASSERT_EQ(rows(0).size(), simRows);
        EXPECT_EQ(book()->listReads(), reads) << "merged, not read again";

        QMap<int, OvContactRecord> all = rows(0);
        all.insert(rows(1));
        OvContactRecordListModel fresh(nullptr, QStringLiteral("OvDb"));
        c.firstLetter ? fresh.SetRecordListDataWithFirstLetter(all) : fresh.SetRecordListData(all);
        EXPECT_EQ(shownRows(bean()->m_ListContactsModel), shownRows(fresh));

        // A search filters the merged rows.
        const OvContactRecord simRow = rows(0).last();
        ASSERT_TRUE(book()->searchListModeContacts(3, simRow.getPhoneNumber(), c.firstLetter));
        const OvContactRecordListModel &list = bean()->m_ListContactsModel;
        QList<int> ids;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.index(row, 0).data(OvContactRecordListModel::RecordIdRole).isValid())
                ids << list.index(row, 0).data(OvContactRecordListModel::RecordIdRole).toInt();
        EXPECT_EQ(ids, QList<int>{simRow.getID()});
        EXPECT_EQ(book()->listReads(), reads);
    }
}

// The rows of a SIM read are written a slice per turn of the event loop. What comes
// between two slices must not be lost or undone: a contact the user edited on the SIM
// keeps the edit, a reload of the list sees the store as it is then, a message stored
// meanwhile keeps the list from taking the SIM rows by merge (it would keep the old
// newest message), and a removed device gets no more rows.
TEST_F(PhonebookPcTest, WhatComesBetweenTheSlicesOfASimReadIsKept)
{
    startMirrored();
    ASSERT_TRUE(addedContact(contact("Zora", "+4940001")));
    const auto listMatchesTheStore = [] {
        QMap<int, OvContactRecord> all = rows(0);
        all.insert(rows(1));
        OvContactRecordListModel fresh(nullptr, QStringLiteral("OvDb"));
        fresh.SetRecordListData(all);
        return shownRows(bean()->m_ListContactsModel) == shownRows(fresh);
    };
    const auto reloadAsThePageDoes = [] { return book()->searchListModeContacts(3, QString(), false); };
    struct Case {
        const char *what;
        bool reread; // the places are mirrored already and read again
        std::function<void()> between;
        bool removed;
    };
    const Case cases[] = {
        {"a SIM contact edited", true, [&] {
             OvContactRecord last = rowOfPlace(249);
             ASSERT_EQ(last.getContactName(), storedNameOfPlace(249)) << "not reached by the read yet";
             last.setContactName(QStringLiteral("Edited"));
             ASSERT_TRUE(updatedContact(last));
             // Its answer is queued before the slices that follow the next one.
             ASSERT_TRUE(sim->waitForReceived(sim->primaryPort(), "AT+CPBW=249,"));
             QThread::msleep(200);
         }, false},
        {"a reload of the list", false, [&] {
             ASSERT_TRUE(reloadAsThePageDoes());
             EXPECT_TRUE(listMatchesTheStore()) << "the rows written so far";
         }, false},
        {"a message stored", false, [] {
             // On the connection the SMS service shares with the phonebook's.
             OvSmsDbAccessor messages(OvGlobalEnv::GetDBAbsolutePath());
             OvSmsRecord message;
             message.setSmsNumber(QStringLiteral("+4940001"));
             message.setContent(QStringLiteral("Between the slices"));
             message.setSmsTime(QDateTime::currentDateTime());
             message.setLocation(LOCATION_PC);
             ASSERT_TRUE(messages.InsertItem(message));
         }, false},
        {"the device removed", false, [] { book()->doDeviceRemoved(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reread) {
            OvContactsDbAccessor accessor(QStringLiteral("OvDb"));
            for (unsigned place : {1, 2}) {
                OvContactRecord stale = rowOfPlace(place);
                stale.setContactName(QStringLiteral("Stale"));
                ASSERT_TRUE(accessor.UpdateItem(stale.getID(), stale));
            }
        } else {
            book()->doDeviceRemoved(); // every SIM row of the next read is new
            ASSERT_TRUE(simRowsStored());
        }
        ASSERT_TRUE(reloadAsThePageDoes());
        QSignalSpy ready(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady);
        book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
        // One turn of the event loop at a time until part of the book is written.
        const auto started = [&] {
            return c.reread ? rowOfPlace(1).getContactName() == storedNameOfPlace(1) : !rows(0).isEmpty();
        };
        QElapsedTimer clock;
        clock.start();
        while (!started() && clock.elapsed() < 30000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_TRUE(started());
        ASSERT_EQ(ready.count(), 0) << "the first slice is not the whole book";
        c.between();
        if (c.removed) {
            WaitUntil([] { return false; }, 300); // the slices that were queued
            ASSERT_TRUE(simRowsStored());
            EXPECT_TRUE(rows(0).isEmpty());
            EXPECT_FALSE(bean()->m_SimReady);
            EXPECT_EQ(ready.count(), 0);
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return ready.count() == 1 && !bean()->m_SimBusy; }, 30000));
        EXPECT_EQ(rows(0).size(), kUsed);
        if (c.reread) {
            EXPECT_EQ(rowOfPlace(2).getContactName(), storedNameOfPlace(2)) << "the read is mirrored";
            EXPECT_EQ(rowOfPlace(249).getContactName(), QStringLiteral("Edited")) << "the read does not undo the edit";
        }
        ASSERT_TRUE(reloadAsThePageDoes());
        EXPECT_TRUE(listMatchesTheStore());
    }
}

// The message and call pickers list every contact alike; a search filters the rows they
// were filled with, and emptying it shows them all again, read anew only when the store
// changed.
// Another program holds the database while the SIM book is read: the rows wait on the
// service's store thread, not on the window, and are stored once each when it lets go.
TEST_F(PhonebookPcTest, TheSimBooksRowsWaitForADatabaseAnotherProgramHoldsWithoutHoldingTheWindow)
{
    startMirrored();
    book()->setStoreRetryMs(50);
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    QSignalSpy told(bean(), &OvServicePhoneBookBeanForUiRead::signalSimRowsNotStored);
    QSignalSpy ready(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        // The other program empties the SIM's rows; the read's rows are to come back.
        ASSERT_TRUE(holder.exec(QStringLiteral("delete from PhoneBook where Location='0'")));
        ovtest::StallWatch watch;
        book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
        ASSERT_TRUE(WaitUntil([&] { return told.count() > 0; }, 30000)) << "the user is told the rows wait";
        QTest::qWait(500); // tried again meanwhile
        watch.stop();
        RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
        EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_EQ(ready.count(), 0) << "the SIM book is ready once its rows are stored";
        EXPECT_TRUE(bean()->m_SimRowsStoreBusy);
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return ready.count() == 1; }, 30000));
    QSet<unsigned> places;
    for (const OvContactRecord &row : rows(0))
        places.insert(row.getPhysicalIndex());
    EXPECT_EQ(rows(0).size(), kUsed);
    EXPECT_EQ(places.size(), kUsed) << "each place once";
    EXPECT_EQ(rowOfPlace(249).getContactName(), storedNameOfPlace(249));
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed);
    EXPECT_EQ(told.count(), 1) << "the user is told once";
}

// A SIM job whose modem part is done while another program holds the database: its
// rows wait on the store thread, the job ends once they are stored, and the window
// keeps answering. Each case is told once.
TEST_F(PhonebookPcTest, SimJobsFinishWhileAnotherProgramHoldsTheDatabaseWithoutHoldingTheWindow)
{
    startMirrored();
    book()->setStoreRetryMs(50);
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    ASSERT_TRUE(addedContact(contact("Copied", "+4930700001")));
    const int copied = lastPcId();
    ASSERT_TRUE(addedContact(contact("Moved", "+4930700002")));
    const int moved = lastPcId();
    const int edited = rowOfPlace(1).getID();
    const int deleted[] = {rowOfPlace(2).getID(), rowOfPlace(3).getID()};
    struct Case {
        const char *what;
        std::function<bool()> start;
        std::function<bool()> modemDone;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an edit", [&] {
             OvContactRecord row = rowOfPlace(1);
             row.setContactName(QStringLiteral("Edited"));
             row.setPhoneNumber(QStringLiteral("+4930999111"));
             return updatedContact(row);
         }, [&] { return simNumbers()[1] == "+4930999111"; },
         [&] {
             EXPECT_EQ(rowOfPlace(1).getID(), edited);
             EXPECT_EQ(rowOfPlace(1).getContactName(), QStringLiteral("Edited"));
             EXPECT_EQ(rowOfPlace(1).getPhoneNumber(), QStringLiteral("+4930999111"));
             EXPECT_EQ(rows(0).size(), kUsed);
         }},
        {"a delete", [&] { return book()->deletePbRecord({deleted[0], deleted[1]}); },
         // The next entry goes once the first one's row is gone.
         [&] { return !simNumbers().count(2); },
         [&] {
             EXPECT_EQ(rowOfPlace(2).getID(), -1);
             EXPECT_EQ(rowOfPlace(3).getID(), -1);
             EXPECT_EQ(rows(0).size(), kUsed - 2);
         }},
        {"a copy to the SIM", [&] { return book()->copyPbRecords({copied}) && book()->pastePbRecords(0, -1, QString()); },
         [&] { return simNumbers().count(2) > 0; },
         [&] {
             EXPECT_EQ(rowOfPlace(2).getContactName(), QStringLiteral("Copied"));
             EXPECT_EQ(rows(0).size(), kUsed - 1);
             EXPECT_TRUE(rows(1).contains(copied)) << "copied, not moved";
         }},
        {"a move to the SIM", [&] { return book()->cutPbRecords({moved}) && book()->pastePbRecords(0, -1, QString()); },
         [&] { return simNumbers().count(3) > 0; },
         [&] {
             EXPECT_EQ(rowOfPlace(3).getContactName(), QStringLiteral("Moved"));
             EXPECT_EQ(rows(0).size(), kUsed);
             EXPECT_FALSE(rows(1).contains(moved)) << "moved, not copied";
             EXPECT_EQ(book()->cutRecordCount(), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy told(bean(), &OvServicePhoneBookBeanForUiRead::signalSimRowsNotStored);
        QSignalSpy handled(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult);
        {
            ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
            ASSERT_TRUE(holder.held());
            ovtest::StallWatch watch;
            ASSERT_TRUE(c.start());
            ASSERT_TRUE(WaitUntil(c.modemDone, 30000)) << "the modem does its part";
            QTest::qWait(500); // the rows refused and tried again meanwhile
            watch.stop();
            RecordProperty(std::string("longest_gui_block_ms_") + c.what, int(watch.longestMs()));
            EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
            EXPECT_EQ(handled.count(), 0) << "the job ends once its rows are stored";
            EXPECT_EQ(told.count(), 1);
            ASSERT_TRUE(holder.release());
        }
        ASSERT_TRUE(WaitUntil([&] { return handled.count() == 1; }, 30000));
        EXPECT_TRUE(bean()->m_HandlingSucceeded);
        ASSERT_TRUE(simRowsStored());
        c.check();
        EXPECT_EQ(told.count(), 1) << "told once";
    }
}

// The user's changes of the PC side while another program holds the database: contacts
// deleted, groups added, renamed and deleted (its members moved), a contact moved from
// the SIM. They wait on the store thread, not on the window. Held a moment, each is
// stored once when the other program lets go and the views show it; held past the
// store thread's wait, each is refused whole (the rows shown stay, the SIM keeps its
// entry) and told once.
TEST_F(PhonebookPcTest, ChangesWhileAnotherProgramHoldsTheDatabaseNeitherHoldTheWindowNorLandHalfDone)
{
    startMirrored();
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    const auto shownIds = [] {
        QSet<int> ids;
        for (const OvContactRecord &row : bean()->m_ContactsModel.getContactRecordData())
            ids.insert(row.getID());
        return ids;
    };
    const auto storedGroup = [](int id) {
        std::unique_ptr<OvDbItemBase> row(OvGroupDbAccessor(QStringLiteral("OvDb")).GetItem(id));
        const auto *group = dynamic_cast<OvGroupRecord *>(row.get());
        return group ? group->getGroupName() : QString();
    };
    const auto groupShown = [](const QString &name) {
        const auto &model = bean()->m_GroupModel;
        return !model.match(model.index(0, 0), Qt::DisplayRole, name, -1, Qt::MatchRecursive | Qt::MatchExactly)
                    .isEmpty();
    };
    const auto addGroup = [&](const QString &name) {
        QSignalSpy added(bean(), &OvServicePhoneBookBeanForUiRead::signalGroupAdded);
        OvGroupRecord group;
        group.setGroupName(name);
        EXPECT_TRUE(book()->addNewGroup(group) && WaitUntil([&] { return added.count() == 1; }));
        return bean()->m_AddedGroup.getID();
    };
    const auto pcNamed = [](const QString &name) {
        int n = 0;
        for (const OvContactRecord &row : rows(1))
            n += row.getContactName() == name;
        return n;
    };
    int first = -1, second = -1, kept = -1, group = -1, member = -1, place = 3;
    QString groupName;
    struct Case {
        const char *what;
        std::function<void(int round)> prepare;
        std::function<bool()> act;
        std::function<void()> unchanged; // while held, and after a refusal
        std::function<void()> stored;    // once the other program let go
    };
    const Case cases[] = {
        {"contacts deleted",
         [&](int round) {
             ASSERT_TRUE(addedContact(contact(QString("Gone %1a").arg(round), "+4930600001")));
             first = lastPcId();
             ASSERT_TRUE(addedContact(contact(QString("Gone %1b").arg(round), "+4930600002")));
             second = lastPcId();
             ASSERT_TRUE(addedContact(contact(QString("Kept %1").arg(round), "+4930600003")));
             kept = lastPcId();
             ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
         },
         [&] { return book()->deletePbRecord({first, second}); },
         [&] {
             EXPECT_TRUE(rows(1).contains(first) && rows(1).contains(second));
             EXPECT_TRUE(shownIds().contains(first) && shownIds().contains(second)) << "the rows stay shown";
         },
         [&] {
             EXPECT_FALSE(rows(1).contains(first) || rows(1).contains(second));
             EXPECT_TRUE(rows(1).contains(kept));
             EXPECT_FALSE(shownIds().contains(first) || shownIds().contains(second)) << "the rows leave the view";
             EXPECT_TRUE(shownIds().contains(kept));
             EXPECT_EQ(bean()->m_PcContactsCount, rows(1).size());
         }},
        {"group added", [&](int round) { groupName = QString("Added %1").arg(round); },
         [&] {
             OvGroupRecord added;
             added.setGroupName(groupName);
             return book()->addNewGroup(added);
         },
         [&] { EXPECT_FALSE(groupShown(groupName)); },
         [&] {
             EXPECT_EQ(storedGroup(bean()->m_AddedGroup.getID()), groupName);
             int named = 0;
             for (const OvGroupRecord &g : OvGroupDbAccessor(QStringLiteral("OvDb")).LoadAllGroupItem())
                 named += g.getGroupName() == groupName;
             EXPECT_EQ(named, 1) << "stored once";
             EXPECT_TRUE(groupShown(groupName));
         }},
        {"group renamed",
         [&](int round) {
             groupName = QString("Renamed %1").arg(round);
             group = addGroup(QString("Before %1").arg(round));
         },
         [&] {
             OvGroupRecord renamed;
             renamed.setID(group);
             renamed.setGroupName(groupName);
             return book()->updateGroup(group, renamed);
         },
         [&] {
             EXPECT_NE(storedGroup(group), groupName);
             EXPECT_FALSE(groupShown(groupName));
         },
         [&] {
             EXPECT_EQ(storedGroup(group), groupName);
             EXPECT_TRUE(groupShown(groupName));
         }},
        {"group deleted, its member moved",
         [&](int round) {
             groupName = QString("Doomed %1").arg(round);
             group = addGroup(groupName);
             OvContactRecord c = contact(QString("Member %1").arg(round), "+4930600009");
             c.setGroupId(group);
             ASSERT_TRUE(addedContact(c));
             member = lastPcId();
         },
         [&] { return book()->deleteAndModifyGroup(group, 4); },
         [&] {
             EXPECT_EQ(storedGroup(group), groupName);
             EXPECT_TRUE(groupShown(groupName));
             EXPECT_EQ(rows(1).value(member).getGroupId(), group);
         },
         [&] {
             EXPECT_TRUE(storedGroup(group).isEmpty());
             EXPECT_FALSE(groupShown(groupName));
             EXPECT_EQ(rows(1).value(member).getGroupId(), 4);
         }},
        {"contact moved to Others",
         [&](int round) {
             OvContactRecord c = contact(QString("Mover %1").arg(round), "+4930600010");
             c.setGroupId(2);
             ASSERT_TRUE(addedContact(c));
             member = lastPcId();
         },
         [&] { return book()->moveSelectedItemsToGroup({member}, 4); },
         [&] { EXPECT_EQ(rows(1).value(member).getGroupId(), 2); },
         [&] { EXPECT_EQ(rows(1).value(member).getGroupId(), 4); }},
        {"contact moved from the SIM",
         [&](int round) {
             place = round == 0 ? 4 : 5;
             ASSERT_TRUE(book()->cutPbRecords({rowOfPlace(place).getID()}));
         },
         [&] { return book()->pastePbRecords(LOCATION_PC, -1, QString()); },
         [&] {
             EXPECT_EQ(simNumbers().count(place), 1u) << "the SIM keeps its entry";
             EXPECT_NE(rowOfPlace(place).getID(), -1);
             EXPECT_EQ(pcNamed(storedNameOfPlace(place)), 0);
         },
         [&] {
             EXPECT_EQ(simNumbers().count(place), 0u);
             EXPECT_EQ(rowOfPlace(place).getID(), -1);
             EXPECT_EQ(pcNamed(storedNameOfPlace(place)), 1) << "stored once";
             EXPECT_EQ(book()->cutRecordCount(), 0);
         }},
    };
    const auto settled = [] {
        return ovtest::StoreWritesDone(book()) && WaitUntil([] { return !bean()->m_SimBusy; }) &&
               ovtest::StoreWritesDone(book());
    };
    for (const bool refused : {false, true}) {
        // Held a moment, or past the store thread's wait.
        OvDbSqliteBase::setWorkerBusyWaitMs(refused ? 200 : 5000);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (refused ? ", refused" : ", held a moment"));
            ASSERT_NO_FATAL_FAILURE(c.prepare(refused));
            ASSERT_TRUE(settled());
            QSignalSpy told(bean(), &OvServicePhoneBookBeanForUiRead::signalPcChangeNotStored);
            QSignalSpy pasted(bean(), &OvServicePhoneBookBeanForUiRead::signalPasteFinished);
            int refusedGroup = -1;
            QString refusedName;
            const auto taken = QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalPcChangeNotStored,
                                                [&] {
                                                    refusedGroup = bean()->m_RefusedGroupId;
                                                    refusedName = bean()->m_RefusedGroupName;
                                                });
            const auto untake = qScopeGuard([&] { QObject::disconnect(taken); });
            const int commands = int(sim->commands().size());
            {
                ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
                ASSERT_TRUE(holder.held());
                ovtest::StallWatch watch;
                EXPECT_TRUE(c.act());
                if (refused)
                    ASSERT_TRUE(WaitUntil([&] { return told.count() + pasted.count() > 0; }, 30000));
                QTest::qWait(400);
                watch.stop();
                std::string property = std::string("longest_gui_block_ms_") + c.what + (refused ? "_refused" : "");
                std::replace_if(property.begin(), property.end(), [](char ch) { return ch == ' ' || ch == ','; }, '_');
                RecordProperty(property, int(watch.longestMs()));
                EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
                c.unchanged();
                for (std::size_t i = std::size_t(commands); i < sim->commands().size(); ++i)
                    EXPECT_EQ(sim->commands()[i].rfind("AT+CPBW=", 0), std::string::npos)
                        << "the SIM is not written before the PC row is stored";
                ASSERT_TRUE(holder.release());
            }
            ASSERT_TRUE(settled());
            QTest::qWait(100);
            if (refused) {
                c.unchanged(); // not tried again behind the user's back
                const bool paste = pasted.count() > 0;
                EXPECT_EQ(told.count(), paste ? 0 : 1) << "told once (a paste by its own end)";
                if (paste)
                    EXPECT_FALSE(bean()->m_PasteSucceeded);
                else
                    EXPECT_TRUE(bean()->m_PcChangeStoreBusy);
                if (std::string(c.what) == "group renamed") {
                    EXPECT_EQ(refusedGroup, group);
                    EXPECT_EQ(refusedName, groupName) << "what the user typed is offered again";
                }
            } else {
                c.stored();
                EXPECT_EQ(told.count(), 0);
            }
        }
    }
}

// Another program adds a hundred thousand contacts while the user looks at the SIM:
// the count the service knew is stale, so the first open of the PC store reads it on
// the side work instead of taking it for the small store it was.
TEST_F(PhonebookPcTest, TheFirstOpenAfterAnotherProgramAddedAHundredThousandContactsLeavesThePageAnswering)
{
    startMirrored();
    ASSERT_TRUE(addedContact(contact("Member 0", "+4917000000")));
    const auto &table = bean()->m_ContactsModel;
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
    ASSERT_EQ(table.rowCount(), 1) << "a small store is read at once";
    ASSERT_EQ(bean()->m_PcContactsCount, 1);
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_SIM));
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("PhoneBook"), lastPcId(), 99999,
                                {{QStringLiteral("Name"), QStringLiteral("'Member ' || i")}}));
    ovtest::StallWatch watch;
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
    EXPECT_TRUE(WaitUntil([&] { return table.rowCount() == 100000; }, 60000));
    QTest::qWait(50);
    watch.stop();
    RecordProperty("longest_gui_block_ms", int(watch.longestMs()));
    EXPECT_LE(watch.longestMs(), ovtest::StallBoundMs(200));
    EXPECT_EQ(bean()->m_PcContactsCount, 100000);
}

// Regression: copying, cutting or deleting the contacts picked in the table read each
// of them again on the GUI thread, one row at a time: seconds for 100,000. The rows the
// table was filled with are taken while nothing changed since.
TEST_F(PhonebookPcTest, PickingAHundredThousandContactsForACopyOrADeleteLeavesThePageAnswering)
{
    startMirrored();
    ASSERT_TRUE(addedContact(contact("Member 0", "+4917000000")));
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("PhoneBook"), lastPcId(), 99999,
                                {{QStringLiteral("Name"), QStringLiteral("'Member ' || i")}}));
    const auto &table = bean()->m_ContactsModel;
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
    ASSERT_TRUE(WaitUntil([&] { return table.rowCount() == 100000; }, 60000));
    QVector<int> everyone;
    for (const OvContactRecord &row : table.getContactRecordData())
        everyone << row.getID();
    // Another program gave one of them a name too long for the SIM after the table was
    // read: the rows read before are not taken for it.
    const int renamed = everyone.at(7);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(other.open());
        EXPECT_TRUE(QSqlQuery(other).exec(
            QStringLiteral("update PhoneBook set Name='%1' where ID=%2").arg(QString(200, 'x')).arg(renamed)));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    EXPECT_TRUE(book()->checkRecordInfoTooLong({renamed}));
    ASSERT_TRUE(book()->loadPbRecordModel(LOCATION_PC));
    ASSERT_TRUE(WaitUntil([&] { return table.getContactRecordData().constLast().getContactName() == QString(200, 'x'); },
                          60000));

    QVector<int> fitting = everyone;
    fitting.removeOne(renamed);
    const struct {
        const char *what;
        std::function<void()> act;
    } steps[] = {
        {"copy", [&] { EXPECT_TRUE(book()->copyPbRecords(everyone)); }},
        {"check", [&] { EXPECT_FALSE(book()->checkRecordInfoTooLong(fitting)); }},
        {"delete",
         [&] {
             EXPECT_TRUE(book()->deletePbRecord(everyone));
             EXPECT_TRUE(ovtest::StoreWritesDone(book(), 60000));
         }},
    };
    for (const auto &step : steps) {
        const qint64 longest = ovtest::LongestStallOf(step.act);
        RecordProperty(std::string("longest_gui_block_ms_") + step.what, int(longest));
        EXPECT_LE(longest, ovtest::StallBoundMs(200)) << step.what;
    }
    EXPECT_TRUE(rows(1).isEmpty());
    EXPECT_EQ(bean()->m_PcContactsCount, 0);
}

TEST_F(PhonebookPcTest, BothPickersShowTheSameRowsThroughSearchesAndChanges)
{
    startMirrored();
    ASSERT_TRUE(addedContact(contact("Zora", "+4940001")));
    const int zora = lastPcId();
    const auto fullRead = [] {
        QMap<int, OvContactRecord> all = rows(0);
        all.insert(rows(1));
        OvContactRecordListModel fresh(nullptr, QStringLiteral("OvDb"));
        fresh.SetRecordListData(all);
        return shownRows(fresh);
    };
    const OvContactRecordListModel &message = bean()->m_SelectListModelA;
    const OvContactRecordListModel &call = bean()->m_SelectListModelB;
    const auto expectBoth = [&](const QVariantList &expected, const char *step) {
        EXPECT_EQ(shownRows(message), expected) << step;
        EXPECT_EQ(shownRows(call), expected) << step;
    };

    ASSERT_TRUE(book()->loadSelectContactsListModel());
    expectBoth(fullRead(), "opened");
    ASSERT_TRUE(book()->searchSelectContactsList(QStringLiteral("Zora")));
    ASSERT_EQ(message.rowCount(), 1);
    EXPECT_EQ(message.index(0, 0).data(OvContactRecordListModel::RecordIdRole), zora);
    expectBoth(shownRows(message), "searched");
    ASSERT_TRUE(book()->searchSelectContactsList(QString()));
    expectBoth(fullRead(), "search emptied");

    // Written by another connection: the next search, and an emptied one, read it.
    OvContactsDbAccessor other(QStringLiteral("OvDb"));
    OvContactRecord zoe = contact("Zoe", "+4940002");
    ASSERT_TRUE(other.InsertItem(zoe));
    ASSERT_TRUE(book()->searchSelectContactsList(QStringLiteral("Zo")));
    EXPECT_EQ(message.rowCount(), 2);
    expectBoth(shownRows(message), "searched after a change");
    OvContactRecord zack = contact("Zack", "+4940003");
    ASSERT_TRUE(other.InsertItem(zack));
    ASSERT_TRUE(book()->searchSelectContactsList(QString()));
    expectBoth(fullRead(), "search emptied after a change");
}

INSTANTIATE_TEST_SUITE_P(ExtendedBook, PhonebookServiceTest, ::testing::Values("off", "on"));

} // namespace
