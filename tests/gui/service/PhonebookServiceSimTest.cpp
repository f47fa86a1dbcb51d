// The phonebook service with the real main service, adapter and SDK libraries against
// the simulated modem: the SIM mirror keyed by place, SIM writes on the worker with
// their refusals, PC contacts with their files, groups, copy/cut/paste between the
// stores, look-ups by number, and contact files read back by Python's csv module.
#include "OvServicePhoneBook.h"
#include "ServiceSimFixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <algorithm>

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

class PhonebookServiceTest : public ovtest::RunningProgramTest, public ::testing::WithParamInterface<const char *> {
protected:
    PhonebookServiceTest()
    {
        profileText = std::string("[phonebook]\nextended = ") + GetParam() + "\nsim_size = " +
                      std::to_string(kBookSize) + "\n";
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
    bool extended() const { return std::string(GetParam()) == "on"; }

    static OvServicePhoneBook *book()
    {
        return static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    }
    static OvServicePhoneBookBeanForUiRead *bean()
    {
        return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    }
    void startMirrored()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return bean()->m_SimReady; }));
    }
    // Starts a SIM operation and runs the event loop until its outcome.
    static std::optional<bool> outcomeOf(const std::function<bool()> &send)
    {
        QSignalSpy spy(bean(), &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult);
        if (!send())
            return std::nullopt;
        EXPECT_TRUE(bean()->m_SimBusy);
        if (!WaitUntil([&] { return spy.count() > 0; }))
            return std::nullopt;
        EXPECT_FALSE(bean()->m_SimBusy);
        return bean()->m_HandlingSucceeded;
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
};

TEST_P(PhonebookServiceTest, TheSimBookIsMirroredOncePerPlaceWithTheSimLimits)
{
    startMirrored();
    const QMap<int, OvContactRecord> mirror = rows(0);
    ASSERT_EQ(mirror.size(), kUsed);
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed);
    EXPECT_EQ(bean()->m_SimCapacity, kBookSize);
    // The simulator's lengths: text 14 and number 20 on the standard book, name 20 and
    // number 40 on the extended one; never the one taken for the other.
    EXPECT_EQ(bean()->m_SimNameMaxLength, extended() ? 20 : 14);
    EXPECT_EQ(bean()->m_SimNumberMaxLength, extended() ? 40 : 20);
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

    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_SimReady; }));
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
    EXPECT_EQ(outcomeOf([&] { return book()->addPbRecord(added); }), std::optional<bool>(true));
    EXPECT_TRUE(wroteSim());
    EXPECT_EQ(simNumbers()[25], "+4930123456") << "the lowest free place";
    OvContactRecord row = rowOfPlace(25);
    EXPECT_EQ(row.getContactName(), "Neu.Kontakt");
    EXPECT_TRUE(row.getSecondName().isEmpty()) << "the second name goes to the SIM only";
    EXPECT_EQ(bean()->m_SimContactsCount, kUsed + 1);

    row.setPhoneNumber("+4930999");
    EXPECT_EQ(outcomeOf([&] { return book()->updatePbRecord(row); }), std::optional<bool>(true));
    EXPECT_EQ(simNumbers()[25], "+4930999");
    EXPECT_EQ(rowOfPlace(25).getPhoneNumber(), "+4930999");

    // The SIM refuses: rows, counts and the SIM stay as they were.
    const char *write = extended() ? "+ZCPBW=" : "+CPBW=";
    struct Refusal {
        const char *what;
        std::function<bool()> send;
    };
    const std::vector<Refusal> refusals = {
        {"add", [] { return book()->addPbRecord(contact("Refused", "+4930555", 0)); }},
        {"update", [&] { OvContactRecord r = rowOfPlace(25); r.setContactName("X"); return book()->updatePbRecord(r); }},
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
        ASSERT_TRUE(book()->addPbRecord(contact(QString("P%1").arg(i), QString("+4940%1").arg(i))));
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

    EXPECT_FALSE(book()->addPbRecord(contact("One more", "+4941", 0)));
    EXPECT_EQ(full.count(), 2) << "every single add is a run of its own";
}

INSTANTIATE_TEST_SUITE_P(ExtendedBook, PhonebookServiceTest, ::testing::Values("off", "on"));

} // namespace
