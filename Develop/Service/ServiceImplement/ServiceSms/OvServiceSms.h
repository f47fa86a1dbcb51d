#pragma once
// Stand-in for the SMS service until it is built: every request answers "not available".
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSms : public OvServicePlaceholder<OvServiceSmsInterface, OvServiceSmsBeanForUiRead> {
    Q_OBJECT
public:
    bool loadSmsConfig() override { return false; }
    bool saveSmsCenterAddress(const QString &) override { return false; }
    bool enableStatusReport(bool) override { return false; }
    bool saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN) override { return false; }
    bool setStorageForNewSms(LOCATION_TYPE) override { return false; }
    bool saveSignContent(const QString &, bool) override { return false; }
    bool readSignContent() override { return false; }
};
