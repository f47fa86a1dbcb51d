// The call executors' answer readers on the joined answers of real formats.
#include <gtest/gtest.h>

#include <string>

#include "at/exec/KivWcdma_Call_AtWrapper.h"

namespace {

using namespace pem::at::exec;

TEST(CallAnswers, CallListInAnswerOrder)
{
    _KV_RES_CALLSTAT_T list{};
    // Calls are split at ';' and fields at ','. The second entry gives id 2, direction 1, state 5
    // and number type 129, and its two extra fields do no harm. The third ends after five fields.
    ASSERT_TRUE(readCallList("1,0,0,0,0,\"+4930123\",145;2,1,5,0,0,\"040222\",129,,7;3,1,4,0,0", list));
    ASSERT_EQ(list.count, 3u);
    EXPECT_EQ(list.calls[0].numberType, 145);
    EXPECT_STREQ(list.calls[0].number, "+4930123");
    EXPECT_EQ(list.calls[1].state, 5);
    EXPECT_EQ(list.calls[1].direction, 1);
    EXPECT_STREQ(list.calls[2].number, ""); // a call without a number
    EXPECT_EQ(list.calls[2].state, 4);

    // No call: false, record untouched; more than 20 calls keep the first 20.
    list.count = 99;
    EXPECT_FALSE(readCallList("", list));
    EXPECT_EQ(list.count, 99u);
    std::string many;
    // The separator goes only between entries. Of the 25 calls built here, the last one kept is at
    // index 19 with id 20.
    for (int i = 1; i <= 25; ++i) many += (i > 1 ? ";" : "") + std::to_string(i) + ",0,0,0,0";
    ASSERT_TRUE(readCallList(many, list));
    EXPECT_EQ(list.count, 20u);
    EXPECT_EQ(list.calls[19].id, 20);
}

TEST(CallAnswers, WaitingForwardingAndEmergencyLists)
{
    _KV_RES_CCWA_T waiting{};
    readCallWaiting("1,1;0,2", waiting);
    ASSERT_EQ(waiting.count, 2u);
    EXPECT_EQ(waiting.items[0].status, 1);
    EXPECT_EQ(waiting.items[1].serviceClass, 2);

    _KV_RES_CCFC_T forwarding{};
    readForwarding("1,1,\"+4930999\",145;0,4", forwarding);
    ASSERT_EQ(forwarding.count, 2u);
    EXPECT_STREQ(forwarding.items[0].number, "+4930999");
    EXPECT_EQ(forwarding.items[0].numberType, 145);
    EXPECT_STREQ(forwarding.items[1].number, "");

    _KV_RES_ZECC_T numbers{};
    // The first quoted string stays one number however long it is, and the trailing comma adds no
    // fourth entry.
    readEmergencyNumbers("\"112911000\",\"110\",\"08\",", numbers);
    ASSERT_EQ(numbers.count, 3u);
    EXPECT_STREQ(numbers.numbers[0], "112911000");
    EXPECT_STREQ(numbers.numbers[1], "110");
    EXPECT_STREQ(numbers.numbers[2], "08");
    // Unlike the call list reader, this one resets the count to 0 on empty input.
    readEmergencyNumbers("", numbers);
    EXPECT_EQ(numbers.count, 0u);
}

TEST(CallAnswers, DialStrings)
{
    // The longest string accepted has 40 characters; the last one in the refused list has 41.
    for (const std::string ok : {"112", "+4930123", "*#06#", "030,123p4w5", "1111111111222222222233333333334444444444"})
        EXPECT_TRUE(isDialString(ok.c_str())) << ok;
    // ATD_Exec puts its own ';' behind the number, so a ';' or CR inside the string could end the
    // dial command early and start another.
    for (const std::string bad : {"", "12;H", "12\"3", "12\r", "12 3", "1a", "11111111112222222222333333333344444444445"})
        EXPECT_FALSE(isDialString(bad.c_str())) << bad;
    EXPECT_FALSE(isDialString(nullptr));
}

} // namespace
