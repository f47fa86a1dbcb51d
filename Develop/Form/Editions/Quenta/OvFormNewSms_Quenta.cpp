// The Quenta compose form (see the header).
#include "OvFormNewSms_Quenta.h"

#include "OvServiceSmsInterface.h"

OvFormNewSms_Quenta::OvFormNewSms_Quenta(OvFormBase *parent)
    : OvFormNewSms_R19K(parent)
{
}

void OvFormNewSms_Quenta::sendCustomSmsFromUssdModule()
{
    // The query goes straight to the service, so whatever stands in the compose fields takes no
    // part in the message.
    if (OvServiceSmsInterface *sms = getServiceSms())
        sms->sendSms(QLatin1String(kUsageQueryText), {QLatin1String(kUsageQueryNumber)}, 0);
    showSendingConversation();
}
