/*
 * Translates between the adapter's time stamps and Qt's, and between a message's kind, status,
 * store and box. A kind is a base number that may carry flag bits for the dustbin and the
 * important box; the box is worked out from flags first, then from base number and store. Times
 * going to the adapter pass through the stored text form, so both forms are cut into parts the
 * same way. Inputs without a mapping are logged through notImplemented() and get a fallback value.
 */
#include "OvSmsTool.h"

#include "OvLog.h"
#include "OvSmsBoxKinds.h"

#include <pem/PemCodec.h>

namespace {

bool isEmptyRecord(const KIV_RAX_DATE_TIME &t)
{
    return t.year == 1971 && t.month == 1 && t.day == 1 && t.hour == 0 && t.minute == 0 && t.second == 0 &&
           t.spare == 0 && t.timeZone == 0;
}

// The six parts as a local date-time; null when they name no such moment (a
// four-digit year is required, as the stored text form has).
QDateTime fromParts(int year, int month, int day, int hour, int minute, int second)
{
    // QDate accepts years beyond 9999, so the limit needs its own test. The day is checked against
    // the month by QDate: 30 February gives a null result.
    if (year > 9999)
        return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

uint16_t partAt(const QString &text, int position, int length)
{
    bool ok = false;
    // mid() past the end gives an empty text, for which toUInt() fails, so a short text yields 0
    // for its missing parts. Values above 65535 also give 0 instead of being cut to 16 bits.
    const uint value = text.mid(position, length).toUInt(&ok, 10);
    return ok && value <= 0xFFFF ? uint16_t(value) : 0;
}

void notImplemented(int line, int value)
{
    OvWriteNotImplementLog(QStringLiteral(__FILE__), line, QString::number(value));
}

} // namespace

QDateTime OvSmsTool::kivRaxDateTimeToQDateTime(const KIV_RAX_DATE_TIME &t)
{
    if (isEmptyRecord(t))
        return {};
    if (t.year < 1900 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return {};
    return fromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

QDateTime OvSmsTool::kvRaxDateTimeToQDateTime(const _KV_RAX_DATE_TIME &t)
{
    return fromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

KIV_RAX_DATE_TIME OvSmsTool::qStringToKivRaxDateTime(const QString &text)
{
    KIV_RAX_DATE_TIME out;
    if (text.isEmpty())
        return out;
    // The separators are skipped, not checked: in "2024-05-06 07:08:09" the month is read at 5,
    // the day at 8 and the hour at 11.
    out.year = partAt(text, 0, 4);
    out.month = partAt(text, 5, 2);
    out.day = partAt(text, 8, 2);
    out.hour = partAt(text, 11, 2);
    out.minute = partAt(text, 14, 2);
    out.second = partAt(text, 17, 2);
    return out;
}

KIV_RAX_DATE_TIME OvSmsTool::qDateTimeToKivRaxDateTime(const QDateTime &time)
{
    // An invalid time is passed on as empty text and so becomes the empty record.
    return qStringToKivRaxDateTime(time.isValid() ? time.toString(SmsDateTimeFormat) : QString());
}

// Kinds 17, 33 and 49 are kind 1 with 16, 32 or both added, and share its status; 2 to 5 follow
// the same pattern. The added bits are lost: 1 and 17 both come back from basicType2ExtendType()
// as SMS_EXTEND_READ.
SMS_BASIC_TYPE OvSmsTool::extendType2BasicType(SMS_EXTEND_TYPE kind)
{
    switch (int(kind)) {
    case 0:
        return SMS_BASIC_NONE;
    case 1: case 17: case 33: case 49:
        return SMS_BASIC_READ;
    case 2: case 18: case 34: case 50:
        return SMS_BASIC_UNREAD;
    case 3: case 5: case 19: case 21: case 35: case 37: case 51: case 53:
        return SMS_BASIC_SENT;
    case 4: case 20: case 36: case 52:
        return SMS_BASIC_UNSENT;
    case 64:
        return SMS_BASIC_REPORT;
    default:
        notImplemented(__LINE__, kind);
        return SMS_BASIC_NONE;
    }
}

SMS_EXTEND_TYPE OvSmsTool::basicType2ExtendType(SMS_BASIC_TYPE status)
{
    switch (status) {
    case SMS_BASIC_UNREAD:
        return SMS_EXTEND_UNREAD;
    case SMS_BASIC_READ:
        return SMS_EXTEND_READ;
    case SMS_BASIC_UNSENT:
        return SMS_EXTEND_UNSENT;
    case SMS_BASIC_SENT:
        return SMS_EXTEND_SENT;
    case SMS_BASIC_NONE:
        return SMS_EXTEND_TYPE(0);
    case SMS_BASIC_REPORT:
        return SMS_EXTEND_STATUS_REPORT;
    default:
        notImplemented(__LINE__, status);
        return SMS_EXTEND_TYPE(0);
    }
}

SMS_BOX_TYPE OvSmsTool::getBoxFromExtendType(SMS_EXTEND_TYPE kind, LOCATION_TYPE location)
{
    // The flags come before the store: flagged and report rows live in PC boxes.
    if (kind & SMS_EXTEND_STATUS_REPORT)
        return SMS_BOX_REPORT;
    // Tested before the important flag, so a message carrying both is shown in the dustbin.
    if (kind & SMS_EXTEND_FLAG_DUSTBIN)
        return SMS_BOX_DUSTBIN;
    if (kind & SMS_EXTEND_FLAG_IMPORTANT)
        return SMS_BOX_IMPORTANT;
    if (kind == SMS_EXTEND_7)
        return SMS_BOX_KIND7;
    if (kind == SMS_EXTEND_6)
        return SMS_BOX_KIND6;
    if (kind == 0) {
        notImplemented(__LINE__, kind);
        return SMS_BOX_PC;
    }
    // Inbox, outbox, drafts and the kind-5 box of each store, in that order.
    const auto inStore = [&](SMS_BOX_TYPE inbox, SMS_BOX_TYPE fallback, int line) {
        switch (int(kind)) {
        case 1: case 2:
            return inbox;
        case 3: case 4: case 5:
            // Relies on each store's four boxes being numbered in sequence. For the PC inbox, 6,
            // kind 3 gives 7 (outbox), kind 4 gives 8 (draft) and kind 5 gives 9. Renumbering
            // SMS_BOX_TYPE breaks this.
            return SMS_BOX_TYPE(inbox + kind - 2);
        default:
            notImplemented(line, kind);
            return fallback;
        }
    };
    switch (location) {
    case LOCATION_SIM:
        // The line is passed in so that the log names the store's branch, not the shared lambda.
        return inStore(SMS_BOX_SIM_INBOX, SMS_BOX_SIM, __LINE__);
    case LOCATION_PC:
        return inStore(SMS_BOX_PC_INBOX, SMS_BOX_PC, __LINE__);
    case LOCATION_THIRD:
        return inStore(SMS_BOX_THIRD_INBOX, SMS_BOX_SIM, __LINE__);
    default:
        notImplemented(__LINE__, location);
        return SMS_BOX_PC;
    }
}

LOCATION_TYPE OvSmsTool::getLocationOfBoxType(SMS_BOX_TYPE box)
{
    switch (box) {
    case SMS_BOX_SIM: case SMS_BOX_SIM_INBOX: case SMS_BOX_SIM_OUTBOX: case SMS_BOX_SIM_DRAFT: case SMS_BOX_SIM_KIND5:
        return LOCATION_SIM;
    case SMS_BOX_PC: case SMS_BOX_PC_INBOX: case SMS_BOX_PC_OUTBOX: case SMS_BOX_PC_DRAFT: case SMS_BOX_PC_KIND5:
    case SMS_BOX_KIND6: case SMS_BOX_KIND7: case SMS_BOX_IMPORTANT: case SMS_BOX_DUSTBIN: case SMS_BOX_REPORT:
        return LOCATION_PC;
    default:
        notImplemented(__LINE__, box);
        return LOCATION_PC;
    }
}

bool OvSmsTool::isValidBoxType(SMS_BOX_TYPE box)
{
    // The count has the same value, 15, as SMS_BOX_THIRD_INBOX, so the third store's boxes fall
    // just outside.
    return box >= 0 && box < SMS_BOX_VALID_COUNT;
}

SMS_EXTEND_TYPE OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(SMS_EXTEND_TYPE kind, MoveModeBetweenBox mode)
{
    switch (mode) {
    case MOVE_INTO_DUSTBIN:
        // Only the one flag changes. An important message put into the dustbin keeps its important
        // flag and returns to the important box when it is taken out.
        return SMS_EXTEND_TYPE(kind | SMS_EXTEND_FLAG_DUSTBIN);
    case MOVE_OUT_OF_DUSTBIN:
        return SMS_EXTEND_TYPE(kind & ~SMS_EXTEND_FLAG_DUSTBIN);
    case MOVE_INTO_IMPORTANT:
        return SMS_EXTEND_TYPE(kind | SMS_EXTEND_FLAG_IMPORTANT);
    case MOVE_OUT_OF_IMPORTANT:
        return SMS_EXTEND_TYPE(kind & ~SMS_EXTEND_FLAG_IMPORTANT);
    default:
        return SMS_EXTEND_READ;
    }
}

QVector<SMS_EXTEND_TYPE> OvSmsTool::getExtendTypeVecFromBoxType(SMS_BOX_TYPE box)
{
    // An invalid box is only logged here; the lookup below still runs and decides the result.
    if (!isValidBoxType(box))
        notImplemented(__LINE__, box);
    return OvSmsBoxKinds::kindsOf(box);
}
