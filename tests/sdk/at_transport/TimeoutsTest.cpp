/*
 * Checks AtCmd_GetTimeout against a table of command ids and forms, since the limit depends on
 * both: id 61 gets 180 s as set or test, but 5 s as read.
 */
#include <gtest/gtest.h>

#include "at/AtRecords.h"
#include "at/transport/AtTimeouts.h"

namespace {

TEST(AtTimeouts, CommandsThatTakeLongerWaitLonger)
{
    struct Case {
        u16 id;
        u8 form;
        u32 seconds;
    } cases[] = {
        {61, AT_FORM_SET, 180},   {61, AT_FORM_TEST, 180},  {61, AT_FORM_READ, 5}, // +COPS
        {33, AT_FORM_SET, 120},                                                   // +CMGS
        {31, AT_FORM_SET, 50},    {31, AT_FORM_READ, 5},                          // +CPMS
        {8214, AT_FORM_SET, 50},  {8224, AT_FORM_SET, 50},  {68, AT_FORM_SET, 50}, {67, AT_FORM_EXEC, 50},
        {93, AT_FORM_SET, 25},    {83, AT_FORM_SET, 20},    {82, AT_FORM_SET, 20},
        {96, AT_FORM_SET, 10},    {8226, AT_FORM_SET, 6},
        {9, AT_FORM_EXEC, 5},     {63, AT_FORM_READ, 5},
    };
    // The cast prints the form as a number, where a u8 would come out as a character.
    for (const Case& c : cases) EXPECT_EQ(AtCmd_GetTimeout(c.id, c.form), c.seconds) << c.id << "/" << int(c.form);
}

} // namespace
