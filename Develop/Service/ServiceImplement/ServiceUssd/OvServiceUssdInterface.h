#pragma once
// What forms and other services may ask of the USSD service: the user's shortcuts of
// the loaded group, and the dialogue with the network. Sending and cancelling go to the
// device's worker; their outcome arrives through the read-bean's signals.
#include "OvServiceBase.h"

#include <QString>

class OvUssdRecord;

class OvServiceUssdInterface : public OvServiceBase {
    Q_OBJECT
public:
    virtual bool processAddUssdRecord(OvUssdRecord &record) = 0;
    virtual bool processUpdateUssdRecord(int row, OvUssdRecord &record) = 0;
    virtual bool processDeleteUssdRecord(int row) = 0;
    virtual bool processGetUssdRecord(int row) = 0;
    virtual bool processLoadRecordsByGroupId(int groupId) = 0;
    // false when there is no device or the text cannot be sent; otherwise the request is
    // on its way and either an answer or signalUssdRequestNotSent follows.
    virtual bool processSendUssdRequest(const QString &command) = 0;
    virtual bool processCancelUssdRequest() = 0;
};
