#pragma once
// What forms and other services may ask of the SMS service.
#include "OvServiceBase.h"

#include "Interface/ISettingFunctors.h"

#include <QString>

class OvServiceSmsInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- SMS settings (every operation answers false without a modem)
    // Copies the modem's SMS configuration held by the adapter into the read-bean.
    virtual bool loadSmsConfig() = 0;
    // Asks the modem to use this SMS centre; on success the read-bean holds it.
    virtual bool saveSmsCenterAddress(const QString &address) = 0;
    // Delivery reports for sent messages on or off.
    virtual bool enableStatusReport(bool on) = 0;
    // Validity period of sent messages, 0 to 3.
    virtual bool saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) = 0;
    // Where newly received messages are stored (0 SIM, 1 PC, 2 third store).
    virtual bool setStorageForNewSms(LOCATION_TYPE store) = 0;
    // Writes the signature (row 1 of SmsSign) with its on/off flag.
    virtual bool saveSignContent(const QString &content, bool enabled) = 0;
    // Reads signature row 1 into the read-bean; false when the row does not exist.
    virtual bool readSignContent() = 0;
    // Reloads the bean's list of unread SIM messages; when there are any, sets the
    // new-message flag and emits signalSmsPlayNewSMS. Returns 1. Until the SMS store
    // is built the list stays as it is.
    virtual int loadUnreadSmsMeSimList() { return 1; }
    // Messages stored on the SIM; 0 until the SMS store is built.
    virtual int getSimSmsCount() { return 0; }
    // Loads the conversations of a box into the read-bean (sorted by time when asked);
    // false until the SMS store is built.
    virtual bool loadAllChatSms(int box, bool sortByTime)
    {
        (void)box;
        (void)sortByTime;
        return false;
    }
};
