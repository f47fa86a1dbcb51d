// The MMS build's answer widths: the operator short name of a scan holds
// 16 characters, a found phonebook entry 40 of number and 49 of name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "at/AtParsers.h"
#include "pem/PemErrors.h"

namespace {

// Gives a heap record with all bytes zero, so a field the parser never wrote reads as an empty
// string or 0. The checks on refused entries depend on that.
template <typename T>
std::unique_ptr<T> zeroed()
{
    auto p = std::make_unique<T>();
    std::memset(p.get(), 0, sizeof(T));
    return p;
}

std::unique_ptr<AT_RES_T> gathered(const std::string& text)
{
    auto res = zeroed<AT_RES_T>();
    // Copying one byte less than the buffer leaves the final zero in place, so text that is too
    // long is cut but still terminated.
    std::strncpy(res->text, text.c_str(), sizeof(res->text) - 1);
    return res;
}

// The cases sit on both sides of the limit: 16 characters are kept whole, while 17 make the call
// fail and leave the short name empty.
TEST(MmsBuildAtParsers, OperatorShortNameHoldsSixteenCharacters)
{
    const struct {
        std::string shortName;
        int rc;
        const char* kept;
    } cases[] = {
        {"Op", PEM_ERROR_SUCCESS, "Op"},
        {std::string(16, 's'), PEM_ERROR_SUCCESS, "ssssssssssssssss"},
        {std::string(17, 's'), PEM_ERROR_FALSE, ""}, // refused, never spilled into the code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortName);
        auto list = zeroed<AT_COPS_LIST_T>();
        EXPECT_EQ(COPS_TestATResProcess(gathered("(2,\"Long\",\"" + c.shortName + "\",\"26202\",7)").get(), list.get()),
                  c.rc);
        // A refused entry is still counted. Its long name, read before the failure, stays, while
        // the numeric code after the short name remains empty.
        ASSERT_EQ(list->count, 1);
        EXPECT_STREQ(list->items[0].longName, "Long");
        EXPECT_STREQ(list->items[0].shortName, c.kept);
        EXPECT_STREQ(list->items[0].numeric, c.rc == PEM_ERROR_SUCCESS ? "26202" : "");
    }
}

// Number and name are pushed over their limits separately, 41 digits with a short name and then 50
// letters with a short number, so each width is proved by itself.
TEST(MmsBuildAtParsers, FoundEntriesReadTheirWidths)
{
    const struct {
        std::string number, name;
        int rc;
    } cases[] = {
        {"112", "SOS", PEM_ERROR_SUCCESS},
        {std::string(40, '1'), std::string(49, 'n'), PEM_ERROR_SUCCESS},
        {std::string(41, '1'), "Name", PEM_ERROR_FALSE},
        {"110", std::string(50, 'n'), PEM_ERROR_FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + " " + c.name);
        auto list = zeroed<AT_PB_LIST_T>();
        const std::string entry = "5,\"" + c.number + "\",129,\"" + c.name + "\"";
        // A second, valid entry follows the one under test, giving for example
        // 5,"112",129,"SOS";6,"110",129,"Police". The result code must report the failure of the
        // first even though the second parses.
        EXPECT_EQ(CPBF_SetATResProcess(gathered(entry + ";6,\"110\",129,\"Police\"").get(), list.get()), c.rc);
        ASSERT_EQ(list->count, 2);
        EXPECT_EQ(list->items[0].index, 5);
        // After a failure the test leaves open what the number and name of the refused entry hold.
        if (c.rc == PEM_ERROR_SUCCESS) {
            EXPECT_EQ(list->items[0].number, c.number);
            EXPECT_EQ(list->items[0].name, c.name);
        }
        EXPECT_STREQ(list->items[1].name, "Police"); // the next entry is read on its own
    }
}

} // namespace
