/*
 * Checks the text patterns that OvLimitChar keeps for each kind of input. One table pairs each
 * tested kind with whole texts it must take and texts it must refuse, while the other tests look
 * at the pattern strings, at the unlock code whose length is read from the configuration, and at a
 * Qt validator built on the PIN pattern. The tests share the one OvLimitChar instance, and KitTest
 * gives each of them a fresh folder for its configuration.
 */
#include "KitFixture.h"

#include "OvLimitChar.h"

#include <QRegularExpressionValidator>
#include <gtest/gtest.h>

namespace {

using kittest::KitTest;

struct RuleCase {
    Input_Check_Type type;
    QStringList accepted;
    QStringList refused;
};

class InputRulesTest : public KitTest {
protected:
    // KitTest's constructor runs before this initialiser, so the configuration already points at
    // the test folder when the instance is fetched.
    OvLimitChar *rules = OvLimitChar::GetInstance();
};

TEST_F(InputRulesTest, EachKindAcceptsAndRefusesWholeTexts)
{
    const QString high = QString(QChar(0x4E2D)) + QChar(0x00FF);  // CJK and the lowest letter-class character
    const RuleCase cases[] = {
        {INPUT_CHECK_DIGITS, {"0", "123456"}, {"", "12a", "+1"}},
        {INPUT_CHECK_EMAIL, {"a.b_c-d@x-y.example.org", "me@h.io"}, {"me@host", "@h.io", "a b@h.io", "me@.io"}},
        {INPUT_CHECK_CONTACT_NUMBER, {"", "+49*#123", QString(40, '1')}, {"++1", "1+2", QString(41, '1'), "12a"}},
        {INPUT_CHECK_APN, {"internet", "web.provider-x.com"}, {".internet", "a", "inter net", "apn_x"}},
        {INPUT_CHECK_APN_PROFILE_NAME, {"My APN (home)", QString::fromUtf8("ä;x")}, {"", "a/b", "a*b", "a?b", "a\\b", "a|b"}},
        {INPUT_CHECK_DIAL_NUMBER, {"*99#", "+123:", "*99***1#::"}, {"", ":", "*99#a"}},
        {INPUT_CHECK_PIN, {"", "1234", "12+4", "12345678"}, {"123456789", "12a4", "12 4"}},
        {INPUT_CHECK_DIGITS_12, {"123456789012"}, {"1234567890123"}},
        {INPUT_CHECK_NUMBER_CHAR, {"1", "+#"}, {"", "12", "+"}},
        {INPUT_CHECK_POSITIVE_INTEGER, {"1", "90000000000"}, {"0", "01", "", "-1"}},
        {INPUT_CHECK_CONTACT_NAME, {"Anna Maria 2", high}, {"", "a.b", "a@b", "x_y"}},
        {INPUT_CHECK_CHAT_SEARCH, {"", "hello world", QString(40, 'x')}, {"a;b", "<", QString(41, 'x')}},
        {INPUT_CHECK_SMS_RECIPIENTS,
         {"", "123;+456;", QString("1;").repeated(20)},
         {"123", "12;ab;", QString("1;").repeated(21), QString(41, '1') + ";"}},
        {INPUT_CHECK_SEARCH_NUMBER, {"", "+", "+12*#"}, {"1+", "a"}},
        {INPUT_CHECK_DATA_LIMIT_AMOUNT, {"1", "9999999", "10"}, {"0", "01", "10000000", ""}},
        {INPUT_CHECK_DATA_LIMIT_TIME, {"1", "9999999"}, {"0", "01", "10000000"}},
        {INPUT_CHECK_GROUP_NAME, {"", "Friends 1", QString(255, 'g')}, {QString(256, 'g'), "a,b"}},
        {INPUT_CHECK_NAME_40, {"", QString(40, 'n')}, {QString(41, 'n'), "a-b"}},
        {INPUT_CHECK_PHONE_NUMBER, {"+1", "*#"}, {"", "+"}},
        {INPUT_CHECK_NO_SEPARATORS, {"anything at all"}, {"", "a;b", "a>b"}},
    };
    for (const auto &c : cases) {
        // An invalid expression matches nothing, so the refused texts would pass for the wrong
        // reason; validity is therefore asserted first.
        const QRegularExpression re = rules->regularExpression(c.type);
        ASSERT_TRUE(re.isValid()) << c.type << ": " << re.errorString().toStdString();
        for (const QString &text : c.accepted)
            EXPECT_TRUE(rules->isAcceptable(c.type, text)) << c.type << " should accept '" << text.toStdString() << "'";
        for (const QString &text : c.refused)
            EXPECT_FALSE(rules->isAcceptable(c.type, text)) << c.type << " should refuse '" << text.toStdString() << "'";
    }
}

TEST_F(InputRulesTest, KindsWithoutPatternAndValuesOutsideTheTableAreEmpty)
{
    for (int type : {0, 9, 23, -1, 1000})
        EXPECT_TRUE(rules->GetLimitInputChar(static_cast<Input_Check_Type>(type)).isEmpty()) << type;
    EXPECT_EQ(rules->GetLimitInputChar(INPUT_CHECK_DATA_LIMIT_AMOUNT),
              rules->GetLimitInputChar(INPUT_CHECK_DATA_LIMIT_TIME));
    EXPECT_EQ(rules->GetLimitInputChar(INPUT_CHECK_APN_PROFILE_NAME), "[^*/?\\\\|]+");
    EXPECT_EQ(OvLimitChar::GetInstance(), rules);
}

TEST_F(InputRulesTest, UnlockCodeLengthComesFromTheConfiguration)
{
    struct Case {
        const char *configured;  // nullptr: item absent
        const char *pattern;
    };
    // The absent case must come first, because each later case writes the item and nothing removes
    // it again. Absent gives 16; "abc", which is no number, and "-3" both give 0, so that only
    // empty text matches.
    const Case cases[] = {
        {nullptr, "[\\w]{0,16}"},
        {"8", "[\\w]{0,8}"},
        {"abc", "[\\w]{0,0}"},
        {"-3", "[\\w]{0,0}"},
    };
    for (const auto &c : cases) {
        if (c.configured)
            setConfig("PublicConfig", "InputCheckUnlockNetCodeLength", c.configured);
        EXPECT_EQ(rules->GetLimitInputChar(INPUT_CHECK_UNLOCK_CODE), QLatin1String(c.pattern));
    }

    // The loop left "-3" behind, so the length is set to 8 again. "Ab_12345" has exactly eight
    // characters, and the underscore counts as a word character while the hyphen in "12-4" does
    // not.
    setConfig("PublicConfig", "InputCheckUnlockNetCodeLength", "8");
    EXPECT_TRUE(rules->isAcceptable(INPUT_CHECK_UNLOCK_CODE, "Ab_12345"));
    EXPECT_FALSE(rules->isAcceptable(INPUT_CHECK_UNLOCK_CODE, "Ab_123456"));
    EXPECT_FALSE(rules->isAcceptable(INPUT_CHECK_UNLOCK_CODE, "12-4"));
}

TEST_F(InputRulesTest, ValidatorRefusesAPinsNinthCharacter)
{
    QRegularExpressionValidator validator(rules->regularExpression(INPUT_CHECK_PIN));
    int pos = 0;
    QString text = "12+45678";
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);
    text = "123456789";
    // Invalid, not Intermediate: no further typing could make nine characters match, so an input
    // field drops the key press.
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
}

} // namespace
