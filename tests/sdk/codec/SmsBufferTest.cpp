// The long-SMS part store: parts out of order, again, at once, across
// restarts, and two messages whose starting keys coincide.
#include "TempRoot.h"
#include "codec/SmsPduDecoder.h"
#include "codec/SmsPduEncoder.h"
#include "services/SmsBuffer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using SmsBufferTest = pemtest::TempRootTest;

// The PDUs of a long DELIVER message from `from` with the reference.
std::vector<std::string> longMessage(const std::string& from, u8 reference, const std::wstring& text) {
    SmsEncodeRequest request;
    request.destination = from;
    request.type = KV_SMS_TYPE_DELIVER;
    SmsEncodeOptions options;
    options.reference = reference;
    std::vector<std::string> pdus;
    const auto parts = SMS_EncodePdu(request, SMS_SplitSmsContent(text, 0), options);
    for (const auto& p : parts.value()) pdus.push_back(p.pdu);
    return pdus;
}

SmsBufferInfo partOf(const std::string& pdu) {
    SMS_PDU_INFO_T info;
    EXPECT_TRUE(SMS_DecodePdu(pdu, info));
    SmsBufferInfo part;
    SMB_CreateSmsBufferInfo(info, 1, pdu, part);
    return part;
}

int rows(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(SMB_DATABASE_FILE, &db);
    sqlite3_stmt* stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

const std::wstring kThreeParts(400, L'x');

TEST_F(SmsBufferTest, KeyFollowsTypeReferenceGroupAndDigits) {
    EXPECT_EQ(SMB_ComputeKey(0x04, 12, 1, "+12345"), 155u);
    EXPECT_EQ(SMB_ComputeKey(0x02, 12, 1, "+12345"), 157u);
    EXPECT_EQ(SMB_ComputeKey(0x00, 0, 1, "1A2"), 128u + 4u);
    EXPECT_EQ(SMB_ComputeKey(0x00, 0, 0, "Vodafone"), 0u);

    SMS_PDU_INFO_T single;
    single.total = 1;
    SmsBufferInfo part;
    EXPECT_EQ(SMB_CreateSmsBufferInfo(single, 1, "00", part), 1u);
    EXPECT_EQ(part.m_IsConcatenated, 0);
}

TEST_F(SmsBufferTest, PartsOutOfOrderAndAgainAreCountedOnce) {
    const auto pdus = longMessage("+12345", 12, kThreeParts);
    ASSERT_EQ(pdus.size(), 3u);
    std::vector<int> counts;
    for (int i : {1, 0, 1, 2}) {
        auto part = partOf(pdus[i]);
        counts.push_back(SMB_AddConcatenatedSms(part));
        EXPECT_EQ(part.m_SmsIndex, 155u);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(SMB_GetSmsBufferPDUCount(155), 3);
    EXPECT_EQ(SMB_GetSmsBufferConcatSmsCount(155), 3);
    EXPECT_EQ(SMB_GetSmsBufferPDU(155, 2).value(), pdus[1]);
    EXPECT_FALSE(SMB_GetSmsBufferPDU(155, 4));
    EXPECT_EQ(SMB_GetSmsBufferConcatSmsCount(999), 0);

    EXPECT_TRUE(SMB_DeleteSmsBuffer(155));
    EXPECT_EQ(SMB_GetSmsBufferPDUCount(155), 0);
    EXPECT_EQ(SMB_GetSmsBufferConcatSmsCount(155), 3);  // the total row stays
}

// +12345 and +54321 have the same digit sum: with one reference both start
// at key 155, and the second message moves to the next free key.
TEST_F(SmsBufferTest, SameReferenceFromSendersWithEqualDigitSumsStaysApart) {
    const auto a = longMessage("+12345", 12, kThreeParts);
    const auto b = longMessage("+54321", 12, std::wstring(400, L'y'));
    auto a1 = partOf(a[0]), b1 = partOf(b[0]), a2 = partOf(a[1]), b2 = partOf(b[1]);
    EXPECT_EQ(SMB_AddConcatenatedSms(a1), 1);
    EXPECT_EQ(SMB_AddConcatenatedSms(b1), 1);
    EXPECT_EQ(SMB_AddConcatenatedSms(a2), 2);
    EXPECT_EQ(SMB_AddConcatenatedSms(b2), 2);
    EXPECT_EQ(a1.m_SmsIndex, 155u);
    EXPECT_EQ(b1.m_SmsIndex, 156u);
    EXPECT_EQ(b2.m_SmsIndex, 156u);
    EXPECT_EQ(SMB_GetSmsBufferPDU(156, 2).value(), b[1]);

    // Once the first message is joined and removed, the second keeps its key.
    SMB_DeleteSmsBuffer(155);
    auto b3 = partOf(b[2]);
    EXPECT_EQ(SMB_AddConcatenatedSms(b3), 3);
    EXPECT_EQ(b3.m_SmsIndex, 156u);
}

// The parts are people's messages: under an open umask the store and the journal
// it writes beside it are still its owner's only, and an older store left readable
// by others is closed to them. The journal is seen while a reader keeps the store's
// write from ending.
TEST_F(SmsBufferTest, StoreAndJournalAreOwnerOnlyUnderAnOpenUmask) {
    const mode_t oldMask = ::umask(022);
    const auto mode = [this](const char* name) {
        struct stat st {};
        return ::stat(root.file(name).c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const auto pdus = longMessage("+12345", 12, kThreeParts);
    auto first = partOf(pdus[0]);
    EXPECT_EQ(SMB_AddConcatenatedSms(first), 1);
    EXPECT_EQ(mode(SMB_DATABASE_FILE), 0600);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(SMB_DATABASE_FILE, &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM smsbuf;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread writer([&] {
        auto second = partOf(pdus[1]);
        EXPECT_EQ(SMB_AddConcatenatedSms(second), 2);
    });
    int journalMode = -1;
    for (int i = 0; i < 400 && journalMode < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        journalMode = mode("PemSdk.db-journal");
    }
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    writer.join();
    EXPECT_EQ(journalMode, 0600);

    ASSERT_EQ(::chmod(root.file(SMB_DATABASE_FILE).c_str(), 0644), 0);
    EXPECT_EQ(SMB_GetSmsBufferPDUCount(155), 2);
    EXPECT_EQ(mode(SMB_DATABASE_FILE), 0600);
    ::umask(oldMask);
}

TEST_F(SmsBufferTest, PartsSurviveARestartInTheFile) {
    const auto pdus = longMessage("+12345", 12, kThreeParts);
    auto first = partOf(pdus[0]);
    SMB_AddConcatenatedSms(first);
    // Nothing is held open: another connection (a new process) sees the row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM smsbuf WHERE smsindex = '155' AND pduindex = 'SMS_PDU_1'"), 1);
    EXPECT_EQ(rows("SELECT pducount FROM smscount WHERE smsindex = '155'"), 3);
    auto second = partOf(pdus[1]);
    EXPECT_EQ(SMB_AddConcatenatedSms(second), 2);
}

TEST_F(SmsBufferTest, TablesAreMadeInAFileWithoutThem) {
    root.write(SMB_DATABASE_FILE, "");
    auto part = partOf(longMessage("+12345", 12, kThreeParts)[0]);
    EXPECT_EQ(SMB_AddConcatenatedSms(part), 1);
    EXPECT_EQ(SMB_GetSmsBufferPDUCount(155), 1);
}

TEST_F(SmsBufferTest, PduTextIsStoredVerbatim) {
    auto part = partOf(longMessage("+12345", 12, kThreeParts)[0]);
    part.m_PduBuf = "'); DROP TABLE smsbuf; --";
    EXPECT_EQ(SMB_AddConcatenatedSms(part), 1);
    EXPECT_EQ(SMB_GetSmsBufferPDU(155, 1).value(), part.m_PduBuf);
}

TEST_F(SmsBufferTest, PartsArrivingAtOnceAreAllKept) {
    constexpr int kMessages = 8;
    std::vector<std::vector<std::string>> messages;
    for (int m = 0; m < kMessages; ++m) messages.push_back(longMessage("+1" + std::to_string(m), 100 + m, kThreeParts));
    std::vector<std::thread> threads;
    for (int part = 0; part < 3; ++part) {
        threads.emplace_back([&, part] {
            for (const auto& pdus : messages) {
                auto p = partOf(pdus[part]);
                EXPECT_GT(SMB_AddConcatenatedSms(p), 0);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM smsbuf"), 3 * kMessages);
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT smsindex) FROM smsbuf"), kMessages);
}

}  // namespace
