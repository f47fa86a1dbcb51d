// The pure checks behind the executors' parameter refusals, at their edges.
#include <gtest/gtest.h>

#include <string>

#include "at/exec/SettingParamChecks.h"
#include "at/exec/SimAnswers.h"
#include "at/AtRecords.h"
#include "pem/PemErrors.h"

namespace pem::at::exec {
namespace {

TEST(SettingParamChecks, Apn)
{
    // The longest label that passes; the case with one more character, 64, fails.
    const std::string label63(63, 'x');
    struct Case {
        std::string apn;
        bool ok;
    };
    // Labels hold letters, digits and hyphens and are parted by single dots, so a dot at either
    // end or two in a row leaves an empty label and fails. An APN with no text at all passes.
    const Case cases[] = {
        {"", true},           {"cmnet", true},          {"internet.mnc001.mcc460.gprs", true},
        {"a-b.C-9", true},    {label63, true},          {label63 + "x", false},
        {".cmnet", false},    {"cmnet.", false},        {"cm..net", false},
        {"cm net", false},    {"cm_net", false},        {"cm\"net", false},
        {"cmnet\r", false},   {"-", true},
    };
    for (const Case& c : cases) {
        char field[101] = {};
        // Copies 100 characters at most and adds no terminator; the zeroed last byte of the field
        // provides it.
        c.apn.copy(field, sizeof(field) - 1);
        EXPECT_EQ(isApn(field, sizeof(field)), c.ok) << c.apn;
    }
    char full[101];
    std::fill(std::begin(full), std::end(full), 'a');
    EXPECT_FALSE(isApn(full, sizeof(full))) << "no terminator within the field";
}

TEST(SimAnswers, ErrorTextsToResultCodes)
{
    EXPECT_EQ(pinQueryError("sim failure"), PEM_ERROR_SETTING_CPIN_SIM_FAILURE);
    EXPECT_EQ(pinQueryError("SIM not inserted"), PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED);
    EXPECT_EQ(pinQueryError("sim busy"), PEM_ERROR_SETTING_CPIN_SIM_BUSY);
    // The spelling counts: "sim busy" is known, while the same words with other capitals fall
    // through to the unknown code.
    EXPECT_EQ(pinQueryError("Sim Busy"), PEM_ERROR_SETTING_UNKNOWN);

    // A text is looked at only for a +CME ERROR. The same "incorrect password" in a +CMS ERROR
    // gives the plain failure, as does a CME text that is not listed.
    EXPECT_EQ(codeEntryError(AT_KIND_CME_ERROR, "incorrect password"), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(codeEntryError(AT_KIND_CME_ERROR, "SIM PUK required"), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);
    EXPECT_EQ(codeEntryError(AT_KIND_CME_ERROR, "SIM PIN required"), PEM_ERROR_FALSE);
    EXPECT_EQ(codeEntryError(AT_KIND_ERROR, ""), PEM_ERROR_FALSE);
    EXPECT_EQ(codeEntryError(AT_KIND_CMS_ERROR, "incorrect password"), PEM_ERROR_FALSE);

    // Lock changes map differently from code entry: a plain ERROR counts as a wrong password, and
    // an unlisted CME text gives the unknown code where code entry gives the plain failure.
    EXPECT_EQ(lockChangeError(AT_KIND_ERROR, ""), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(lockChangeError(AT_KIND_CME_ERROR, "SIM PIN required"), PEM_ERROR_SETTING_UNKNOWN);
    EXPECT_EQ(lockChangeError(AT_KIND_CMS_ERROR, "310"), PEM_ERROR_FALSE);
}

} // namespace
} // namespace pem::at::exec
