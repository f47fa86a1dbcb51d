#pragma once
// The boxes the SMS views show, the SDK's message status and the moves between
// the dustbin and the important box. A stored row's store and kind are the
// database's (LOCATION_TYPE, SMS_EXTEND_TYPE).
#include "OvDbRecordTypes.h"
#include "OvDbText.h" // SmsDateTimeFormat

enum SMS_BOX_TYPE : qint32 {
    SMS_BOX_SIM = 0, // root of the SIM boxes
    SMS_BOX_PC = 1,  // root of the PC boxes
    SMS_BOX_SIM_INBOX = 2,
    SMS_BOX_SIM_OUTBOX = 3,
    SMS_BOX_SIM_DRAFT = 4,
    SMS_BOX_SIM_KIND5 = 5,
    SMS_BOX_PC_INBOX = 6,
    SMS_BOX_PC_OUTBOX = 7,
    SMS_BOX_PC_DRAFT = 8,
    SMS_BOX_PC_KIND5 = 9,
    SMS_BOX_KIND6 = 10,
    SMS_BOX_KIND7 = 11,
    SMS_BOX_IMPORTANT = 12,
    SMS_BOX_DUSTBIN = 13,
    SMS_BOX_REPORT = 14,
    // Boxes of the third store: outside the valid range, no view shows them.
    SMS_BOX_THIRD_INBOX = 15,
    SMS_BOX_THIRD_OUTBOX = 16,
    SMS_BOX_THIRD_DRAFT = 17,
    SMS_BOX_THIRD_KIND5 = 18,
    SMS_BOX_VALID_COUNT = 15,
};

// The message status of the adapter's records (the 27.005 values passed through).
enum SMS_BASIC_TYPE : qint32 {
    SMS_BASIC_UNREAD = 0,
    SMS_BASIC_READ = 1,
    SMS_BASIC_UNSENT = 2,
    SMS_BASIC_SENT = 3,
    SMS_BASIC_NONE = 4,
    SMS_BASIC_REPORT = 5,
};

enum MoveModeBetweenBox : qint32 {
    MOVE_INTO_DUSTBIN = 0,
    MOVE_OUT_OF_DUSTBIN = 1,
    MOVE_INTO_IMPORTANT = 2,
    MOVE_OUT_OF_IMPORTANT = 3,
};
