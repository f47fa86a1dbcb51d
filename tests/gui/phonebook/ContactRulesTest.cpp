// The phonebook's pure rules: the name filter, the 19 fields of a contact line, and
// how a contact is cut to the SIM's limits and split into SIM entries.
#include "OvPbContactRules.h"

#include <gtest/gtest.h>

namespace {

using namespace OvPbContactRules;

// One octet a character below 128, two and one more for anything else, as the SIM's
// UCS-2 form counts.
int codedLength(const QString &text)
{
    // A single character from 128 up changes the count for the whole text: "Aé" is 2 * 2 + 1 = 5,
    // not 1 + 3.
    for (QChar c : text)
        if (c.unicode() >= 128)
            return 2 * int(text.size()) + 1;
    return int(text.size());
}

// Each reserved character is replaced by exactly one other, so a name keeps its length, and
// characters beyond ASCII pass unchanged.
TEST(ContactRules, NamesLoseTheCharactersTheSimAndTheFilesReserve)
{
    EXPECT_EQ(filterName("A;B<C>"), "A.B{C}");
    EXPECT_EQ(filterName("Tom;Lee<work>"), "Tom.Lee{work}");
    EXPECT_EQ(filterName(QString::fromUtf8("\xe7\x8e\x8b;")), QString::fromUtf8("\xe7\x8e\x8b."));
}

// Writes a contact as a line and reads it back, to show what survives the trip and what is changed
// on purpose.
TEST(ContactRules, ALineKeepsEveryFieldInItsColumn)
{
    OvContactRecord c;
    c.setContactName("Ann;1");
    c.setPhoneNumber("+49170");
    c.setHomeNumber("030");
    c.setOfficeNumber("040");
    c.setEmail("a@b");
    c.setSecondName("Second");
    // A raw newline or tab would break the line or shift the columns after it, so the line must
    // hold them in another form that reading can undo.
    c.setNotes("line\nnext\tcolumn");
    c.setWorkAddress("w");
    c.setGroupId(4);
    // Set only to prove that the path does not reach the line: the last column, 18, has to stay
    // empty.
    c.setHeadPortraitPath("/never/exported.png");
    const QStringList line = lineOf(c, "Friends");
    // Stops the test if the count is wrong, as at(18) below is out of range in a shorter list.
    ASSERT_EQ(line.size(), kLineFieldCount);
    EXPECT_EQ(line.mid(0, 9), QStringList({"Ann;1", "+49170", "030", "040", "a@b", "Friends", "", "", "Second"}));
    EXPECT_FALSE(line.join(QString()).contains('\n'));
    EXPECT_FALSE(line.join(QString()).contains('\t'));
    EXPECT_EQ(line.at(18), "");

    const OvContactRecord back = contactOfLine(line);
    // The line above still holds "Ann;1", so the name is filtered when it is read and not when it
    // is written.
    EXPECT_EQ(back.getContactName(), "Ann.1") << "imported names pass the filter";
    EXPECT_EQ(back.getNotes(), "line\nnext\tcolumn");
    EXPECT_EQ(back.getWorkAddress(), "w");
    EXPECT_EQ(back.getOfficeNumber(), "040");
    EXPECT_EQ(back.getGroupId(), 0) << "a group name is no number";
    EXPECT_TRUE(back.getHeadPortraitPath().isEmpty());
}

TEST(ContactRules, TextsAreCutUntilTheirCodedLengthFits)
{
    struct Case {
        QString text;
        int limit;
        QString expected;
    };
    // Three characters, with a coded length of 2 * 3 + 1 = 7.
    const QString chinese = QString::fromUtf8("\xe7\x8e\x8b\xe4\xbc\x9f\xe6\x9d\x8e");
    // The limit counts octets while the cut takes whole characters: at limit 4 two Chinese
    // characters would need 5, so one is left, with 3. A limit of 0 or less cuts nothing.
    const std::vector<Case> cases = {
        {"Alexander", 4, "Alex"},
        {"Alexander", 0, "Alexander"}, // no limit
        {"Alexander", -1, "Alexander"},
        {"Al", 14, "Al"},
        {chinese, 5, chinese.left(2)}, // 2 * 2 + 1
        {chinese, 4, chinese.left(1)},
        {"", 3, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(trimmedTextInSim(c.text, c.limit, codedLength), c.expected) << c.text.toStdString() << c.limit;
}

// Covers the split into entries first and then the cutting of one contact to the limits.
TEST(ContactRules, AContactBecomesAsManySimEntriesAsTheSimNeedsForItsNumbers)
{
    OvContactRecord c;
    c.setContactName("Three");
    c.setPhoneNumber("+4917011111");
    c.setOfficeNumber("+4930222");
    c.setHomeNumber("+4940333");
    c.setEmail("t@example.org");
    // Company and group are set so that the checks below can show they are dropped.
    c.setCompany("not carried");
    c.setGroupId(7);
    struct Case {
        const char *sim;
        // The limits are for name, mobile, office, home and e-mail, in this order; 0 means the SIM
        // has no such field.
        SimLimits limits;
        QVector<QStringList> entries; // name, mobile, office, home, e-mail
    };
    // A number without a field of its own gets a further entry, under the same name and in the
    // mobile place. With office only, mobile and office share the first entry and home needs a
    // second.
    const std::vector<Case> cases = {
        {"one number, no e-mail", {14, 20, 0, 0, 0},
         {{"Three", "+4917011111", "", "", ""}, {"Three", "+4930222", "", "", ""}, {"Three", "+4940333", "", "", ""}}},
        {"three numbers and e-mail", {14, 20, 20, 20, 40},
         {{"Three", "+4917011111", "+4930222", "+4940333", "t@example.org"}}},
        {"office only", {14, 20, 20, 0, 0}, {{"Three", "+4917011111", "+4930222", "", ""}, {"Three", "+4940333", "", "", ""}}},
    };
    for (const Case &k : cases) {
        QVector<QStringList> got;
        for (const OvContactRecord &e : simEntriesOf(c, k.limits)) {
            got << QStringList{e.getContactName(), e.getPhoneNumber(), e.getOfficeNumber(), e.getHomeNumber(),
                               e.getEmail()};
            // Location 0 marks each entry as a SIM contact, and -1 as one without a group.
            EXPECT_EQ(e.getLocation(), 0);
            EXPECT_EQ(e.getGroupId(), -1);
            EXPECT_TRUE(e.getCompany().isEmpty());
        }
        EXPECT_EQ(got, k.entries) << k.sim;
    }

    // Numbers are cut by characters; office and home take the mobile limit without a field.
    const OvContactRecord cut = trimmedForSim(c, {3, 6, 0, 4, 5}, codedLength);
    EXPECT_EQ(cut.getContactName(), "Thr");
    EXPECT_EQ(cut.getPhoneNumber(), "+49170");
    // The office limit is 0, so the number would go into a mobile field and is cut to that limit,
    // 6; home has its own limit of 4.
    EXPECT_EQ(cut.getOfficeNumber(), "+49302");
    EXPECT_EQ(cut.getHomeNumber(), "+494");
    EXPECT_EQ(cut.getEmail(), "t@exa");
}

} // namespace
