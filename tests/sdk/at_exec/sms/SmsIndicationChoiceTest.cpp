// The new-message indication a modem takes: its AT+CNMI=? answer read, and the
// nearest setting that still announces new messages chosen.
#include "at/exec/SmsIndicationChoice.h"

#include <gtest/gtest.h>

namespace {

using pem::at::exec::chooseCnmi;
using pem::at::exec::cnmiText;
using pem::at::exec::CnmiSupport;
using pem::at::exec::readCnmiSupport;

TEST(SmsIndicationChoice, AnswersAsModemsWriteThem)
{
    // Each list becomes a bit mask in which bit n stands for value n: (0-2) gives 0b111, (0,2)
    // gives 0b101 and a bare 2 gives 0b100. The prefix and blanks are optional. Refused are four
    // lists instead of five, an empty list, a falling range and an empty text.
    const struct {
        const char *answer;
        bool reads;
        CnmiSupport support;
    } cases[] = {
        {"(0-2),(0-3),(0,2),(0-2),(0,1)", true, {0b111, 0b1111, 0b101, 0b111, 0b11}},
        {"+CNMI: (0-3),(0-3),(0,2),(0-2),(0,1)", true, {0b1111, 0b1111, 0b101, 0b111, 0b11}},
        {"+CNMI: (0,1,2),(0,1),(0),(0,2),(0)", true, {0b111, 0b11, 0b1, 0b101, 0b1}},
        {"( 0 - 2 ), (1) ,(0),(0,1),(0)", true, {0b111, 0b10, 0b1, 0b11, 0b1}},
        {"2,1,0,2,0", true, {0b100, 0b10, 0b1, 0b100, 0b1}},
        {"(0-2),(0-3),(0,2),(0-2)", false, {}},
        {"(0-2),(),(0),(0),(0)", false, {}},
        {"(2-0),(0),(0),(0),(0)", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        CnmiSupport support{};
        EXPECT_EQ(readCnmiSupport(c.answer, support), c.reads) << c.answer;
        // After a refused answer the contents of support are not checked, so callers should rely
        // only on the return value.
        if (c.reads) {
            EXPECT_EQ(support, c.support) << c.answer;
        }
    }
}

TEST(SmsIndicationChoice, TheNearestSettingThatStillAnnounces)
{
    // Traced for the second row: mode 3 is not offered, so 2 is taken, and ds falls from 2 to 1.
    // In the third row mt 1 is missing and 3 is preferred to 2; the fourth offers only 0 and 2, so
    // 2 is taken. Mode or mt limited to 0 means that nothing announces.
    const _KV_NEW_SMS_INDICATION_T wanted{3, 1, 0, 2, 0};
    const struct {
        const char *answer;
        const char *chosen; // null: nothing announces
    } cases[] = {
        {"(0-3),(0-3),(0,2),(0-2),(0,1)", "3,1,0,2,0"},
        {"(0-2),(0-3),(0,2),(0,1),(0,1)", "2,1,0,1,0"},
        {"(0,1),(0,2,3),(0),(0),(1)", "1,3,0,0,1"},
        {"(0-3),(0,2),(2),(0-2),(0)", "3,2,2,2,0"},
        {"(0),(0-3),(0),(0-2),(0)", nullptr},
        {"(0-3),(0),(0),(0-2),(0)", nullptr},
    };
    for (const auto &c : cases) {
        CnmiSupport support{};
        ASSERT_TRUE(readCnmiSupport(c.answer, support)) << c.answer;
        // Filled with nines, which no row offers, so a refused choice can be seen to leave the
        // record as it was.
        _KV_NEW_SMS_INDICATION_T chosen{9, 9, 9, 9, 9};
        EXPECT_EQ(chooseCnmi(support, wanted, chosen), c.chosen != nullptr) << c.answer;
        if (c.chosen) {
            EXPECT_EQ(cnmiText(chosen), c.chosen) << c.answer;
        } else {
            EXPECT_EQ(cnmiText(chosen), "9,9,9,9,9") << c.answer;
        }
    }
}

} // namespace
