// Command lines and bodies of the prompted commands, from their blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "at/transport/AtPromptBlocks.h"
#include "at/transport/AtPromptBody.h"

namespace {

using pem::at::carriesPromptBlock;
using pem::at::promptBody;
using pem::at::promptLineParameters;

// Builds a set command whose size equals the block's, which marks the parameters as a block and
// not as text. The bytes are copied raw, so Block must be trivially copyable and fit into
// c.parameters.
template <typename Block>
AT_CMD_T recordOf(u16 id, const Block& block)
{
    AT_CMD_T c{};
    c.id = id;
    c.form = AT_FORM_SET;
    c.size = sizeof(Block);
    std::memcpy(c.parameters, &block, sizeof(block));
    return c;
}

TEST(PromptBody, PduCommands)
{
    AT_CMGS_BLOCK_T send{};
    // The length on the line comes from this field and isn't counted from the PDU: 23 goes out
    // although the text has six digits.
    send.pduLength = 23;
    std::strcpy(send.pdu, "0011AB");
    const AT_CMD_T cmgs = recordOf(33, send);
    EXPECT_TRUE(carriesPromptBlock(cmgs));
    EXPECT_EQ(promptLineParameters(cmgs), "23");
    EXPECT_EQ(promptBody(cmgs), "0011AB\x1A");

    AT_CMGW_BLOCK_T write{};
    write.pduLength = 17;
    write.stat = 2;
    std::strcpy(write.pdu, "0791");
    // Both ids read the same block, so one record must give the same line and body under each.
    for (u16 id : {u16(34), u16(8219)}) {
        const AT_CMD_T cmgw = recordOf(id, write);
        EXPECT_EQ(promptLineParameters(cmgw), "17,2");
        EXPECT_EQ(promptBody(cmgw), "0791\x1A");
    }

    AT_CMD_T plain = cmgs;
    plain.size = 0; // parameters as text: no block
    EXPECT_FALSE(carriesPromptBlock(plain));
}

TEST(PromptBody, CdmaBodiesAreTextOrUcs2Bytes)
{
    AT_HCMGS_BLOCK_T send{};
    std::strcpy(send.strDa, "13800138000");
    std::memcpy(send.body, "\x4F\x60\x00\x1A\x59\x7D", 6); // UCS-2 may hold 0x00 and 0x1A
    send.bodyLength = 6;
    send.textFlag = 0;
    const AT_CMD_T ucs2 = recordOf(8215, send);
    EXPECT_EQ(promptLineParameters(ucs2), "\"13800138000\"");
    // Six body bytes, then 00 1A as a two-byte end mark, make 8. The explicit length is needed
    // because the literal holds zero bytes that would otherwise cut the string short.
    EXPECT_EQ(promptBody(ucs2), std::string("\x4F\x60\x00\x1A\x59\x7D\x00\x1A", 8));

    send.textFlag = 1;
    // bodyLength is still 6 here, yet five characters are expected: with textFlag 1 the body ends
    // at its terminating zero, and a single 1A follows.
    std::strcpy(send.body, "hello");
    EXPECT_EQ(promptBody(recordOf(8215, send)), "hello\x1A");

    AT_HCMGW_BLOCK_T write{};
    std::strcpy(write.strOaDa, "10086");
    write.dTooaToda = 129;
    write.dStat = 1;
    write.dPtr = 0;
    write.dType = 0;
    write.dFormat = 1;
    write.dLang = 1;
    std::strcpy(write.strYear, "2026");
    std::strcpy(write.strMonth, "12");
    std::strcpy(write.strDay, "13");
    std::strcpy(write.strHour, "08");
    std::strcpy(write.strMinute, "30");
    std::strcpy(write.strSecond, "05");
    std::strcpy(write.body, "hi");
    const AT_CMD_T hcmgw = recordOf(8216, write);
    // Only the number is quoted. The date parts are copied as text, so 08 and 05 keep their
    // leading zeros.
    EXPECT_EQ(promptLineParameters(hcmgw), "\"10086\",129,1,0,0,1,1,2026,12,13,08,30,05");
    EXPECT_EQ(promptBody(hcmgw), "hi\x1A");
}

TEST(PromptBody, RefusesTextsThatWouldBreakTheLineOrThePrompt)
{
    AT_HCMGS_BLOCK_T send{};
    // The quote would close the number and the CR would end the line, letting the rest run as a
    // second command.
    std::strcpy(send.strDa, "123\"\r\nAT+CFUN=0");
    send.textFlag = 1;
    EXPECT_EQ(promptLineParameters(recordOf(8215, send)), std::nullopt);

    AT_CMGS_BLOCK_T pdu{};
    // ESC would abandon the prompt, so a bad body is refused already when the line is built.
    std::strcpy(pdu.pdu, "00\x1B");
    EXPECT_EQ(promptLineParameters(recordOf(33, pdu)), std::nullopt);

    AT_HCMGW_BLOCK_T write{};
    std::strcpy(write.strOaDa, "1");
    // The date parts are unquoted, so a comma would shift every parameter after the year.
    std::strcpy(write.strYear, "26,0");
    EXPECT_EQ(promptLineParameters(recordOf(8216, write)), std::nullopt);

    // A number that fills its whole field is read within the field.
    AT_HCMGS_BLOCK_T full{};
    std::memset(full.strDa, '1', sizeof(full.strDa));
    full.textFlag = 1;
    EXPECT_EQ(promptLineParameters(recordOf(8215, full)), "\"" + std::string(100, '1') + "\"");
}

} // namespace
