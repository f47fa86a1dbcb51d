// Entries of the interface to cache records and back, and the name checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/PhonebookItems.h"

namespace {

using namespace pem::services::phonebook;

_KV_PB_FIELD_T field(u32 kind, const std::string& text)
{
    // The struct starts zeroed and the copy stops one byte short of the array, so the text is
    // always terminated. A longer text would be cut here silently, so any length under test has to
    // fit this array.
    _KV_PB_FIELD_T f{};
    f.kind = kind;
    std::strncpy(f.text, text.c_str(), sizeof f.text - 1);
    return f;
}

TEST(PhonebookItems, EveryKindHasItsRecordFieldBothWays)
{
    // Kind 9 has no place in the record: it is skipped without failing the conversion. The second
    // name comes last to show which of two fields of one kind is kept.
    std::vector<_KV_PB_FIELD_T> fields = {field(KV_PB_NUMBER, "123"),      field(KV_PB_NAME, "Anna"),
                                          field(KV_PB_NUMBER2, "456"),     field(KV_PB_NUMBER3, "789"),
                                          field(KV_PB_NAME2, "Second"),    field(KV_PB_EMAIL, "a@b.example"),
                                          field(9, "ignored"),             field(KV_PB_NAME, "Anne")};
    _KV_PB_ENTRY_T entry{7, static_cast<u32>(fields.size()), fields.data(), 42};
    AT_PB_ITEM_T item{};
    ASSERT_TRUE(entryToItem(entry, item));
    EXPECT_EQ(item.index, 7);
    EXPECT_EQ(item.coding, 42);
    EXPECT_STREQ(item.number, "123");
    EXPECT_STREQ(item.name, "Anne"); // the later field of a kind wins
    EXPECT_STREQ(item.text2, "456");
    EXPECT_STREQ(item.text3, "789");
    EXPECT_STREQ(item.text4, "a@b.example");
    EXPECT_STREQ(item.text5, "Second");

    // The caller's kinds decide what is copied back: "old" must be replaced, the empty text
    // filled, and the unknown kind left alone.
    std::vector<_KV_PB_FIELD_T> wanted = {field(KV_PB_EMAIL, "old"), field(KV_PB_NAME2, ""), field(9, "kept")};
    _KV_PB_ENTRY_T out{0, static_cast<u32>(wanted.size()), wanted.data(), 0};
    itemToEntry(item, out);
    EXPECT_EQ(out.index, 7u);
    EXPECT_EQ(out.extra, 42u);
    EXPECT_STREQ(wanted[0].text, "a@b.example");
    EXPECT_STREQ(wanted[1].text, "Second");
    EXPECT_STREQ(wanted[2].text, "kept");

    // With no fields to fill, even the index stays as it was: 0xFFFFFFFF rather than the record's
    // 7.
    _KV_PB_ENTRY_T noFields{0xFFFFFFFF, 0, nullptr, 1};
    itemToEntry(item, noFields);
    EXPECT_EQ(noFields.index, 0xFFFFFFFFu);
}

TEST(PhonebookItems, TextsLongerThanTheirFieldAreRefusedNotCut)
{
    struct Case {
        u32 kind;
        std::size_t length;
        bool fits;
    };
    // Lengths sit on either side of each limit, which differs by kind: a number of 99 characters
    // fits and 100 does not, while an e-mail fits up to 129. KV_PB_NUMBER3 is tried only on the
    // refused side.
    const Case cases[] = {{KV_PB_NUMBER, 99, true},  {KV_PB_NUMBER, 100, false}, {KV_PB_NAME, 127, true},
                          {KV_PB_NAME, 128, false},  {KV_PB_NAME2, 128, true},   {KV_PB_NAME2, 129, false},
                          {KV_PB_EMAIL, 129, true},  {KV_PB_EMAIL, 130, false},  {KV_PB_NUMBER3, 519, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.length);
        _KV_PB_FIELD_T f = field(c.kind, std::string(c.length, '1'));
        _KV_PB_ENTRY_T entry{1, 1, &f, 0};
        AT_PB_ITEM_T item{};
        EXPECT_EQ(entryToItem(entry, item), c.fits);
    }
}

TEST(PhonebookItems, NamesMustBeValidInTheCharacterSet)
{
    // With true, a name is groups of four hex digits in either case, or empty: "004" is an
    // incomplete group and "Bob" is not hex.
    EXPECT_TRUE(isNameInCharset("", true));
    EXPECT_TRUE(isNameInCharset("004A00F6", true));
    EXPECT_TRUE(isNameInCharset("4e2d", true));
    EXPECT_FALSE(isNameInCharset("Bob", true));
    EXPECT_FALSE(isNameInCharset("004", true));
    // With false, the name is plain text: bytes above 0x7F and the double quote are refused.
    EXPECT_TRUE(isNameInCharset("Bob Smith", false));
    EXPECT_FALSE(isNameInCharset("J\xC3\xB6rg", false));
    EXPECT_FALSE(isNameInCharset("a\"b", false));
}

} // namespace
