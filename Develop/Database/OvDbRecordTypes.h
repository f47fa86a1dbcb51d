#pragma once
// Codes the SMS, contact and call-log rows store as decimal text.
#include "OvStoreTypes.h"

#include <QtGlobal>

// The state of a message; the important and dustbin flags are added to a low state.
enum SMS_EXTEND_TYPE : qint32 {
    SMS_EXTEND_READ = 1,
    SMS_EXTEND_UNREAD = 2,
    SMS_EXTEND_SENT = 3,
    SMS_EXTEND_UNSENT = 4,
    SMS_EXTEND_5 = 5,
    SMS_EXTEND_6 = 6,
    SMS_EXTEND_7 = 7,
    SMS_EXTEND_FLAG_IMPORTANT = 0x10,
    SMS_EXTEND_FLAG_DUSTBIN = 0x20,
    SMS_EXTEND_STATUS_REPORT = 64,
};

enum SmsSendStatus : qint32 {
    SMS_SEND_SENDING = 0,
    SMS_SEND_SENT = 1,
    SMS_SEND_FAILED = 2,
};

enum CALL_RECORD_TYPE : qint32 {
    CALL_RECORD_MISSED = 0,
    CALL_RECORD_RECEIVED = 1,
    CALL_RECORD_DIALLED = 2,
    CALL_RECORD_NONE = 3,
};

// A contact of the desktop contact exchange, as the contact row reads it.
struct _OUTLOOK_RECORD {
    wchar_t name[256];
    char mobileNumber[256];
    char homeNumber[256];
    char officeNumber[256];
    char email[256];
};
