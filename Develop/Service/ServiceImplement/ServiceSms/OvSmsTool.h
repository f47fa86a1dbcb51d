#pragma once
// Mappings between a stored message's store and kind, the boxes the views show and
// the SDK's message status, and conversions of the adapter's time stamps. Static
// functions without state, callable from any thread; an unknown input writes one
// not-implemented record and gives the fallback of its function.
#include "OvSmsTypes.h"

#include "RaxTeleTypes.h"

#include <QDateTime>
#include <QVector>

struct _KV_RAX_DATE_TIME;

class OvSmsTool {
public:
    OvSmsTool() = delete;

    // Null for the empty record (1971-01-01 00:00:00, no trailing fields), for a
    // part out of range and for a day the month lacks; parts are local time.
    static QDateTime kivRaxDateTimeToQDateTime(const KIV_RAX_DATE_TIME &time);
    static QDateTime kvRaxDateTimeToQDateTime(const _KV_RAX_DATE_TIME &time);
    // Reads "yyyy-MM-dd HH:mm:ss" by position; empty text gives the empty record,
    // a part that is missing or no number gives 0.
    static KIV_RAX_DATE_TIME qStringToKivRaxDateTime(const QString &text);
    static KIV_RAX_DATE_TIME qDateTimeToKivRaxDateTime(const QDateTime &time);

    static SMS_BASIC_TYPE extendType2BasicType(SMS_EXTEND_TYPE kind);
    static SMS_EXTEND_TYPE basicType2ExtendType(SMS_BASIC_TYPE status);
    static SMS_BOX_TYPE getBoxFromExtendType(SMS_EXTEND_TYPE kind, LOCATION_TYPE location);
    static LOCATION_TYPE getLocationOfBoxType(SMS_BOX_TYPE box);
    // Boxes 0 to 14.
    static bool isValidBoxType(SMS_BOX_TYPE box);
    static SMS_EXTEND_TYPE getDestExtendTypeForMoveSmsBetweenBox(SMS_EXTEND_TYPE kind, MoveModeBetweenBox mode);
    static QVector<SMS_EXTEND_TYPE> getExtendTypeVecFromBoxType(SMS_BOX_TYPE box);
};
