// The SMS entity against records the real adapter made through the SDK libraries
// from the simulated modem: a message read from the SIM, a delivery report and a
// class-0 time stamp, each converted to the entity and back.
#include "AdapterFixture.h"
#include "OvSmsEntity.h"
#include "OvSmsTool.h"

namespace adaptertest {
namespace {

using modemsim::ModemState;

// SMS-DELIVER from +27838890001, "hellohello", stamped 99-03-29 15:16:59 (the
// SDK reads the two-digit year as 2099); the same as class 0.
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
const std::string kClass0 = "07917283010010F5040BC87238880900F10010993092516195800AE8329BFD4697D9EC37";
// The two-digit year 99 is read within five years ahead of the clock: 1999.
const QDateTime kStamp(QDate(1999, 3, 29), QTime(15, 16, 59));

class SmsEntitySimTest : public AdapterMessagingSimTest {};

TEST_F(SmsEntitySimTest, SimMessageBecomesAnEntityAndGoesBackUnchanged)
{
    CFunctorManager *f = startMessaging();
    ASSERT_NE(f, nullptr);
    sim->withState([&](ModemState &s) { s.sms.receive(kDeliver); }); // on the SIM before the read
    readAll(f);
    const auto collected = f->Sms().GetSmsCollect();
    ASSERT_EQ(collected.size(), 1u);
    const KIV_RAX_SMS_INFO &info = collected.begin()->second;

    OvSmsEntity e;
    e.fromKivSmsInfo(info);
    EXPECT_EQ(e.getSmsNumber(), QStringLiteral("27838890001"));
    EXPECT_EQ(e.getContent(), QStringLiteral("hellohello"));
    EXPECT_EQ(e.getSmsTime(), kStamp) << e.getSmsTime().toString(SmsDateTimeFormat).toStdString();
    EXPECT_EQ(e.getLocation(), LOCATION_SIM);
    EXPECT_EQ(e.getExtendBoxType(), SMS_EXTEND_UNREAD);
    EXPECT_EQ(e.getBoxType(), SMS_BOX_SIM_INBOX);
    EXPECT_EQ(e.getSmsSendStatus(), SMS_SEND_SENT);
    EXPECT_EQ(e.getComplexIndex(), QString::number(info.m_ComplexIndex));
    EXPECT_TRUE(e.getShouldSaveSmsFlag());

    const KIV_RAX_SMS_INFO back = e.toKivSmsInfo();
    EXPECT_EQ(back.m_ComplexIndex, info.m_ComplexIndex);
    EXPECT_EQ(back.m_Location, info.m_Location);
    EXPECT_EQ(back.m_Status, info.m_Status);
    EXPECT_EQ(back.m_Number, info.m_Number);
    EXPECT_EQ(back.m_Content, info.m_Content);
    EXPECT_EQ(back.m_ReservedData, info.m_ReservedData);
    EXPECT_EQ(back.m_PartsReceived, info.m_PartsReceived);
    EXPECT_EQ(back.m_TotalParts, info.m_TotalParts);
    EXPECT_EQ(back.m_Reference, info.m_Reference);
    EXPECT_EQ(back.m_Language, info.m_Language);
    EXPECT_EQ(back.m_Port, info.m_Port);
    for (auto part : {&KIV_RAX_DATE_TIME::year, &KIV_RAX_DATE_TIME::month, &KIV_RAX_DATE_TIME::day,
                      &KIV_RAX_DATE_TIME::hour, &KIV_RAX_DATE_TIME::minute, &KIV_RAX_DATE_TIME::second})
        EXPECT_EQ(back.m_Time.*part, info.m_Time.*part);

    // Marking it read on the SIM takes the record the entity gives back.
    EXPECT_EQ(f->Sms().SetSms_Read(back), KIV_RAX_ERROR_SUCCESS);
}

TEST_F(SmsEntitySimTest, DeliveryReportAndClassZeroStamp)
{
    CFunctorManager *f = startMessaging();
    ASSERT_NE(f, nullptr);
    readAll(f);
    ASSERT_EQ(f->Sms().SendSmsMesaage(L"+4915112345678", L"report me", 0), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT, 1, 20s));
    const auto reports = f->Sms().GetNewStatusReport();
    ASSERT_EQ(reports.size(), 1u);
    OvSmsEntity report;
    report.fromKivSentReportInfo(reports.begin()->second);
    EXPECT_EQ(report.getSmsNumber(), QStringLiteral("+4915112345678"));
    EXPECT_EQ(report.getContent(), QStringLiteral("1")) << "delivered";
    EXPECT_EQ(report.getBoxType(), SMS_BOX_REPORT);
    EXPECT_TRUE(report.getSmsTime().isValid());
    EXPECT_EQ(report.getSmsTime(), OvSmsTool::kivRaxDateTimeToQDateTime(reports.begin()->second.m_Time));

    arrive(kClass0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK));
    f->Sms().DisposeNewClass0Sms();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_CLASS0_DISPOSED));
    KIV_RAX_CLASS0_SMS_INFO class0;
    f->Sms().GetNewClass0SmsInfo(class0);
    EXPECT_EQ(OvSmsTool::kivRaxDateTimeToQDateTime(class0.m_Time), kStamp);
}

} // namespace
} // namespace adaptertest
