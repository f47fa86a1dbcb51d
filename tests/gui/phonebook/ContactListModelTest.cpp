// The contact list: info maps with the newest message of each mobile number, the
// pinyin sort, the first-letter index with its "#" group, selection marks and the
// selected numbers. The SMS table is a real database file in the test's folder.
#include "OvContactRecordListModel.h"
#include "FormPhoneBook/OvPhoneBookListModeDelegate.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"
#include "PhoneBookFixture.h"

#include <QSignalSpy>

using namespace ovtest;

namespace {

// Fixture for the contact list: it gives each test a model that reads its messages from a database
// file, with addSms writing to that same file. A test writes its messages first and then fills the
// model, because the newest message becomes part of a contact's info map during the fill. Rows are
// then compared as short texts through rows() and rowsOf(), so one list of strings checks order,
// headers and running numbers together. The model is made after the base fixture is set up and
// dropped before the base is torn down.
class ContactListTest : public PhoneBookModelTest {
protected:
    void SetUp() override
    {
        // The base comes first, so its set-up is done before the model gets the database path.
        PhoneBookModelTest::SetUp();
        model = std::make_unique<OvContactRecordListModel>(nullptr, db());
        watch(*model);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown before it destroys the fixture's members, so without this
        // reset the model would outlive the base's clean-up.
        model.reset();
        PhoneBookModelTest::TearDown();
    }
    // The model and addSms must name the same file, or the messages written would never reach the
    // info maps.
    QString db() const { return path("OvDb"); }
    void addSms(const QString &number, const char *time, const QString &content)
    {
        // The time has to match the pattern below exactly; any other text gives an invalid
        // QDateTime and no usable order between messages.
        OvSmsRecord sms;
        sms.setSmsNumber(number);
        sms.setSmsTime(QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss"));
        sms.setContent(content);
        sms.setLocation(LOCATION_PC);
        OvSmsDbAccessor(db()).InsertItem(sms);
    }
    // Each row as its index text and name: "A", "1 Ann", ...
    QStringList rows() const { return rowsOf(*model); }
    // Static and given the model, so a test with two lists can read both in the same form.
    static QStringList rowsOf(const OvContactRecordListModel &of)
    {
        // A header row is known by its empty info map and gives its index text untrimmed, which
        // keeps the header " " visible. A contact without a name still has a map, so it gives its
        // running number alone, such as "8". In a plain fill the index text is empty and trimming
        // leaves just the name.
        QStringList out;
        for (int r = 0; r < of.rowCount(); ++r) {
            const QModelIndex i = of.index(r, 0);
            const QString name = i.data().toMap().value("1").toString();
            const QString index = i.data(OvContactRecordListModel::IndexTextRole).toString();
            out << (name.isEmpty() && i.data().toMap().isEmpty() ? index : (index + " " + name).trimmed());
        }
        return out;
    }
    std::unique_ptr<OvContactRecordListModel> model;
};

// The contacts differ in location and portrait, so that each source of the picture in key "2" is
// met once.
TEST_F(ContactListTest, InfoMapsWithTheNewestMessage)
{
    // Two messages for 111 show that the later one wins. The third is later still but belongs to
    // +49111, which must not be taken for 111 because of its ending.
    addSms("111", "2026-01-01 10:00:00", "old");
    addSms("111", "2026-01-02 10:00:00", "new");
    addSms("+49111", "2026-01-03 10:00:00", "other number");
    // The values are ID, name, group, location, mobile, home, office, e-mail and portrait path;
    // those left out keep their defaults.
    model->SetRecordListData(Contacts({{1, "Ann", -1, 1, "111", "222", "333", "a@b"},
                                       {2, "Bob", -1, 0, "444"},
                                       {3, "Cid", -1, 1, "", "", "", "", "/p/c.png"},
                                       {4, "Dee", -1, 5}}));
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->columnCount(), 1);
    // A list has no rows below a row, and a count other than 0 here would make views treat it as a
    // tree.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    const QVariantMap ann = model->index(0, 0).data().toMap();
    // The keys are strings and QMap sorts them as text, hence "10" between "1" and "2".
    EXPECT_EQ(ann.keys(), QStringList({"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(ann.value("0"), 1);
    // Ann has no portrait of her own, so location 1 gives the general stock picture; Bob's
    // location 0 gives the SIM one below.
    EXPECT_EQ(ann.value("2").toString(), OvGlobalEnv::GetImageAbsolutePath() + "/photo_0.png");
    EXPECT_EQ(ann.value("4"), "222");
    EXPECT_EQ(ann.value("5"), "333");
    EXPECT_EQ(ann.value("6"), "a@b");
    EXPECT_EQ(ann.value("7"), "2026-01-02 10:00:00");
    EXPECT_EQ(ann.value("8"), "new");
    EXPECT_EQ(ann.value("9"), "");
    EXPECT_EQ(ann.value("10"), 1);
    const QVariantMap bob = model->index(1, 0).data().toMap();
    EXPECT_EQ(bob.value("2").toString(), OvGlobalEnv::GetSkinAbsolutePath() + "/photo_0_SIM.png");
    EXPECT_TRUE(QFile::exists(bob.value("2").toString())) << "the SIM picture ships with the skin";
    EXPECT_EQ(bob.value("7"), "");
    // A stored portrait path goes before the stock picture of the location and is handed on as it
    // is.
    EXPECT_EQ(model->index(2, 0).data().toMap().value("2"), "/p/c.png");
    EXPECT_EQ(model->index(3, 0).data().toMap().value("2"), "") << "neither store";
    EXPECT_EQ(model->index(1, 0).data(OvContactRecordListModel::RecordIdRole), 2);
    EXPECT_EQ(model->index(1, 0).data(OvContactRecordListModel::LocationRole), 0);
    // A plain fill has neither letter headers nor running numbers, so the index text is empty.
    EXPECT_EQ(model->index(1, 0).data(OvContactRecordListModel::IndexTextRole), "");
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());

    // An empty fill must clear the rows of the fill before it, and the indexed form must not leave
    // a header without contacts.
    model->SetRecordListData({});
    EXPECT_EQ(model->rowCount(), 0);
    model->SetRecordListDataWithFirstLetter({});
    EXPECT_EQ(model->rowCount(), 0);
}

// Checks grouping, order in a group and numbering at once. The running number goes on from group
// to group and skips the headers: amy is 2 under A and 李四 is 3 under L.
TEST_F(ContactListTest, FirstLetterIndex)
{
    // "Zhang San", "Li Si" in Chinese characters; codes 5337 4093 and 3278 2843.
    model->SetRecordListDataWithFirstLetter(Contacts({{1, "张三"},
                                                      {2, "zed"},
                                                      {3, "1abc"},
                                                      {4, "李四"},
                                                      {5, "Zoe"},
                                                      {6, "amy"},
                                                      {7, "\u00C9mile"},
                                                      {8, " Space"},
                                                      {9, "\u00FFa"},
                                                      {10, ""},
                                                      {11, "\u0101x"}}));
    // "\u00FFa" is indexable but has no GB 2312 code: "#"; "\u0101x" (a pinyin letter, a
    // symbol with no initial) is listed by its next letter.
    EXPECT_EQ(rows(), QStringList({" ", "1  Space", "A", "2 amy", "L", "3 李四", "X", "4 \u0101x", "Z", "5 zed",
                                   "6 Zoe", "7 张三", "#", "8", "9 1abc", "10 \u00FFa", "11 \u00C9mile"}));
    // Header rows carry nothing but their letter.
    EXPECT_FALSE(model->index(0, 0).data(OvContactRecordListModel::RecordIdRole).isValid());
    // The empty map is what tells a header from a contact, also for rowsOf() above.
    EXPECT_TRUE(model->index(0, 0).data().toMap().isEmpty());
    // An empty list, not an invalid value, so a caller can go through it without asking first
    // whether the row is a header.
    EXPECT_EQ(model->index(0, 0).data(OvContactRecordListModel::SelectedNumbersRole), QVariantList());

    // Neither name has a letter to be listed by, so "#" is the only header.
    model->SetRecordListDataWithFirstLetter(Contacts({{1, "9"}, {2, "\u00E9"}}));
    EXPECT_EQ(rows(), QStringList({"#", "1 \u00E9", "2 9"})) << "\u00E9 has a GB 2312 code without a letter";
}

// A search shows a subset of the filled rows: the order stays, the letter headers and
// running numbers are made again for the rows left, and no filter brings all back.
TEST_F(ContactListTest, FilledRowsShownBySearch)
{
    // The sets below hold contact IDs, not row numbers. IDs 1, 3 and 4 keep zed, 1abc and Zoe; the
    // header A goes with its last contact, and the numbers start again at 1.
    const auto contacts = Contacts({{1, "zed"}, {2, "amy"}, {3, "1abc"}, {4, "Zoe"}, {5, "Adam"}});
    model->SetRecordListDataWithFirstLetter(contacts);
    const QSet<int> some{1, 3, 4};
    model->ShowFilledRows(&some);
    EXPECT_EQ(rows(), QStringList({"Z", "1 zed", "2 Zoe", "#", "3 1abc"}));
    // An empty set is a search without hits and shows nothing, whereas the null pointer further
    // down means no search and shows everything.
    const QSet<int> none;
    model->ShowFilledRows(&none);
    EXPECT_EQ(model->rowCount(), 0);
    model->ShowFilledRows(nullptr);
    EXPECT_EQ(rows(), QStringList({"A", "1 Adam", "2 amy", "Z", "3 zed", "4 Zoe", "#", "5 1abc"}));

    // The same filter on a plain fill: IDs 2 and 5 are left, with neither headers nor numbers.
    model->SetRecordListData(contacts);
    const QSet<int> two{2, 5};
    model->ShowFilledRows(&two);
    EXPECT_EQ(rows(), QStringList({"Adam", "amy"}));
}

// The two pickers' lists: one takes the other's rows as they are filled and filtered,
// and each keeps its own marks.
TEST_F(ContactListTest, SharedRowsFollowTheOtherListAndKeepTheirOwnMarks)
{
    // The second list is a full model of its own, so marks set on one can be looked for on the
    // other.
    OvContactRecordListModel other(nullptr, db());
    watch(other);
    const auto contacts = Contacts({{1, "zed", -1, 1, "111"}, {2, "amy", -1, 1, "222"}, {3, "1abc", -1, 0, "333"}});
    const QSet<int> some{1, 3};
    // Both kinds of fill are tried, because the indexed one also has headers to share.
    for (bool firstLetter : {false, true}) {
        SCOPED_TRACE(firstLetter ? "first letters" : "plain");
        firstLetter ? model->SetRecordListDataWithFirstLetter(contacts) : model->SetRecordListData(contacts);
        // Kept before any filter, to compare with what the other list brings back later.
        const QStringList all = rows();
        other.ShareRowsOf(*model);
        EXPECT_EQ(rowsOf(other), all);
        EXPECT_EQ(other.index(0, 0).data(), model->index(0, 0).data());

        // The filter is set on the source, and the rows are then shared again so that the other
        // list shows the narrowed set.
        model->ShowFilledRows(&some);
        other.ShareRowsOf(*model);
        EXPECT_EQ(rowsOf(other), rows());
        // The other list took its rows while two of the three contacts were shown, yet dropping
        // the filter must bring back all three.
        other.ShowFilledRows(nullptr);
        EXPECT_EQ(rowsOf(other), all) << "the other list holds the whole fill";
        // Narrows the other list again, since the row number taken next is used on both models. In
        // the plain fill the whole list ends at row 2, while the source shows rows 0 and 1 only.
        other.ShareRowsOf(*model);

        // The last row is a contact in both modes, as a header always stands before its contacts.
        const int last = other.rowCount() - 1;
        other.setData(other.index(last, 0), true, OvContactRecordListModel::MobileSelectedRole);
        EXPECT_FALSE(model->index(last, 0).data(OvContactRecordListModel::MobileSelectedRole).toBool());
        model->setData(model->index(last, 0), true, OvContactRecordListModel::HomeSelectedRole);
        other.ShareRowsOf(*model);
        // The home mark set on the source must not travel with the rows.
        EXPECT_FALSE(other.index(last, 0).data(OvContactRecordListModel::HomeSelectedRole).toBool());
        // Taking rows again drops the mobile mark set earlier on this list, just as a fill drops
        // marks.
        EXPECT_FALSE(other.index(last, 0).data(OvContactRecordListModel::MobileSelectedRole).toBool());
        EXPECT_TRUE(model->index(last, 0).data(OvContactRecordListModel::HomeSelectedRole).toBool());
    }
}

// A save, add or delete merged into the last fill must show exactly what a new fill
// of the changed contacts shows, in both orders (equal keys by ID) and both modes.
TEST_F(ContactListTest, MergedRowsAreTheRowsOfANewFill)
{
    // Bob and bob are equal when case is ignored, so their IDs decide. IDs 5, 7 and 8 are free for
    // the adds.
    const auto start = Contacts({{1, "amy"}, {2, "Bob"}, {3, "bob"}, {4, "1abc"}, {6, "Dee"}, {9, "zed"}});
    // Each case is a description, the IDs dropped and the contacts written. A written contact with
    // a known ID replaces the old one, and a move to a new ID is a drop together with a write.
    const ContactChange cases[] = {
        {"a rename moves the row to the end", {}, Contacts({{1, "zz"}})},
        {"an add before every row", {}, Contacts({{5, "Aaron"}})},
        {"an add after every row", {}, Contacts({{10, "zzz"}})},
        {"adds among equal keys", {}, Contacts({{7, "BOB"}, {8, "bob"}})},
        {"the first, a middle and the last row deleted", {1, 3, 9}, {}},
        {"a row moved to a new ID", {6}, Contacts({{11, "Abe"}})},
        {"every row renamed", {}, Contacts({{1, "f"}, {2, "e"}, {3, "d"}, {4, "c"}, {6, "b"}, {9, "a"}})},
    };
    // One accessor and one set of stock pictures serve every plain fill, so fills cannot differ
    // through these.
    OvSmsDbAccessor sms(db());
    const auto stock = OvContactPortrait::StockPictures::current();
    for (bool firstLetter : {false, true}) {
        for (const ContactChange &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (firstLetter ? ", first letters" : ""));
            const QMap<int, OvContactRecord> changed = c.appliedTo(start);
            // Puts the model into the mode under test: the indexed form takes the contacts
            // directly, the plain form takes rows prepared by FilledOf.
            const auto fill = [&](const QMap<int, OvContactRecord> &contacts) {
                if (firstLetter)
                    model->SetRecordListDataWithFirstLetter(contacts);
                else
                    model->SetFilledRecordListData(OvContactRecordListModel::FilledOf(contacts, sms, stock));
            };
            // The expected rows are read from the same model first. It is then filled with the
            // start again, because a merge works on the last fill and would otherwise meet
            // contacts already changed.
            fill(changed);
            const QStringList expected = rows();
            fill(start);
            // A merge that reports false stops the test here, as the rows after it would say
            // nothing about the merge.
            ASSERT_TRUE(model->MergeFilledRows(c.dropped, c.written));
            EXPECT_EQ(rows(), expected);
        }
    }
}

// Compares the two keys a name can be given: one through its GB 2312 bytes, one through the low
// bytes of its UTF-16 units.
TEST_F(ContactListTest, SortKeys)
{
    // Latin letters stay whole while a Chinese character shrinks to its initial, so Li李 becomes
    // LiL.
    const struct {
        const char *name;
        QString spell; // through GB 2312 bytes
        bool indexable;
    } cases[] = {
        {"张三", "ZS", true},
        {"Li李", "LiL", true},
        {"abc", "abc", true},
        {"\u3000x", "x", true}, // ideographic space: a symbol, no letter
        {"\u00C9", "?", false},  // no GB 2312 code
        {"", "", false},
    };
    for (const auto &c : cases) {
        // The key functions need the name under "1" and no other entry of the info map.
        const QVariantMap info{{"1", QString::fromUtf8(c.name)}};
        EXPECT_EQ(model->getFirstLetterOfNameByLocalCodec(info), c.spell) << c.name;
        EXPECT_EQ(model->canNameIndexed(info), c.indexable) << c.name;
    }
    // The low-byte key: both units have a low byte below 0x80 and stay whole.
    EXPECT_EQ(model->getFirstLetterOfName({{"1", QString("张三")}}), "张三");
    // GB 2312 bytes are offset by 0xA0, and 0xC9 less 0xA0 is 41, so the two units read as 41 and
    // 41. That character's initial is S, and the plain x after it stays.
    EXPECT_EQ(model->getFirstLetterOfName({{"1", QString("\u00C9\u00C9x")}}), "Sx") << "low bytes 0xC9 0xC9 read as code 4141";

    // The plain list sorts by the low-byte key, case ignored, stably.
    model->SetRecordListData(Contacts({{1, "bob"}, {2, "Amy"}, {3, "BOB"}, {4, "ann"}}));
    // With case respected, BOB would come before ann. The equal names bob and BOB stay in ID
    // order, 1 before 3.
    EXPECT_EQ(rows(), QStringList({"Amy", "ann", "bob", "BOB"}));
}

// Marks are kept per row and per kind of number; the selected numbers are worked out from marks
// and contact together.
TEST_F(ContactListTest, SelectedNumbers)
{
    model->SetRecordListData(Contacts({{1, "Ann", -1, 1, "111", "222", "333"}, {2, "Bob", -1, 1, "444"}}));
    const QModelIndex ann = model->index(0, 0);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    for (int role : {82, 83, 84})
        EXPECT_TRUE(model->setData(ann, true, role));
    // An unknown role and an invalid index both return true, but just one of the two calls adds a
    // signal to the three before.
    EXPECT_TRUE(model->setData(ann, true, 12345));
    EXPECT_TRUE(model->setData(QModelIndex(), true, 82));
    EXPECT_EQ(changed.size(), 4);
    // One map for each marked number, with the name under "0" and the number under "1".
    const QVariantList selected = ann.data(OvContactRecordListModel::SelectedNumbersRole).toList();
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected.at(0).toMap(), QVariantMap({{"0", "Ann"}, {"1", "111"}}));
    EXPECT_EQ(selected.at(1).toMap(), QVariantMap({{"0", "Ann"}, {"1", "333"}})) << "office before home";
    EXPECT_EQ(selected.at(2).toMap(), QVariantMap({{"0", "Ann"}, {"1", "222"}}));
    const QModelIndex bob = model->index(1, 0);
    model->setData(bob, true, 82);
    // The mark for a number Bob does not have is stored and reads back as true, but adds no entry
    // to his selected numbers.
    model->setData(bob, true, 84);
    EXPECT_EQ(bob.data(OvContactRecordListModel::SelectedNumbersRole).toList().size(), 1) << "no home number";
    EXPECT_EQ(bob.data(84), QVariant(true));
    // Bob keeps his ID and moves to row 0, and still his marks are gone.
    model->SetRecordListData(Contacts({{2, "Bob", -1, 1, "444"}}));
    EXPECT_EQ(model->index(0, 0).data(82), QVariant(false)) << "marks are lost at every fill";
}

// Needs no model or database, since GetContactInfo works on the info map alone.
TEST(ContactListText, RowText)
{
    // The first line joins the name and the numbers present with three blanks. The line break
    // always follows, so even an empty map gives a newline; after it comes the message or the last
    // call.
    const struct {
        QVariantMap info;
        QString text;
    } cases[] = {
        // Regression: the rows read as field dumps ("Name:Ann; MobilePhone:111").
        {{{"1", "Ann"}, {"3", "111"}}, "Ann   Mobile 111\n"},
        {{{"3", "111"}, {"6", "a@b"}}, "Mobile 111   a@b\n"},
        {{{"1", "Ann"}, {"4", "2"}, {"5", "3"}, {"7", "2026-01-02 10:00:00"}, {"8", "hi"}},
         "Ann   Home 2   Office 3\n2026-01-02 10:00:00  hi"},
        {{{"1", "Ann"}, {"9", "yesterday"}}, "Ann\nLast call yesterday"},
        {{}, "\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvPhoneBookListModeDelegate::GetContactInfo(c.info), c.text);
}

} // namespace
