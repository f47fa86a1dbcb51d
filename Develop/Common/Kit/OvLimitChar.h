#pragma once
// The one table of input rules of the GUI: a regular-expression pattern per kind of field.
#include <QRegularExpression>
#include <QString>

enum Input_Check_Type : int {
    INPUT_CHECK_NONE = 0,
    INPUT_CHECK_DIGITS = 1,
    INPUT_CHECK_EMAIL = 2,
    INPUT_CHECK_CONTACT_NUMBER = 3,
    INPUT_CHECK_APN = 4,
    INPUT_CHECK_APN_PROFILE_NAME = 5,
    INPUT_CHECK_DIAL_NUMBER = 6,
    INPUT_CHECK_PIN = 7,
    INPUT_CHECK_DIGITS_12 = 8,
    INPUT_CHECK_UNUSED_9 = 9,
    INPUT_CHECK_NUMBER_CHAR = 10,
    INPUT_CHECK_POSITIVE_INTEGER = 11,
    INPUT_CHECK_CONTACT_NAME = 12,
    INPUT_CHECK_CHAT_SEARCH = 13,
    INPUT_CHECK_SMS_RECIPIENTS = 14,
    INPUT_CHECK_SEARCH_NUMBER = 15,
    INPUT_CHECK_UNLOCK_CODE = 16,
    INPUT_CHECK_DATA_LIMIT_AMOUNT = 17,
    INPUT_CHECK_DATA_LIMIT_TIME = 18,
    INPUT_CHECK_GROUP_NAME = 19,
    INPUT_CHECK_NAME_40 = 20,
    INPUT_CHECK_PHONE_NUMBER = 21,
    INPUT_CHECK_NO_SEPARATORS = 22,
};

class OvLimitChar
{
public:
    static OvLimitChar *GetInstance();

    // The pattern of a kind; empty for kinds 0 and 9 and for every value outside 0..22.
    QString GetLimitInputChar(Input_Check_Type type) const;

    // The pattern of the network unlock code, its length read from the configuration
    // (PublicConfig/InputCheckUnlockNetCodeLength, default "16") at every call.
    QString setInputCheckUnlockCodeLength() const;

    // Pure: the pattern of a kind with the given unlock-code length.
    static QString patternFor(int type, int unlockCodeLength);

    // The case-sensitive expression of a kind, for a validator or a whole-text check.
    QRegularExpression regularExpression(Input_Check_Type type) const;
    // Whether the whole text matches the kind's pattern.
    bool isAcceptable(Input_Check_Type type, const QString &text) const;

    OvLimitChar(const OvLimitChar &) = delete;
    OvLimitChar &operator=(const OvLimitChar &) = delete;

private:
    OvLimitChar() = default;
};
