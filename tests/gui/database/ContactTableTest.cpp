// Contacts, groups and stock portraits: columns and user-data names, the store
// and group operations, the text searches and number look-ups, ID ranges.
#include "DbFixture.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvDefaultHeadPortrait.h"
#include "OvDefaultHeadPortraitAccessor.h"
#include "OvGlobalEnv.h"
#include "OvGroupDbAccessor.h"
#include "OvPhoneNumberMatch.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

using ovtest::DbTest;

// The tests work through `book`, while raw() reads the same database over a side connection. What
// the accessor reports and what the table really holds can thus be checked apart.
class ContactTest : public DbTest {
protected:
    // The base set-up comes first and the accessor is built on the name that dbName() then gives.
    // A fatal failure in SetUp() makes the framework skip the test body, so no test runs on a
    // table that could not be made.
    void SetUp() override
    {
        DbTest::SetUp();
        book = std::make_unique<OvContactsDbAccessor>(dbName());
        // Its first use makes the table and its indexes, which the tests read beside it.
        ASSERT_TRUE(book->CheckTableExist());
    }
    // Returns the ID that InsertItem() wrote back into the record. In a new table the IDs count up
    // from 1, so the tests below name rows by the order of their add() calls. The check is an
    // EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
    int add(const QString &name, const QString &mobile, int location = 1, int group = 2001,
            const QString &office = {}, const QString &home = {}, const QString &email = {},
            const QString &notes = {})
    {
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(mobile);
        c.setOfficeNumber(office);
        c.setHomeNumber(home);
        c.setEmail(email);
        c.setNotes(notes);
        c.setLocation(location);
        c.setGroupId(group);
        EXPECT_TRUE(book->InsertItem(c));
        return c.getID();
    }
    QString userData(const QString &name) const { return OvGlobalEnv::GetUserDataAbsolutePath() + "/" + name; }
    std::unique_ptr<OvContactsDbAccessor> book;
};

TEST_F(ContactTest, RowRoundTripsAllColumnsAndNamesItsFiles)
{
    // The 22 arguments follow the column order: the group is at index 2, the portrait path at 19,
    // the location at 21. The ID 77 is not kept, since the insert gives the row the next free ID,
    // here 1. The quote and the "; --" must come back as plain text.
    OvContactRecord c(77, 12, -1, "N'ame", "Second", "Co", "Duty", "a@b", "c@d", "qq", "msn", "notes; --", "url",
                      "+8613912345678", "home", "office", "haddr", "waddr", 5, "/tmp/face.png", "/tmp/ring", 0);
    ASSERT_TRUE(book->InsertItem(c));
    EXPECT_EQ(c.getID(), 1);
    // The insert rewrites both paths in the caller's own record. "/tmp/face.png" becomes the row's
    // ID plus the old suffix, "1.png", and the sound gets "-ring" after the ID to stay apart from
    // it.
    EXPECT_EQ(c.getHeadPortraitPath(), userData("1.png"));
    EXPECT_EQ(c.getSoundFilePath(), userData("1-ring")) << "a file without suffix keeps the ID as its name";

    auto back = own<OvContactRecord>(book->GetItem(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPhysicalIndex(), 12u);
    EXPECT_EQ(back->getGroupId(), -1);
    EXPECT_EQ(back->getContactName(), "N'ame");
    EXPECT_EQ(back->getNotes(), "notes; --");
    EXPECT_EQ(back->getPhoneNumber(), "+8613912345678");
    EXPECT_EQ(back->getWorkAddress(), "waddr");
    EXPECT_EQ(back->getPictureID(), 5);
    EXPECT_EQ(back->getHeadPortraitPath(), userData("1.png"));
    EXPECT_EQ(back->getLocation(), 0);
    // Read past the accessor to see the stored row itself: 25 columns, of which the record fills
    // the first 22. The last three must hold empty text.
    const QStringList stored = raw("select * from PhoneBook").value(0);
    ASSERT_EQ(stored.size(), 25);
    EXPECT_EQ(stored.mid(22), QStringList({"", "", ""}));
    EXPECT_EQ(stored.at(2), "-1");

    // An update names the files after the row it rewrites, not the record's ID.
    c.setID(9);
    c.setSoundFilePath("/x/y/tone.wav");
    c.setContactName("Renamed");
    // This makes row 2, the target of the update below. The record itself says ID 9 and still
    // carries the portrait path "1.png" from its own insert, so "2.png" can come only from the row
    // number passed in.
    add("Other", "1");
    ASSERT_TRUE(book->UpdateItem(2, c));
    EXPECT_EQ(c.getSoundFilePath(), userData("2-ring.wav"));
    EXPECT_EQ(c.getHeadPortraitPath(), userData("2.png"));

    // Regression: a portrait and a sound without suffix were named alike, one file for both.
    c.setHeadPortraitPath("/tmp/face");
    c.setSoundFilePath("/tmp/ring");
    ASSERT_TRUE(book->UpdateItem(2, c));
    EXPECT_NE(c.getHeadPortraitPath(), c.getSoundFilePath());
    auto second = own<OvContactRecord>(book->GetItem(2));
    EXPECT_EQ(second->getContactName(), "Renamed");
    // Valid indexes run from 0 to 24 for the 25 columns, and an index on either side gives an
    // empty name. The spelling of the column name is part of what is checked, so it must change
    // here and in the accessor together.
    EXPECT_EQ(OvContactsDbAccessor::GetFieldName(19), "HeadProtraitPath");
    EXPECT_EQ(OvContactsDbAccessor::GetFieldName(25), "");
    EXPECT_EQ(OvContactsDbAccessor::GetFieldName(-1), "");
}

// A new copy for a row whose present copy stays until the change is stored never takes
// that copy's name nor any file's in the folder; otherwise it takes the usual name.
TEST_F(ContactTest, ANewCopyIsNamedApartFromTheCopyItReplaces)
{
    // Opening a QFile for writing does not make missing folders, so the folder has to exist before
    // the files that occupy the names are created.
    QDir().mkpath(OvGlobalEnv::GetUserDataAbsolutePath());
    for (const char *taken : {"4.png", "4-1.png", "4-ring.wav"}) {
        QFile file(userData(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // `path` is the picked file, which gives only its suffix; `tag` goes between the ID and the
    // suffix; `current` is the copy in use. For ID 4, "face.png" would be "4.png", but that is in
    // use and "4-1.png" is on disk, so the counter goes on to "4-2.png". In the case without
    // suffix no file "4" exists: that name is refused only because it is the current one.
    const struct {
        const char *path, *tag, *current, *expected;
    } cases[] = {
        {"/pics/face.jpg", "", "4.png", "4.jpg"},
        {"/pics/face.png", "", "4.png", "4-2.png"},     // 4-1.png is a file
        {"/pics/face.png", "", "", "4-2.png"},          // the usual name taken by a stray file
        {"/pics/face", "", "4", "4-1"},                 // without suffix
        {"/sounds/tone.wav", "-ring", "4-ring.wav", "4-ring-1.wav"},
        {"/sounds/tone.mp3", "-ring", "4-ring.wav", "4-ring.mp3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " replacing " + c.current);
        // An empty entry in the table becomes a null QString, not the bare folder path that
        // userData("") would give, so the case really means that there is no present copy.
        const QString current = *c.current ? userData(c.current) : QString();
        EXPECT_EQ(OvContactsDbAccessor::freshUserDataFilePath(c.path, 4, c.tag, current), userData(c.expected));
    }
    // Without a picked file there is nothing to copy, so no name is made up, even though the row
    // has a present copy.
    EXPECT_EQ(OvContactsDbAccessor::freshUserDataFilePath(QString(), 4, QString(), userData("4.png")), QString());
}

TEST_F(ContactTest, RecordDefaultsClearAndExchangeRecord)
{
    // A new record has -1 as ID, group and location. The value 0 could not mean "unset" for the
    // location, because it is a real store, the SIM.
    OvContactRecord c;
    EXPECT_EQ(c.getID(), -1);
    EXPECT_EQ(c.getGroupId(), -1);
    EXPECT_EQ(c.getLocation(), -1);
    c.setID(4);
    c.setContactName("x");
    // The two resets do opposite things. Clear() puts the ID back to -1 and leaves the name, while
    // ClearStatus() keeps the ID and empties the name. Swapping them would leave old text in a
    // reused record or cut it off from its row.
    c.Clear();
    EXPECT_EQ(c.getID(), -1);
    EXPECT_EQ(c.getContactName(), "x");
    c.setID(4);
    c.ClearStatus();
    EXPECT_EQ(c.getID(), 4);
    EXPECT_EQ(c.getContactName(), "");

    // The braces zero the whole structure, so the fields not filled below read as empty text and
    // each copied string is followed by zeros.
    _OUTLOOK_RECORD exchanged{};
    std::wcscpy(exchanged.name, L"Zoë");
    std::strcpy(exchanged.mobileNumber, "139");
    std::strcpy(exchanged.homeNumber, "010");
    std::strcpy(exchanged.officeNumber, "020");
    std::memset(exchanged.email, 'e', sizeof exchanged.email); // no terminator: read to the field's end
    const OvContactRecord fromExchange(exchanged);
    EXPECT_EQ(fromExchange.getContactName(), QString::fromWCharArray(L"Zoë"));
    EXPECT_EQ(fromExchange.getPhoneNumber(), "139");
    EXPECT_EQ(fromExchange.getOfficeNumber(), "020");
    // The e-mail field has no terminating zero, so its 256 characters are the whole array. A
    // reader that looked for the terminator alone would run on past the field's end.
    EXPECT_EQ(fromExchange.getEmail().size(), 256);
    EXPECT_EQ(fromExchange.getID(), -1);
    EXPECT_EQ(fromExchange.getLocation(), -1);
}

TEST_F(ContactTest, StoreAndGroupOperations)
{
    // Rows 1 and 2 are in group 5 and row 4 in group 7, with location 1; row 3 has location 0 and
    // no group. The expected ID lists below rest on this order.
    add("a", "1", 1, 5);
    add("b", "2", 1, 5);
    add("c", "3", 0, -1);
    add("d", "4", 1, 7);
    EXPECT_EQ(book->GetRecordCountByColumn(1), 3);
    EXPECT_EQ(book->GetRecordCountByColumn(0), 1);
    EXPECT_EQ(book->GetRecordCountByColumn(2), 0);
    EXPECT_EQ(idsOf(book->LoadPCOrSIMItem(1)), QList<int>({1, 2, 4}));
    EXPECT_EQ(idsOf(book->LoadGroupItem(5)), QList<int>({1, 2}));

    // The arguments are the old group, then the new one: each contact of group 5 moves to group 1.
    // modifyItemGroupById() below takes a contact's ID first instead, so its 4 is a row and not a
    // group.
    EXPECT_TRUE(book->updateGroupID(5, 1));
    EXPECT_EQ(idsOf(book->LoadGroupItem(1)), QList<int>({1, 2}));
    EXPECT_TRUE(book->modifyItemGroupById(4, 1));
    EXPECT_EQ(idsOf(book->LoadGroupItem(1)), QList<int>({1, 2, 4}));
    // This removes the contacts of the group, not just their membership: rows 1, 2 and 4 go, and
    // row 3, which has no group, stays.
    book->DeleteGroupItem(1);
    EXPECT_EQ(idsOf(book->LoadAllItem()), QList<int>({3}));
    // With row 3 the highest one left, the new contact gets ID 4, which a deleted contact had
    // before. An ID kept from before a deletion can therefore point to another person.
    add("e", "5", 1, 9);
    EXPECT_TRUE(book->DeleteAllItem(LOCATION_SIM));
    EXPECT_EQ(idsOf(book->LoadAllItem()), QList<int>({4}));
}

TEST_F(ContactTest, ReplaceStoresTheNewRowBeforeRemovingTheOld)
{
    const int old = add("Ann", "111", 1, 2001);
    OvContactRecord moved;
    moved.setContactName("Ann");
    moved.setGroupId(2002);
    moved.setLocation(1);
    // The surviving ID proves the order of the steps. Row 1 still stood when the new row was
    // stored, so the new one became 2; had the old row been removed first, the new one would have
    // become 1.
    ASSERT_TRUE(book->ReplaceItem(old, moved));
    EXPECT_EQ(idsOf(book->LoadAllItem()), QList<int>({2}));

    // A replacement that cannot be stored leaves the contact where it was.
    ASSERT_TRUE(book->ExecuteDML("create trigger refuse before insert on PhoneBook begin select raise(abort, 'no'); end"));
    OvContactRecord failing = moved;
    EXPECT_FALSE(book->ReplaceItem(2, failing));
    EXPECT_EQ(idsOf(book->LoadAllItem()), QList<int>({2}));
}

TEST_F(ContactTest, TextSearches)
{
    // The names are chosen to overlap: "ann" is inside Anna, Joanne and ANN, but is the whole of
    // ANN alone. The two Bobs differ in case and group, and the last row's notes look like SQL.
    add("Anna", "13900001111");                                    // 1
    add("Joanne", "555", 1, 2002);                                 // 2
    add("ANN", "777", 0, -1);                                      // 3
    add("Bob", "13912", 1, 2001, {}, {}, "bob@x.org", "met in 139"); // 4
    add("bob", "0", 1, 2002);                                      // 5
    add("O'Neil", "9", 1, 2001, {}, {}, {}, "x' or '1'='1");       // 6
    // Each search is kept as a function and runs in the loop below, so a failure is reported under
    // its case name. Both kinds of search ignore case. "Whole" adds no wildcards but honours those
    // in the text: "a%" finds Anna and ANN, yet not Joanne, which only contains the letter. Empty
    // text finds nothing, where a plain pattern of wildcards would match each row.
    const struct {
        const char *name;
        std::function<QMap<int, OvDbItemBase *>()> run;
        QList<int> ids;
    } cases[] = {
        {"fuzzy ann everywhere", [&] { return book->SearchAllItem("ann", true); }, {1, 2, 3}},
        {"whole ann", [&] { return book->SearchAllItem("ann", false); }, {3}},
        {"whole a% keeps the wildcard", [&] { return book->SearchAllItem("a%", false); }, {1, 3}},
        {"fuzzy ann in the PC store", [&] { return book->SearchPCOrSIMItem("ann", 1, true); }, {1, 2}},
        {"fuzzy 139 also in e-mail and notes", [&] { return book->SearchAllItem("139", true); }, {1, 4}},
        {"group search ignores notes", [&] { return book->SearchGroupItem("met", 2001, true); }, {}},
        {"whole bob in group 2001", [&] { return book->SearchGroupItem("Bob", 2001, false); }, {4}},
        {"whole bob in group 2002", [&] { return book->SearchGroupItem("BOB", 2002, false); }, {5}},
        {"quote is text", [&] { return book->SearchAllItem("O'Neil", false); }, {6}},
        {"SQL text is text", [&] { return book->SearchAllItem("x' or '1'='1", true); }, {6}},
        {"empty text", [&] { return book->SearchAllItem("", true); }, {}},
        {"empty store text", [&] { return book->SearchPCOrSIMItem("", 1, false); }, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(c.run()), c.ids) << c.name;
    // A quote that broke out of its text would show up as a failed statement in the log, even in a
    // case where the expected result is empty.
    EXPECT_TRUE(dbLog().isEmpty());
}

TEST_F(ContactTest, NumberLookUps)
{
    // Rows 1 to 5 write one subscriber's number in different ways and columns. Row 4 has it as
    // both mobile and home number and must still be listed once. Row 5 differs only in its store,
    // and rows 6 and 7 share no more than the ending.
    add("Whole", "13912345678");                                // 1
    add("Office", "", 1, 2001, "+8613912345678");               // 2
    add("Leading zero", "013912345678");                        // 3
    add("Both", "13912345678", 1, 2001, {}, "13912345678");     // 4
    add("Sim", "13912345678", 0, -1);                           // 5
    add("Other", "23812345678");                                // 6
    add("Short", "5678");                                       // 7
    // A whole match compares the text as written, so the plain number finds rows 1 and 4 but not
    // the forms in rows 2 and 3. A tail match finds all four, but it asks for the same subscriber
    // and not merely the same ending: "12345678" ends five of the stored numbers with that digit
    // run and still finds none.
    const struct {
        const char *number;
        NumberMatchType type;
        int location;
        QList<int> ids;
    } cases[] = {
        {"13912345678", NUMBER_MATCH_WHOLE, 1, {1, 4}},
        {"12345678", NUMBER_MATCH_WHOLE, 1, {}},
        {"5678", NUMBER_MATCH_WHOLE, 1, {7}},
        // The same subscriber on a Chinese SIM: national, with the country code, and
        // with the trunk zero; "23812345678" only shares the last digits.
        {"13912345678", NUMBER_MATCH_TAIL, 1, {1, 2, 3, 4}},
        {"+8613912345678", NUMBER_MATCH_TAIL, 1, {1, 2, 3, 4}},
        {"23812345678", NUMBER_MATCH_TAIL, 1, {6}},
        {"12345678", NUMBER_MATCH_TAIL, 1, {}},
        {"13912345678", NUMBER_MATCH_TAIL, 0, {5}},
        {"", NUMBER_MATCH_TAIL, 1, {}},
        {"1' or '1'='1", NUMBER_MATCH_WHOLE, 1, {}},
        {"%", NUMBER_MATCH_TAIL, 1, {}},
    };
    // The IMSI tells the matcher the home country, without which "+86" and the leading zero could
    // not be related to the national form. The setting is static and outlives the test, so it is
    // reset after the loop; the loop uses EXPECT, so a failing case does not skip the reset.
    OvPhoneNumberMatch::setHomeFromImsi("460001234567890");
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(book->searchNumberMatchItem(c.number, c.location, c.type)), c.ids)
            << c.number << " type " << c.type;
    OvPhoneNumberMatch::setHomeFromImsi({});

    // Unlike the text search, this look-up minds the case of the name. It gives one entry for each
    // contact, so the second "Both", which has no mobile number, adds an empty string that a
    // caller must expect.
    EXPECT_EQ(book->findNumbersByName("Both"), QStringList({"13912345678"}));
    add("Both", "");
    EXPECT_EQ(book->findNumbersByName("Both"), QStringList({"13912345678", ""}));
    EXPECT_TRUE(book->findNumbersByName("both").isEmpty());
    // Rows 1, 4 and 5 share this mobile number and the first of them gives the name. Without a
    // contact the number itself comes back, so the caller has text either way; the result alone
    // does not tell whether a contact was found.
    EXPECT_EQ(book->FindContactByNumber("13912345678"), "Whole");
    EXPECT_EQ(book->FindContactByNumber("+8613912345678"), "+8613912345678"); // office number only
    EXPECT_EQ(book->FindContactByNumber("013912345678"), "Leading zero");
    EXPECT_EQ(book->FindContactByNumber("*100#"), "*100#");
    EXPECT_TRUE(dbLog().isEmpty());
}

TEST_F(ContactTest, NumberLookUpSearchesAnIndex)
{
    const OvDbCondition tail = OvContactsDbAccessor::makeNumberFilterCondition("13912345678", NUMBER_MATCH_TAIL);
    // SQLite describes here how it would run the query instead of running it. The side connection
    // gets plain text without bound values, so each "?" is replaced by a literal first.
    const QList<QStringList> plan =
        raw("explain query plan select * from PhoneBook where Location='1' and " +
            // This side connection does not know the program's function; a plain one
            // of the same shape stands in for it.
            QString(tail.sql).replace("?", "'x'").replace("pem_same_number(", "coalesce("));
    QString text;
    for (const QStringList &row : plan)
        text += row.join(' ') + '\n';
    // Both indexes must appear. The condition accepts either number column, and SQLite can avoid
    // reading the whole table for such an "or" only if each side has an index of its own.
    EXPECT_TRUE(text.contains("IndexPhoneBookPhoneNumberTail")) << text.toStdString();
    EXPECT_TRUE(text.contains("IndexPhoneBookHomeNumberTail")) << text.toStdString();
    EXPECT_FALSE(text.contains("SCAN PhoneBook")) << text.toStdString();
}

TEST_F(DbTest, GroupIDRanges)
{
    OvGroupDbAccessor groups(dbName());
    // Family and Friends get the low IDs 1 and 2, the other groups count up from 2001. Work has
    // the same memo "1" as the first two and still gets 2002, so the memo alone does not choose
    // the range.
    const struct {
        const char *name, *memo;
        int id;
    } inserts[] = {{"Family", "1", 1}, {"Friends", "1", 2}, {"Mine", "", 2001}, {"Work", "1", 2002},
                   {"It's ours", "x", 2003}};
    for (const auto &c : inserts) {
        OvGroupRecord group(-1, c.name, c.memo);
        ASSERT_TRUE(groups.InsertItem(group)) << c.name;
        EXPECT_EQ(group.getID(), c.id) << c.name;
    }
    EXPECT_EQ(groups.GetUniqueID(), 2004);

    const QVector<OvGroupRecord> all = groups.LoadAllGroupItem();
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.first().getGroupName(), "Family");
    // Family went in with the memo "1" but is read back with an empty one, so code after the load
    // cannot use the memo to recognise such a group.
    EXPECT_EQ(all.first().getGroupMemo(), "");
    // The caller owns the record returned, hence the unique_ptr. A name that is not found gives
    // null, and the look-up minds case: "family" does not find "Family".
    auto found = std::unique_ptr<OvGroupRecord>(groups.getGroupRecordByName("It's ours"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getID(), 2003);
    EXPECT_FALSE(groups.getGroupRecordByName("family"));

    OvGroupRecord renamed(-1, "Kin", "");
    EXPECT_TRUE(groups.UpdateItem(1, renamed));
    // There is no row 999. The result says that the statement ran, not that a row was changed.
    EXPECT_TRUE(groups.UpdateItem(999, renamed));
    EXPECT_EQ(groups.LoadAllGroupItem().first().getGroupName(), "Kin");
    EXPECT_EQ(OvGroupDbAccessor::GetFieldName(3), "");
    EXPECT_EQ(OvGroupDbAccessor::GetFieldName(1), "GroupName");

    OvGroupDbAccessor empty(path("Other.db"));
    // The next ID in a database without groups is the start of the upper range, not 1 as for other
    // tables.
    EXPECT_EQ(empty.GetUniqueID(), 2001);
}

TEST_F(DbTest, StockPortraitsAreSeededOnceBySet)
{
    const QString prefix = OvGlobalEnv::GetImageAbsolutePath() + "/";
    {
        OvDefaultHeadPortraitAccessor portraits(dbName());
        // The first use fills the table. The boys' set takes IDs 1 to 11 and the girls' set
        // follows from 12, 22 rows in all. The map is ordered by ID, so the file list below also
        // checks the order in which the pictures are offered.
        const auto boys = portraits.LoadDefaultHeadProtraitItem("boy");
        QStringList files;
        for (OvDbItemBase *item : boys)
            files << static_cast<OvDefaultHeadPortrait *>(item)->getHeadPortraitURL().mid(prefix.size());
        EXPECT_EQ(boys.keys(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_EQ(files, QStringList({"photo_0.png", "photo_11.png", "photo_12.png", "photo_13.png", "photo_14.png",
                                      "photo_15.png", "photo_16.png", "photo_17.png", "photo_18.png",
                                      "photo_19.png", "photo_20.png"}));
        // The map holds plain pointers that belong to the caller, so they are freed here once the
        // names have been copied out.
        qDeleteAll(boys);
        const auto girls = portraits.LoadDefaultHeadProtraitItem("girl");
        EXPECT_EQ(girls.keys().first(), 12);
        EXPECT_EQ(static_cast<OvDefaultHeadPortrait *>(girls.value(13))->getHeadPortraitURL(), prefix + "photo_1.png");
        EXPECT_EQ(girls.size(), 11);
        qDeleteAll(girls);
        // The name of a set is compared with its case, and an empty name means no set rather than
        // every set.
        EXPECT_TRUE(portraits.LoadDefaultHeadProtraitItem("Boy").isEmpty());
        EXPECT_TRUE(portraits.LoadDefaultHeadProtraitItem("").isEmpty());
        OvDefaultHeadPortrait any(1, "x", "boy");
        EXPECT_FALSE(portraits.UpdateItem(1, any));
        EXPECT_EQ(OvDefaultHeadPortraitAccessor::GetFieldName(3), "");
    }
    // The first accessor is gone with its block, so this one has to recognise the rows from the
    // database itself. Seeding again would make the count 44 instead of 22.
    OvDefaultHeadPortraitAccessor again(dbName());
    EXPECT_TRUE(again.CheckTableExist()); // its first use finds the rows and adds none
    EXPECT_EQ(raw("select count(*) from PhoneBook_DefaultHeadPortrait").value(0).value(0), "22");
    EXPECT_EQ(raw("select HeadPortraitURL from PhoneBook_DefaultHeadPortrait where ID=1").value(0).value(0),
              prefix + "photo_0.png");
}

TEST(StockPortraitFiles, EveryListedPictureShipsAndLoads)
{
    for (int n = 0; n <= 20; ++n) {
        const QString file = QString(PEM_SOURCE_DIR "/Develop/Resources/Image/photo_%1.png").arg(n);
        QFile picture(file);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << file.toStdString();
        // These are the eight bytes that open every PNG file. They include a carriage return and
        // line feeds, so a picture damaged by line-ending conversion fails here too. The length is
        // given so that exactly eight bytes are compared.
        EXPECT_TRUE(picture.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << file.toStdString();
    }
}


// Regression: the SQL driver kept the first and the last row's values until the
// statement ran again, shared with the rows handed on; rows let go of on another thread
// then left the driver to free those values on this one, with no order the thread
// sanitizer could see (it reported a race). The rows handed on share nothing with it:
// the same read, run again after another thread let go of the first read's rows, frees
// only values this thread alone held.
TEST_F(ContactTest, RowsLetGoOfOnAnotherThreadShareNothingTheDriverKeeps)
{
    for (const char *name : {"Ann", "Bob", "Cy"})
        add(QString::fromLatin1(name), QStringLiteral("139") + QString::fromLatin1(name));
    // The first and the last row are the ones that matter here, so both are read below before the
    // other thread frees them.
    QMap<int, OvDbItemBase *> first = book->LoadPCOrSIMItem(1);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(static_cast<OvContactRecord *>(first.first())->getContactName(), "Ann");
    EXPECT_EQ(static_cast<OvContactRecord *>(first.last())->getPhoneNumber(), "139Cy");
    // Told done without an order between the threads, as a queue the sanitizer cannot
    // see would (the rows' own reference counts are all that orders them).
    std::atomic<bool> done{false};
    std::thread letGo([&first, &done] {
        qDeleteAll(first);
        done.store(true, std::memory_order_relaxed);
    });
    // A relaxed flag tells this thread that the rows are gone without ordering the two threads'
    // memory accesses. Release and acquire would create that order and hide the very race this
    // test is there to show.
    while (!done.load(std::memory_order_relaxed))
        std::this_thread::yield();
    // This read has to come before join(), because joining would order the threads as well.
    // `first` still holds the freed pointers and must not be followed any more.
    QMap<int, OvDbItemBase *> again = book->LoadPCOrSIMItem(1);
    letGo.join();
    QStringList names;
    for (OvDbItemBase *row : std::as_const(again))
        names << static_cast<OvContactRecord *>(row)->getContactName();
    qDeleteAll(again);
    EXPECT_EQ(names, QStringList({"Ann", "Bob", "Cy"}));
}

} // namespace
