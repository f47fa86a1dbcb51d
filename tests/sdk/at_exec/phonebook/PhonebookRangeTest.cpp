// The AT+CPBR=? answer as devices give it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "at/exec/Standard_PB_AtWrapper.h"

namespace {

using Values = std::array<s32, AT_CPBR_TEST_COUNT>;

TEST(PhonebookRange, ReadsRangeAndTheLengthsThatFollow)
{
    struct Case {
        std::string answer;
        bool ok;
        Values values;
    };
    // Success fills all eight values: the range, then up to six lengths, then zeros. Of the nine
    // lengths 20,14,1,2,3,4,5,6,7 the last three are dropped. An empty field ends the reading, so
    // the 14 in "(1-100),,14" is not taken. A range without its brackets or cut short fails.
    const Case cases[] = {
        {"(1-250),40,14", true, {1, 250, 40, 14, 0, 0, 0, 0}},
        {"(1-250) 40 14", true, {1, 250, 40, 14, 0, 0, 0, 0}},
        {"(0-499),20,18,40,40,64,20", true, {0, 499, 20, 18, 40, 40, 64, 20}},
        {"(1-100),20,14,1,2,3,4,5,6,7", true, {1, 100, 20, 14, 1, 2, 3, 4}},
        {"(1-100)", true, {1, 100, 0, 0, 0, 0, 0, 0}},
        {"(1-100),,14", true, {1, 100, 0, 0, 0, 0, 0, 0}},
        {"1-100,20", false, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"(1-", false, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"", false, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Values values;
        // -1 occurs in no good answer, so it shows that a failed read wrote nothing.
        values.fill(-1);
        EXPECT_EQ(pem::at::exec::readPhonebookRange(c.answer, values.data()), c.ok);
        EXPECT_EQ(values, c.values);
    }
}

} // namespace
