// The whole program's services against the simulated modem with a store of 100,000
// contacts: what a user does while they are there, an
// incoming message or call named from the book, a search typed, a group changed, a box
// opened, leaves the window answering. The GUI thread's longest block is measured by
// a timer ticking on it.
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvGroupDbAccessor.h"
#include "OvGroupRecord.h"
#include "OvMainUi.h"
#include "OvServicePhoneBook.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSms.h"
#include "OvServiceVoice.h"
#include "OvVoiceRecordModel.h"
#include "OvSmsDbAccessor.h"
#include "OvStallWatch.h"
#include "RowCopies.h"
#include "ServiceSimFixture.h"
#include "modemsim/CallState.h"
#include "modemsim/SmsState.h"
#include "modemsim/State.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <optional>

namespace {

using ovtest::WaitUntil;

constexpr int kContacts = 100000;

class BigStoreTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        profileText = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 5\n[calls]\nanswer = off\n";
        RunningProgramTest::SetUp();
        root.write("vousb-capture.raw", std::string(16000, '\x11'));
    }

    static OvServicePhoneBook *book()
    {
        return static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    }
    static OvServicePhoneBookBeanForUiRead *pbBean()
    {
        return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    }
    static OvServiceSms *sms()
    {
        return static_cast<OvServiceSms *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
    }
    static OvServiceSmsBeanForUiRead *smsBean()
    {
        return static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    }
    static OvServiceVoice *voice()
    {
        return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
    }
    static OvServiceVoiceBeanForUiRead *voiceBean()
    {
        return static_cast<OvServiceVoiceBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVoice));
    }

    static int maxId(const QString &table)
    {
        const QString name = QStringLiteral("max-id");
        int id = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(OvGlobalEnv::DefaultDBPath);
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("select max(ID) from %1").arg(table)) && query.next())
                id = query.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(name);
        return id;
    }
    // Contact i (1 to kContacts) is "Contact i" with the mobile number numberOf(i), in
    // the default group; written before the start, as another program would.
    static QString numberOf(int i) { return QStringLiteral("+49176%1").arg(1000000 + i); }
    static void fillBook()
    {
        OvContactRecord first;
        first.setContactName(QStringLiteral("Contact 1"));
        first.setPhoneNumber(numberOf(1));
        first.setLocation(LOCATION_PC);
        first.setGroupId(1);
        OvContactsDbAccessor db(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(db.InsertItem(first));
        ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("PhoneBook"), maxId(QStringLiteral("PhoneBook")),
                                    kContacts - 1,
                                    {{QStringLiteral("Name"), QStringLiteral("'Contact ' || (i + 1)")},
                                     {QStringLiteral("PhoneNumber"), QStringLiteral("'+49176' || (1000001 + i)")}}));
    }
    void startAll()
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return smsBean()->m_SimSmsLoaded; }, 30000));
        ASSERT_TRUE(WaitUntil([] { return voiceBean()->m_VoiceAbility == CallAbilityAny; }, 30000));
    }
    // A read message in the PC inbox from `number`, written before the start.
    static void addMessage(const QString &number)
    {
        OvSmsRecord message;
        message.setSmsNumber(number);
        message.setContent(QStringLiteral("model"));
        message.setLocation(LOCATION_PC);
        message.setExtendBoxType(SMS_EXTEND_READ);
        message.setSmsTime(QDateTime::currentDateTime());
        ASSERT_TRUE(OvSmsDbAccessor(OvGlobalEnv::DefaultDBPath).InsertItem(message));
    }
    // A message from contact 1 and `copies` copies of it, copy i (0 to copies - 1) from
    // the number the SQL expression `numberOfCopy` makes of i.
    static void fillMessages(int copies, const QString &numberOfCopy)
    {
        addMessage(numberOf(1));
        ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("Sms"), maxId(QStringLiteral("Sms")), copies,
                                    {{QStringLiteral("Content"), QStringLiteral("'inbox ' || i")},
                                     {QStringLiteral("SmsNumber"), numberOfCopy}}));
    }
    // Watches the GUI thread from the moment the main service shows its main window (it
    // has none to show here: the watch stands in for it) until destroyed.
    struct ShownWindowWatch {
        ShownWindowWatch()
        {
            OvMainUi::Hooks hooks;
            hooks.showMainWindow = [](bool) {
                current->shownAfterMs = current->sinceMade.elapsed();
                current->watch.emplace();
            };
            current = this;
            sinceMade.start();
            OvMainUi::InstallHooks(hooks);
        }
        ~ShownWindowWatch()
        {
            OvMainUi::InstallHooks({});
            current = nullptr;
        }
        QElapsedTimer sinceMade;
        qint64 shownAfterMs = -1;
        std::optional<ovtest::StallWatch> watch;
        static inline ShownWindowWatch *current = nullptr;
    };
    // The modem receives a message from `number` and announces it.
    void messageArrives(const QString &number, const std::string &text)
    {
        std::vector<std::string> notice;
        sim->withState([&](modemsim::ModemState &s) {
            notice = s.sms.receive(modemsim::pdu::deliver(number.toStdString(), text));
        });
        ASSERT_FALSE(notice.empty());
        std::string lines;
        for (const auto &line : notice)
            lines += (lines.empty() ? "" : "\r\n") + line;
        sim->injectUnsolicited(lines);
    }
};

// Regression: the start read the message store's counts on the GUI thread, in the
// services' start and again once the SIM's rows were dropped, and held the window up to
// 0.4 s with 100,000 contacts and 100,000 messages. The counts are read off the GUI
// thread; the book and the counts show once read.
// The window is watched from the moment the start shows it. The start's part before
// that (the database's check, 90 to 180 ms of the GUI thread's time for these 200,000
// rows, which must end before any connection opens the file, and the services' start)
// comes before any window exists: it is a later window, not a frozen one.
TEST_F(BigStoreTest, TheStartWithAHundredThousandContactsAndMessagesLeavesTheWindowAnswering)
{
    // Not the first start, which stores the settings the program folder lacks (each
    // a write of the whole file): a user with such stores has run the program before.
    for (const char *key : {"isConnectMute", "isDisConnectMute", "isSmsMute", "isCallMute", "isPersonalSmsAlert",
                            "isPersonalCallAlert"})
        setConfig(QStringLiteral("AlertConfig"), QLatin1String(key), QStringLiteral("0"));
    setConfig(QStringLiteral("BasicConfig"), QStringLiteral("isAutoReonnect"), QStringLiteral("0"));
    fillBook();
    // 100,000 messages from contacts 1 to 500 in turn.
    fillMessages(99999, QStringLiteral("'+49176' || (1000001 + (i + 1) % 500)"));
    ShownWindowWatch shown;
    startAll();
    ASSERT_TRUE(shown.watch) << "the start showed no window";
    RecordProperty("start_before_window_ms", int(shown.shownAfterMs));
    EXPECT_TRUE(WaitUntil([] { return pbBean()->m_ContactsModel.rowCount() == kContacts; }, 30000));
    QTest::qWait(500);
    shown.watch->stop();
    const qint64 longest = shown.watch->longestMs();
    RecordProperty("longest_gui_block_ms", int(longest));
    EXPECT_LE(longest, ovtest::StallBoundMs(200));
    EXPECT_EQ(pbBean()->m_PcContactsCount, kContacts);
    EXPECT_TRUE(WaitUntil([] { return smsBean()->m_PcInboxCount == 100000; })) << smsBean()->m_PcInboxCount;
}

// Regression: the call log named its numbers by reading every contact on the GUI
// thread, and a group renamed read all its contacts there again (0.8 s for 100,000); a
// search of both stores read them there too. The message and the call are still named
// at once, a log of many numbers once its names are read aside, and a search shows what
// it found.
TEST_F(BigStoreTest, NamesSearchesAndGroupChangesOfAHundredThousandContactsLeaveTheWindowAnswering)
{
    fillBook();
    startAll();
    // The start's read of the PC store is shown first: the steps below measure themselves.
    ASSERT_TRUE(WaitUntil([] { return pbBean()->m_ContactsModel.rowCount() == kContacts; }, 30000));
    QTest::qWait(100);
    const auto bounded = [&](const char *what, qint64 longest) {
        RecordProperty(std::string("longest_gui_block_ms_") + what, int(longest));
        EXPECT_LE(longest, ovtest::StallBoundMs(200)) << what;
    };

    QSignalSpy arrived(smsBean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS);
    bounded("message", ovtest::LongestStallOf([&] {
                messageArrives(numberOf(77777), "Hello");
                EXPECT_TRUE(WaitUntil([&] { return arrived.count() > 0; }, 30000));
            }));
    EXPECT_EQ(smsBean()->m_NewSms.getName(), QStringLiteral("Contact 77777"));

    QSignalSpy incoming(voiceBean(), &OvServiceVoiceBeanForUiRead::signalIncomingCall);
    QSignalSpy logged(voiceBean(), &OvServiceVoiceBeanForUiRead::signalCallLogChanged);
    bounded("call", ovtest::LongestStallOf([&] {
                modemsim::calls::incoming(*sim, numberOf(55555).toStdString());
                EXPECT_TRUE(WaitUntil([&] { return incoming.count() > 0; }, 30000));
            }));
    EXPECT_EQ(voiceBean()->m_CallData.m_Name, QStringLiteral("Contact 55555"));
    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(WaitUntil([&] { return logged.count() > 0; }, 30000));
    // The history as it shows after a call: its one row named from the book.
    const OvVoiceRecordModel &log = *voiceBean()->m_CallLogModel;
    const auto logName = [&] { return log.rowCount() ? log.data(log.index(0, 0), OvVoiceRecordModel::NameRole).toString() : QString(); };
    bounded("call_log", ovtest::LongestStallOf([&] {
                ASSERT_TRUE(voice()->processLoadCallRecordsAll());
                EXPECT_TRUE(WaitUntil([&] { return logName() == QLatin1String("Contact 55555"); }));
            }));
    EXPECT_EQ(log.rowCount(), 1);
    // A log of 1,501 numbers: named aside, then shown whole.
    ASSERT_TRUE(ovtest::CopyRow(OvGlobalEnv::DefaultDBPath, QStringLiteral("Voice"), maxId(QStringLiteral("Voice")), 1500,
                                {{QStringLiteral("CallNumber"), QStringLiteral("'+49176' || (1000001 + i * 50)")}}));
    const auto unnamed = [&] {
        int rows = 0;
        for (int row = 0; row < log.rowCount(); ++row)
            rows += !log.data(log.index(row, 0), OvVoiceRecordModel::NameRole).toString().startsWith(QLatin1String("Contact "));
        return rows;
    };
    bounded("call_log_many", ovtest::LongestStallOf([&] {
                ASSERT_TRUE(voice()->processLoadCallRecordsAll());
                EXPECT_TRUE(WaitUntil([&] { return log.rowCount() == 1501; }, 30000));
            }));
    EXPECT_EQ(unnamed(), 0);

    // Searches typed with no rows of the view held: both stores, then at once the PC
    // store (only the last one shows), then a group.
    const OvContactsModel &table = pbBean()->m_ContactsModel;
    // The names shown, sorted; none while the table shows more than a search finds
    // (listing 100,000 names at each look would hold the window itself).
    const auto names = [&] {
        if (table.rowCount() > 100)
            return QString();
        QStringList shown;
        for (const OvContactRecord &row : table.getContactRecordData())
            shown << row.getContactName();
        shown.sort();
        return shown.join(QLatin1String(", "));
    };
    const QString matches = QStringLiteral("Contact 4242, Contact 42420, Contact 42421, Contact 42422, Contact 42423, "
                                           "Contact 42424, Contact 42425, Contact 42426, Contact 42427, Contact 42428, "
                                           "Contact 42429");
    bounded("search_both_stores", ovtest::LongestStallOf([&] {
                ASSERT_TRUE(book()->searchPbContacts(3, -1, QStringLiteral("Contact 4242")));
                EXPECT_TRUE(WaitUntil([&] { return names() == matches; }, 30000));
            }));
    bounded("search_typed_again", ovtest::LongestStallOf([&] {
                ASSERT_TRUE(book()->searchPbContacts(3, -1, QStringLiteral("Contact 4242")));
                ASSERT_TRUE(book()->searchPbContacts(LOCATION_PC, -1, QStringLiteral("Contact 99999")));
                EXPECT_TRUE(WaitUntil([&] { return names() == QLatin1String("Contact 99999"); }, 30000));
                QTest::qWait(300);
                EXPECT_EQ(names(), QLatin1String("Contact 99999")) << "the first search is not shown over the last";
            }));
    bounded("search_group", ovtest::LongestStallOf([&] {
                ASSERT_TRUE(book()->searchPbContacts(-1, 1, QStringLiteral("Contact 4242")));
                EXPECT_TRUE(WaitUntil([&] { return names() == matches; }, 30000));
            }));

    // Groups added, renamed (the one of all 100,000 contacts too) and deleted: the
    // renamed group's contacts are shown again.
    QSignalSpy changed(pbBean(), &OvServicePhoneBookBeanForUiRead::signalGroupItemChanged);
    const auto changes = [&](const std::function<void()> &change) {
        changed.clear();
        change();
        EXPECT_TRUE(WaitUntil([&] { return changed.count() > 0; }, 30000));
    };
    OvGroupRecord friends;
    friends.setGroupName(QStringLiteral("Friends"));
    bounded("group_add", ovtest::LongestStallOf([&] { changes([&] { book()->addNewGroup(friends); }); }));
    const int added = pbBean()->m_AddedGroup.getID();
    ASSERT_GT(added, 0);
    OvGroupRecord everyone;
    everyone.setGroupName(QStringLiteral("Everyone"));
    bounded("group_rename_all", ovtest::LongestStallOf([&] {
                changes([&] { book()->updateGroup(1, everyone); });
                EXPECT_TRUE(WaitUntil([&] { return table.rowCount() == kContacts; }, 30000));
            }));
    EXPECT_EQ(pbBean()->m_GroupContactsCount, kContacts);
    bounded("group_delete", ovtest::LongestStallOf([&] { changes([&] { book()->deleteGroup(added); }); }));
    QStringList groups;
    for (const OvGroupRecord &group : OvGroupDbAccessor(OvGlobalEnv::DefaultDBPath).LoadAllGroupItem())
        groups << group.getGroupName();
    EXPECT_TRUE(groups.contains(QStringLiteral("Everyone"))) << groups.join(", ").toStdString();
    EXPECT_FALSE(groups.contains(QStringLiteral("Friends"))) << groups.join(", ").toStdString();
}

// The names a contacts table shows, in its order; none while it shows more than a
// search finds (listing 100,000 names at each look would hold the window itself).
QString namesShown(const OvContactsModel &table)
{
    if (table.rowCount() > 100)
        return QString();
    QStringList shown;
    for (const OvContactRecord &row : table.getContactRecordData())
        shown << row.getContactName();
    return shown.join(QLatin1String(", "));
}

// Regression: each keystroke in the contact picker's search read the matches of both
// stores on the GUI thread (48-73 ms with 100,000 contacts). A large book's search is
// read aside; the last keystroke's rows show, in name order, and a search that finds
// nothing empties the list.
TEST_F(BigStoreTest, ThePickersSearchOfAHundredThousandContactsLeavesTheWindowAnswering)
{
    fillBook();
    startAll();
    ASSERT_TRUE(WaitUntil([] { return pbBean()->m_ContactsModel.rowCount() == kContacts; }, 30000));
    ASSERT_TRUE(book()->loadSelectContactsModel(LOCATION_PC, true));
    const OvContactsModel &picker = pbBean()->m_ChoseContactsModel;
    ASSERT_EQ(picker.rowCount(), kContacts);
    QTest::qWait(100);
    const QString matches = QStringLiteral("Contact 4242, Contact 42420, Contact 42421, Contact 42422, Contact 42423, "
                                           "Contact 42424, Contact 42425, Contact 42426, Contact 42427, Contact 42428, "
                                           "Contact 42429");
    qint64 longest = ovtest::LongestStallOf([&] {
        // Typed one key after another: only the last text's rows show.
        for (const QString &typed : {QStringLiteral("Contact 4"), QStringLiteral("Contact 42"),
                                     QStringLiteral("Contact 424"), QStringLiteral("Contact 4242")})
            ASSERT_TRUE(book()->searchSelectContacts(typed));
        EXPECT_TRUE(WaitUntil([&] { return namesShown(picker) == matches; }, 30000));
        QTest::qWait(300);
        EXPECT_EQ(namesShown(picker), matches) << "an earlier keystroke's rows are not shown over the last";
    });
    longest = std::max(longest, ovtest::LongestStallOf([&] {
        ASSERT_TRUE(book()->searchSelectContacts(QStringLiteral("nobody")));
        EXPECT_TRUE(WaitUntil([&] { return picker.rowCount() == 0; }, 30000));
    }));
    RecordProperty("longest_gui_block_ms", int(longest));
    EXPECT_LE(longest, ovtest::StallBoundMs(50));
}

// Regression: a search in the 100,000 rows the contacts page held was matched and put
// in order on the GUI thread (about 80 ms). They are filtered aside; the last text's
// rows show, in name order.
TEST_F(BigStoreTest, FilteringAHundredThousandRowsHeldLeavesTheWindowAnswering)
{
    fillBook();
    startAll();
    ASSERT_TRUE(WaitUntil([] { return pbBean()->m_ContactsModel.rowCount() == kContacts; }, 30000));
    QTest::qWait(100);
    const OvContactsModel &table = pbBean()->m_ContactsModel;
    struct Case {
        QStringList typed; // one search after another; the last one's rows show
        QString shown;
        int rows;
    };
    const Case cases[] = {
        {{QStringLiteral("Contact 424"), QStringLiteral("Contact 4242")},
         QStringLiteral("Contact 4242, Contact 42420, Contact 42421, Contact 42422, Contact 42423, Contact 42424, "
                        "Contact 42425, Contact 42426, Contact 42427, Contact 42428, Contact 42429"),
         11},
        {{QStringLiteral("Contact 4242"), QStringLiteral("+491761099999")}, QStringLiteral("Contact 99999"), 1},
        {{QStringLiteral("Contact 99999"), QStringLiteral("contact")}, QString(), kContacts},
    };
    for (const Case &c : cases) {
        const qint64 longest = ovtest::LongestStallOf([&] {
            for (const QString &text : c.typed)
                ASSERT_TRUE(book()->searchPbContacts(LOCATION_PC, -1, text));
            EXPECT_TRUE(WaitUntil([&] { return table.rowCount() == c.rows && namesShown(table) == c.shown; }, 30000));
            QTest::qWait(300);
            EXPECT_EQ(namesShown(table), c.shown) << "an earlier search is not shown over the last";
        });
        RecordProperty(("longest_gui_block_ms_" + c.typed.last()).toStdString(), int(longest));
        EXPECT_LE(longest, ovtest::StallBoundMs(50)) << c.typed.last().toStdString();
    }
    EXPECT_EQ(table.getContactRecordData().first().getContactName(), QStringLiteral("Contact 1"));
    EXPECT_EQ(table.getContactRecordData().last().getContactName(), QStringLiteral("Contact 99999"));
}

// Regression: a box of messages from many numbers was named by reading every contact on
// the GUI thread once its rows were read. The box is read and named aside, then shown
// with its contacts' names.
TEST_F(BigStoreTest, AMessageBoxOfManyNumbersIsNamedAside)
{
    fillBook();
    // 2,001 messages from contacts (copy i from contact 1 + 37 i) and one from no
    // contact.
    fillMessages(2000, QStringLiteral("'+49176' || (1000001 + i * 37)"));
    addMessage(QStringLiteral("+4930999999"));
    startAll();
    ASSERT_TRUE(WaitUntil([] { return pbBean()->m_PcContactsCount == kContacts; }, 30000));
    const OvSmsRecordModel &page = smsBean()->m_RecordModel;
    QObject::connect(smsBean(), &OvServiceSmsBeanForUiRead::signalSmsRefreshCurrentBox, smsBean(),
                     [] { sms()->loadSmsForOneBox(SMS_BOX_PC_INBOX); });
    const qint64 longest = ovtest::LongestStallOf([&] {
        ASSERT_TRUE(sms()->loadSmsForOneBox(SMS_BOX_PC_INBOX));
        EXPECT_TRUE(WaitUntil([&] { return page.rowCount() == 2002; }, 30000));
    });
    RecordProperty("longest_gui_block_ms", int(longest));
    EXPECT_LE(longest, ovtest::StallBoundMs(200));
    QHash<QString, QString> named; // number -> name shown
    for (const OvSmsEntity &entity : page.entities())
        named.insert(entity.getSmsNumber(), entity.getName());
    for (int copy : {1, 1000, 2000}) // copy i is from contact 1 + 37 i
        EXPECT_EQ(named.value(numberOf(1 + 37 * copy)), QStringLiteral("Contact %1").arg(1 + 37 * copy)) << copy;
    EXPECT_EQ(named.value(QStringLiteral("+4930999999")), QStringLiteral("+4930999999")) << "no contact: the number";
}

// Regression: the conversation list read every message on the GUI thread (0.7 s for
// 100,000). A large store's conversations are read and named aside, then shown.
TEST_F(BigStoreTest, TheConversationsOfAHundredThousandMessagesAreReadAside)
{
    fillBook();
    // From 500 contacts, contact 1 + i % 500 for copy i.
    fillMessages(100000, QStringLiteral("'+49176' || (1000001 + i % 500)"));
    startAll();
    ASSERT_TRUE(WaitUntil([] { return pbBean()->m_PcContactsCount == kContacts; }, 30000));
    const OvSmsChatModel &list = smsBean()->m_ChatModel;
    const qint64 longest = ovtest::LongestStallOf([&] {
        ASSERT_TRUE(sms()->loadAllChatSms(SmsInfo_Time, true));
        EXPECT_TRUE(WaitUntil([&] { return list.rowCount() == 500; }, 30000));
    });
    RecordProperty("longest_gui_block_ms", int(longest));
    EXPECT_LE(longest, ovtest::StallBoundMs(200));
    QSet<QString> names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.insert(list.data(list.index(row, 0)).toMap().value(QString::number(SmsInfo_Name)).toString());
    EXPECT_EQ(names.size(), 500);
    EXPECT_TRUE(names.contains(QStringLiteral("Contact 1")) && names.contains(QStringLiteral("Contact 500")));
}

} // namespace
