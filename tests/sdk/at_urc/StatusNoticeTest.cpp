// The status notice handlers without anything registered: they parse, drop
// the values and report a missing record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "at/urc/AtNotifyStatus.h"

namespace {

using Handler = int (*)(AT_RES_T*);

TEST(StatusNotice, WithoutRegisteredFunctionsHandlersOnlyParse)
{
    auto record = std::make_unique<AT_RES_T>();
    std::memset(record.get(), 0, sizeof(AT_RES_T));
    std::strcpy(record->text, "1,\"00C3\",\"0010\"");
    record->length = std::strlen(record->text);
    const Handler handlers[] = {CREG_Notify,     ZMCON_Notify,      ZMCONV6_Notify,   CON_STATUS_Notify,
                                IPDPACT_Notify,  ZUNSUPPORT_Notify, ZMTIME_Notify,    ZGPSR_Notify,
                                ZGPSERROR_Notify, ZGMEASURE_Notify, GPSEVENT_Notify,  ZGPS_XTRA_VALID_Notify,
                                ZGPS_XTRA_FILE_DOWN_Notify, HRSSILVL_Notify, MODE_Notify, SIMST_Notify};
    for (Handler h : handlers) {
        EXPECT_EQ(h(record.get()), 0);
        EXPECT_EQ(h(nullptr), 1);
    }
    EXPECT_STREQ(record->text, "1,\"00C3\",\"0010\""); // parsed from a copy
    // These three never look at the record.
    EXPECT_EQ(ZDONR_Notify(nullptr), 0);
    EXPECT_EQ(ZPASR_Notify(nullptr), 0);
    EXPECT_EQ(ZGPS_XTRA_TIME_INJEC_Notify(nullptr), 0);
}

} // namespace
