// The SMS entity: its defaults, derived answers, field maps and the conversions to
// and from the adapter's records (records made by hand here; the simulator test
// takes them from the real adapter).
#include "OvCoreTestSupport.h"
#include "OvSmsEntity.h"

#include <gtest/gtest.h>

namespace {

// Sets values on an OvSmsEntity by hand and checks what it answers from them: kind and store
// decide the flags and the box, and the field map hands the values out under text keys. Hand-made
// adapter records are then converted into an entity, and the SMS record back out again. Each test
// builds its own entities, and message() supplies them where little more than kind and store
// matters.
class SmsEntityTest : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp(), so without the explicit call the fixture's own
        // preparation would be skipped; it runs before the log is started.
        ProgramFolderTest::SetUp();
        startLog();
    }
};

// Takes the kind as a plain int and casts it, so a test can pass a combined value such as 0x31.
// The other fields keep their defaults, so the derived answers rest on kind and store alone.
OvSmsEntity message(int kind, LOCATION_TYPE store = LOCATION_PC)
{
    OvSmsEntity e;
    e.setExtendBoxType(SMS_EXTEND_TYPE(kind));
    e.setLocation(store);
    return e;
}

TEST_F(SmsEntityTest, KindsDecideSendDraftAndChat)
{
    // The higher bits of a kind move the message to another box without changing the three flags:
    // 20 is 16 + 4 and answers like draft kind 4 but lies in box 12, not 8; 0x31 is 32 + 16 + 1
    // and answers like kind 1 but lies in box 13, not 6. Both SIM rows are kept out of the chat.
    struct Case {
        int kind;
        LOCATION_TYPE store;
        bool send, draft, chat;
        int box;
    } cases[] = {
        {1, LOCATION_PC, false, false, true, 6},  {2, LOCATION_SIM, false, false, false, 2},
        {3, LOCATION_PC, true, false, true, 7},   {4, LOCATION_PC, true, true, true, 8},
        {20, LOCATION_PC, true, true, true, 12},  {5, LOCATION_SIM, true, false, false, 5},
        {64, LOCATION_PC, false, false, false, 14}, {0x31, LOCATION_PC, false, false, true, 13},
    };
    for (const Case &c : cases) {
        const OvSmsEntity e = message(c.kind, c.store);
        EXPECT_EQ(e.isSendSms(), c.send) << c.kind;
        EXPECT_EQ(e.isDraftSms(), c.draft) << c.kind;
        EXPECT_EQ(e.isChatSms(), c.chat) << c.kind;
        EXPECT_EQ(e.getBoxType(), c.box) << c.kind;
    }
}

TEST_F(SmsEntityTest, NamesCountsAndSearch)
{
    OvSmsEntity e;
    EXPECT_TRUE(e.getShouldSaveSmsFlag());
    EXPECT_EQ(e.getGroupCount(), 1);
    EXPECT_EQ(e.getLocation(), LOCATION_NONE);
    e.setSmsNumber(QStringLiteral("+4915112345678"));
    // With no name set, getName() falls back to the number. toSmsInfoMap() passes that fallback on
    // under key "4", while the record-list map gives the stored name, which is still empty.
    EXPECT_EQ(e.getName(), QStringLiteral("+4915112345678"));
    EXPECT_EQ(e.toSmsInfoMap().value("4").toString(), QStringLiteral("+4915112345678"));
    EXPECT_EQ(e.toSmsInfoMapForRecordList().value("4").toString(), QString());

    // The received count matters only for a concatenated message: 3 parts with 2 received count as
    // 2, but with a total of 0 the 5 received parts are ignored and the count is 1.
    for (auto [total, received, concatenated, real] : {std::tuple{3, 2, true, 2}, {1, 1, false, 1}, {0, 5, false, 1}}) {
        e.setConcatTotalCount(total);
        e.setConcatReceivedCount(received);
        EXPECT_EQ(e.isConcatentedSms(), concatenated) << total;
        EXPECT_EQ(e.getRealSmsCount(), real) << total;
    }

    e.setName(QStringLiteral("ANNA Berg"));
    e.setContent(QStringLiteral("See you AT NOON"));
    // Each hit comes from another field: "anna" from the name, "5112" from inside the number, "at
    // noon" from the content, the two words stored in capitals.
    for (auto [text, hit] : {std::pair{"anna", true}, {"5112", true}, {"at noon", true}, {"bob", false}})
        EXPECT_EQ(e.like(QString::fromLatin1(text)), hit) << text;

    e.setGroupCount(4);
    e.setShouldSaveSmsFlag(false);
    e.Clear();
    // getRealName() is asked because getName() may answer with the number instead of the stored
    // name.
    EXPECT_EQ(e.getRealName(), QStringLiteral("ANNA Berg")) << "Clear keeps the name";
    EXPECT_EQ(e.getGroupCount(), 1);
    EXPECT_TRUE(e.getShouldSaveSmsFlag());
    EXPECT_TRUE(e.getSmsNumber().isEmpty());
}

TEST_F(SmsEntityTest, FieldMapsHoldEveryKey)
{
    // The whole-number entries checked below are 3, 4, 42, 2 and 7, all different, so two swapped
    // keys would fail.
    OvSmsEntity e = message(4);
    e.setID(42);
    e.setSmsNumber(QStringLiteral("555"));
    e.setName(QStringLiteral("Ann"));
    e.setPortraitPath(QStringLiteral("/p/ann.png"));
    e.setContent(QStringLiteral("hi"));
    e.setSmsTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    e.setSmsSendStatus(SMS_SEND_FAILED);
    e.setSmsGroupSmsIdentification(7);
    e.setGroupCount(3);
    const QMap<QString, QVariant> map = e.toSmsInfoMap();
    // The size has to be checked apart: value() on a missing key gives an invalid QVariant, and an
    // extra key would go unnoticed.
    EXPECT_EQ(map.keys().size(), 12);
    EXPECT_EQ(map.value("0").toBool(), true);
    EXPECT_EQ(map.value("1").toString(), QStringLiteral("555"));
    EXPECT_EQ(map.value("2").toInt(), 3);
    EXPECT_EQ(map.value("3").toDateTime(), e.getSmsTime());
    EXPECT_EQ(map.value("4").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(map.value("5").toString(), QStringLiteral("hi"));
    EXPECT_EQ(map.value("6").toBool(), true);
    EXPECT_EQ(map.value("7").toInt(), 4);
    EXPECT_EQ(map.value("8").toInt(), 42);
    EXPECT_EQ(map.value("9").toString(), QStringLiteral("/p/ann.png"));
    EXPECT_EQ(map.value("10").toInt(), 2);
    EXPECT_EQ(map.value("11").toUInt(), 7u);
}

TEST_F(SmsEntityTest, AdapterRecordsConvertBothWays)
{
    KIV_RAX_SMS_INFO info;
    // Above 2147483647, the largest signed 32-bit value, so a detour through int on either way
    // would change it.
    info.m_ComplexIndex = 4000000001u;
    info.m_Location = LOCATION_SIM;
    info.m_Time = {2011, 5, 6, 7, 8, 9, 32, 0};
    info.m_PartsReceived = 2;
    info.m_TotalParts = 3;
    info.m_Reference = 17;
    info.m_Status = 3; // stored sent
    info.m_ReservedData = L"7;8;";
    info.m_Number = L"+4915112345678";
    // The emoji takes two UTF-16 units in a QString but a single wchar_t where that is 32 bits
    // wide, so copying unit by unit would break it there.
    info.m_Content = L"Grüße 😀";
    info.m_ReplaceType = 2;
    info.m_Language = 5;
    info.m_Port = 2948;
    info.m_ShouldSave = 0;

    OvSmsEntity e;
    // Set beforehand to something other than SMS_SEND_SENT, so that a kept state can be told from
    // one written by the conversion.
    e.setSmsSendStatus(SMS_SEND_FAILED);
    e.fromKivSmsInfo(info);
    EXPECT_EQ(e.getComplexIndex(), QStringLiteral("4000000001"));
    EXPECT_EQ(e.getExtendBoxType(), SMS_EXTEND_SENT);
    EXPECT_EQ(e.getSmsSendStatus(), SMS_SEND_FAILED) << "an outgoing SIM message keeps its send state";
    EXPECT_EQ(e.getSmsTime(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(e.getContent(), QString::fromUtf8("Grüße 😀"));
    EXPECT_FALSE(e.getShouldSaveSmsFlag());

    const KIV_RAX_SMS_INFO back = e.toKivSmsInfo();
    EXPECT_EQ(back.m_ComplexIndex, info.m_ComplexIndex);
    EXPECT_EQ(back.m_Location, info.m_Location);
    EXPECT_EQ(back.m_PartsReceived, 2);
    EXPECT_EQ(back.m_TotalParts, 3u);
    EXPECT_EQ(back.m_Reference, 17u);
    EXPECT_EQ(back.m_Status, 3u);
    EXPECT_EQ(back.m_ReservedData, info.m_ReservedData);
    EXPECT_EQ(back.m_Number, info.m_Number);
    EXPECT_EQ(back.m_Content, info.m_Content);
    EXPECT_EQ(back.m_ReplaceType, 2u);
    EXPECT_EQ(back.m_Language, 5u);
    EXPECT_EQ(back.m_Port, 2948u);
    EXPECT_EQ(back.m_ShouldSave, 0);
    EXPECT_EQ(back.m_ServiceCenter, L"");
    EXPECT_EQ(back.m_Time.year, 2011);
    EXPECT_EQ(back.m_Time.spare, 0);

    // The entity is reused on purpose of the check: it still holds SMS_SEND_FAILED, and an
    // incoming status has to replace that with SMS_SEND_SENT.
    info.m_Status = 1;
    info.m_Time = KIV_RAX_DATE_TIME{};
    e.fromKivSmsInfo(info);
    EXPECT_EQ(e.getExtendBoxType(), SMS_EXTEND_READ);
    EXPECT_EQ(e.getSmsSendStatus(), SMS_SEND_SENT);
    EXPECT_FALSE(e.getSmsTime().isValid()) << "no time stamp";

    // Text that is no number as a whole becomes index 0, whether it is empty or only starts with a
    // letter.
    e.setComplexIndex(QString());
    EXPECT_EQ(e.toKivSmsInfo().m_ComplexIndex, 0u);
    e.setComplexIndex(QStringLiteral("x12"));
    EXPECT_EQ(e.toKivSmsInfo().m_ComplexIndex, 0u);
}

TEST_F(SmsEntityTest, DeliveryReportsBecomeReportRows)
{
    // Status classes 0 and 1 become the content "1", classes 2 and 3 the content "0"; the box
    // table turns these into words.
    for (auto [cls, content] : {std::pair{0u, "1"}, {1u, "1"}, {2u, "0"}, {3u, "0"}}) {
        SMS_SEND_REPORT_INFO report;
        report.m_StatusClass = cls;
        report.m_Number = L"+4915112345678";
        report.m_Time = {2020, 3, 4, 5, 6, 7, 0, 0};
        OvSmsEntity e;
        // Old content must be overwritten by the result, not kept or added to.
        e.setContent(QStringLiteral("kept?"));
        e.fromKivSentReportInfo(report);
        EXPECT_EQ(e.getContent(), QString::fromLatin1(content)) << cls;
        EXPECT_EQ(e.getExtendBoxType(), SMS_EXTEND_STATUS_REPORT);
        EXPECT_EQ(e.getLocation(), LOCATION_PC);
        EXPECT_EQ(e.getSmsSendStatus(), SMS_SEND_SENT);
        EXPECT_EQ(e.getBoxType(), SMS_BOX_REPORT);
        EXPECT_EQ(e.getSmsTime(), QDateTime(QDate(2020, 3, 4), QTime(5, 6, 7)));
    }
}

} // namespace
