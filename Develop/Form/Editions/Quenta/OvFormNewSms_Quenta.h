#pragma once
// The Quenta compose form: the R19K one plus the operator's usage query, a fixed
// message sent for the USSD page.
#include "OvFormNewSms_R19K.h"

class OvFormNewSms_Quenta : public OvFormNewSms_R19K {
    Q_OBJECT
public:
    static constexpr const char *kUsageQueryText = "3GUSE";
    static constexpr const char *kUsageQueryNumber = "121";

    explicit OvFormNewSms_Quenta(OvFormBase *parent = nullptr);

public slots:
    // Sends "3GUSE" to "121" and shows the conversation page, as after a user's send.
    void sendCustomSmsFromUssdModule();
};
