// The SMS service in-process against the simulated modem: initialisation and
// its retries, store selection, the service centre, writing, changing a
// status without losing the message, full stores, sending with the network
// refresh kept off the modem, and the CDMA texts. Every exchange goes through
// the real executors, AT transport and serial device.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "ServiceFixture.h"
#include "at/transport/AtTransport.h"
#include "services/NetworkTiming.h"
#include "services/Network_Access_Service.h"
#include "services/SmsSendingFlag.h"
#include "services/Sms_Service.h"

namespace {

using namespace pemtest::services;
using modemsim::Form;
using modemsim::ModemState;
using modemsim::Reply;

// These tests call the KVS_ functions in the test's own process and compare the AT lines the modem
// heard, its stored messages and the return codes. A test calls start() or startCdma(), then
// KVS_InitSmsService(), and clears the transcript before the step whose exact lines it checks.
// Modem answers are bent with setHandler(), failNext(), setDelay() or setNoAnswer(), while store()
// and messages() reach its memory without an AT line. Timings are process-wide settings, shortened
// where a test would wait for real pauses and lengthened where it must catch one.
const std::string kSubmit = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";

// Holds the start and stop sequences and the helpers that look into the modem. The services keep
// process-wide state, so TearDown() must end them before the next test initialises them again.
class SmsService : public ServiceSimTest {
protected:
    // config.ini is written before the device is opened, so its settings are in place for all that
    // follows. The transcript is cleared last, so a test sees only the commands it caused itself.
    void start(const std::string& profile = {}, const std::string& config = {})
    {
        root.write("config.ini", "[SMS_FEATURE]\n" + config);
        startModem(profile);
        // Reads the whole timing and changes one field, which leaves the other values as they
        // were.
        auto timing = pem::services::serviceTiming();
        timing.smsStoreRetryPause = 1ms;
        pem::services::setServiceTiming(timing);
        ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
        sim->clearTranscript();
    }
    // A CDMA modem opened; its card taken as ready (the start-up of CDMA
    // modems is not this service's).
    void startCdma()
    {
        root.write("config.ini", "[SMS_FEATURE]\n");
        startModem("[device]\nfamily = cdma\n");
        open();
        // Sets by hand the two states that the skipped start-up would otherwise have to establish.
        KVS_SetDeviceOnline(1);
        KVS_SetPinReady(1);
        sim->clearTranscript();
    }
    // Runs after each test, also where a service was never started, so the results of the two
    // calls are ignored. Both services end before the base class takes its turn, and the network
    // timing goes back to its defaults because one test shortens it.
    void TearDown() override
    {
        KVS_UninitSmsService();
        KVS_UninitNetWorkService();
        pem::services::network::setNetworkTiming({});
        ServiceSimTest::TearDown();
    }
    // Writes into the modem's memory directly and replaces whatever is at that index; the
    // transcript stays untouched.
    void store(const std::string& mem, int index, int stat, const std::string& pdu)
    {
        sim->withState([&](ModemState& s) { s.sms.store(mem)->messages[index] = {stat, pdu}; });
    }
    // Looks every 10 ms, up to 500 times, so it gives up after about 5 seconds. It asks for at
    // least n because background passes may add more lines between two looks.
    bool waitForCount(const std::string& line, size_t n)
    {
        for (int i = 0; i < 500; ++i) {
            if (countCommands(line) >= n) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Returns a copy taken inside withState(), so the caller can compare it while the modem goes
    // on.
    std::map<int, modemsim::SmsMessage> messages(const std::string& mem)
    {
        std::map<int, modemsim::SmsMessage> out;
        sim->withState([&](ModemState& s) { out = s.sms.store(mem)->messages; });
        return out;
    }
};

TEST_F(SmsService, InitialisationRetriesTheStoreQueryThenSetsPduMode)
{
    start({}, "TIMER_CPMS.MAXNUM = 2\n");
    // The service is not initialised yet, and that is reported even though the output pointers are
    // null.
    EXPECT_EQ(KVS_GetSMS(0, 1, nullptr, nullptr, nullptr, nullptr), PEM_ERROR_NOT_INITIALIZED);
    sim->setHandler("+CPMS", Form::Read, [](ModemState&, const modemsim::Request&) { return Reply::cms(314); });
    EXPECT_EQ(KVS_InitSmsService(), PEM_ERROR_SMS_NOT_SUPPORTED);
    // A MAXNUM of 2 counts the retries, not the tries: one first query and two more make 3.
    EXPECT_EQ(countCommands("AT+CPMS?"), 3u);
    // PDU mode is set only after the store query has succeeded.
    EXPECT_EQ(countCommands("AT+CMGF=0"), 0u);

    // Replaces the refusing handler. The failed initialisation must leave the service able to
    // start without an Uninit call in between.
    sim->setHandler("+CPMS", Form::Read, [](ModemState&, const modemsim::Request&) {
        return Reply::ok({"+CPMS: \"SM\",0,30,\"SM\",0,30,\"SM\",0,30"});
    });
    sim->clearTranscript();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CPMS?", "AT+CMGF=0"}));
    EXPECT_EQ(KVS_InitSmsService(), PEM_ERROR_INITIALIZED);
    ASSERT_EQ(KVS_UninitSmsService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KVS_UninitSmsService(), PEM_ERROR_NOT_INITIALIZED);
}

// Regression: a modem pulled during start-up left the store query retrying
// 255 times a second apart, so the port monitor's join (and quit) hung for minutes.
TEST_F(SmsService, StoreQueryTriesEndAtOnceOnUnplugCloseOrCancel)
{
    start();
    auto timing = pem::services::serviceTiming();
    // With a pause of 60 s, the stop is sure to fall between the first query and the second.
    timing.smsStoreRetryPause = 60s;
    pem::services::setServiceTiming(timing);
    // Three ways to end the wait: the device goes away, the program closes it, or the running
    // command is cancelled.
    const std::vector<std::pair<const char*, std::function<void()>>> stops = {
        {"unplug", [this] { sim->unplug(); }},
        {"close", [] { KVS_CloseDevice(); }},
        {"cancel", [] { CancelSendCmd(); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        // Each way of stopping leaves the device in a different state, so every pass closes it if
        // needed, plugs it in again and starts afresh.
        if (KVS_IsDeviceOpened()) KVS_CloseDevice();
        sim->replug();
        ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
        sim->setHandler("+CPMS", Form::Read, [](ModemState&, const modemsim::Request&) { return Reply::cms(314); });
        sim->clearTranscript();
        // The initialisation blocks in its pause, so it runs on a thread of its own while this one
        // stops it.
        auto init = std::async(std::launch::async, [] { return KVS_InitSmsService(); });
        // The stop must come after the first query has gone out, or the pause would not be what it
        // ends.
        ASSERT_TRUE(waitForCount("AT+CPMS?", 1));
        stop();
        // Without the stop the tries would last hours.
        ASSERT_EQ(init.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(init.get(), PEM_ERROR_FALSE);
        // Still one query: the stop ends the tries and not just the current pause.
        EXPECT_EQ(countCommands("AT+CPMS?"), 1u);
        // The service counts as not initialised, which is what lets the next pass call
        // KVS_InitSmsService() again.
        EXPECT_EQ(KVS_IsSmsInit(), 0);
    }
}

TEST_F(SmsService, StoresSettingsAndServiceCentre)
{
    start();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    // Each row pairs a call with the exact lines it must send. The rows run in order on one modem,
    // and the reads at the end of the test rely on what the last setting of each kind left behind.
    const struct {
        std::function<int()> call;
        std::vector<std::string> lines;
    } rows[] = {
        {[] { return KVS_SetNewSMSStorageType(1); }, {"AT+CPMS=\"ME\",\"ME\",\"ME\""}},
        {[] { return KVS_SetStorageForNewSms(5); }, {"AT+ZSMSD=2"}},
        {[] { return KVS_SetSMSCAddress("+491710760000", ""); }, {"AT+CSCA=\"+491710760000\""}},
        {[] { return KVS_SetSMSCAddress("+491710760000", "145"); }, {"AT+CSCA=\"+491710760000\",145"}},
        // The modem is asked what it takes once, at the first setting.
        {[] { _KV_NEW_SMS_INDICATION_T n{2, 1, 2, 2, 0}; return KVS_SetNewSmsIndication(&n); },
         {"AT+CNMI=?", "AT+CNMI=2,1,2,2,0"}},
        {[] { _KV_NEW_SMS_INDICATION_T n{3, 1, 0, 2, 0}; return KVS_SetNewSmsIndication(&n); }, {"AT+CNMI=3,1,0,2,0"}},
        {[] { return KVS_SetSmsServiceMode(3); }, {"AT+CGSMS=3"}},
        {[] { return KVS_SetCharactorSetType(0); }, {"AT+CSCS=\"UCS2\""}},
        {[] { _KV_SMS_STOREBILITY_T u{}; return KVS_GetSmsStorebility(2, &u); }, {"AT+CPMS=\"SR\",\"SR\"", "AT+CPMS?"}},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so the lines of one call cannot be taken for those of the next.
        sim->clearTranscript();
        EXPECT_EQ(row.call(), PEM_ERROR_SUCCESS) << row.lines.front();
        EXPECT_EQ(sim->commands(), row.lines);
    }
    EXPECT_EQ(KVS_SetNewSMSStorageType(2), PEM_ERROR_INVALID_PARAMETER);
    // A quote in the number would end the quoted string inside AT+CSCA, so it is refused as a
    // parameter.
    EXPECT_EQ(KVS_SetSMSCAddress("+49\"1", ""), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_SetSMSCAddress(nullptr, ""), PEM_ERROR_INVALID_PARAMETER);

    char address[20];
    char type[4];
    // Filled with a known letter, so that an untouched buffer can be told from one that was
    // written.
    std::memset(address, 'x', sizeof address);
    // An address that does not fit leaves its buffer alone, but the call still succeeds and
    // delivers the type.
    ASSERT_EQ(KVS_GetSMSCAddress(5, address, 3, type), PEM_ERROR_SUCCESS);
    EXPECT_EQ(address[0], 'x'); // 13 characters do not fit 5
    EXPECT_STREQ(type, "145");
    ASSERT_EQ(KVS_GetSMSCAddress(19, address, 3, type), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(address, "+491710760000");

    s32 where = 0, mode = 0;
    ASSERT_EQ(KVS_GetStorageForNewSms(&where), PEM_ERROR_SUCCESS);
    // Storage 5 was set above and went out as AT+ZSMSD=2. The read gives the modem's number, 2,
    // and does not turn it back into 5.
    EXPECT_EQ(where, 2);
    ASSERT_EQ(KVS_GetSmsServiceMode(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 3);
}

// Regression: 3,1,0,2,0 went out unasked; a modem that refused it kept its own
// setting and new messages could go unannounced.
TEST_F(SmsService, TheNewMessageSettingIsTheNearestTheModemTakes)
{
    // The list says which values the modem takes at each of the five places of +CNMI.
    start("[sms]\ncnmi_support = (0-2),(0-3),(0,2),(0,1),(0,1)\n");
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    // Place by place against the list: 3 is beyond 0-2 and becomes 2, 1 and 0 are taken as they
    // are, 2 is not in (0,1) and becomes 1, and the last 0 stays. That gives 2,1,0,1,0.
    _KV_NEW_SMS_INDICATION_T wanted{3, 1, 0, 2, 0};
    ASSERT_EQ(KVS_SetNewSmsIndication(&wanted), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CNMI=?", "AT+CNMI=2,1,0,1,0"}));
    // Looks at the modem's own state: the setting was not only sent but taken.
    sim->withState([](ModemState& s) { EXPECT_EQ(s.sms.cnmi, (std::vector<int>{2, 1, 0, 1, 0})); });
    sim->clearTranscript();
    ASSERT_EQ(KVS_SetNewSmsIndication(&wanted), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CNMI=2,1,0,1,0"})) << "asked once per device";
}

TEST_F(SmsService, AModemThatDoesNotListItsSettingsGetsTheOneWanted)
{
    start("[sms]\ncnmi_support = (0-2),(0-3),(0,2),(0,1),(0,1)\n");
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    // Only the question fails. Without a list there is nothing to choose from, so the wanted
    // values go out unchanged, and this modem refuses them because its first place ends at 2.
    sim->failNext("+CNMI=?", 1);
    _KV_NEW_SMS_INDICATION_T wanted{3, 1, 0, 2, 0};
    EXPECT_NE(KVS_SetNewSmsIndication(&wanted), PEM_ERROR_SUCCESS) << "refused as it stands";
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CNMI=?", "AT+CNMI=3,1,0,2,0"}));
}

TEST_F(SmsService, ChangingAStatusWritesTheCopyBeforeTheOriginalGoes)
{
    start();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    // Index 5 with the lower places free, so the copy must land somewhere else, at 1.
    store("SM", 5, 0, kDeliver);
    sim->clearTranscript();
    s32 index = 5;
    ASSERT_EQ(KVS_ModifySMSStatus(0, &index, 1), PEM_ERROR_SUCCESS);
    // Select the store, read, write the copy with the new status, and only then delete the
    // original. With the delete before the write, a failed write would lose the message. The 28 is
    // the PDU's 36 octets less the 8 of the service centre.
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT+CPMS=\"SM\",\"SM\"", "AT+CMGR=5", "AT+CMGW=28,1",
                                                         "AT+CMGD=5,0"}));
    // The caller's index follows the message from 5 to 1; the old number would now point to an
    // empty place.
    EXPECT_EQ(index, 1);
    auto now = messages("SM");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.at(1).stat, 1);
    EXPECT_EQ(now.at(1).pdu, kDeliver);

    // The write fails: the message stays where and as it was.
    sim->setHandler("+CMGW", Form::Set, [](ModemState&, const modemsim::Request&) { return Reply::cms(500); });
    index = 1;
    // With no copy written there is no delete either, and the caller's index must keep pointing to
    // the original.
    EXPECT_EQ(KVS_ModifySMSStatus(0, &index, 0), PEM_ERROR_FALSE);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(messages("SM").at(1).pdu, kDeliver);
    EXPECT_EQ(KVS_ModifySMSStatus(1, &index, 0), PEM_ERROR_FALSE);
    EXPECT_EQ(KVS_ModifySMSStatus(0, nullptr, 0), PEM_ERROR_INVALID_PARAMETER);
}

// Callers on several threads (the program's and the multi-client server's)
// delete and read in the SIM and the modem's memory, which hold messages at
// the same indexes: each call's store stays chosen until its action is done.
TEST_F(SmsService, EachDeleteAndReadActsOnItsOwnStoreWhileOthersRun)
{
    constexpr int kCount = 10;
    start();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    for (int i = 1; i <= kCount; ++i)
        for (const char* mem : {"SM", "ME"}) store(mem, i, 0, kDeliver);
    // Waits for the channel as long as the shipped ones: four threads take turns.
    auto timing = pem::at::transportTiming();
    // Sets the transport's second back to a real one; with a shortened one a thread could give up
    // while the other three hold the channel.
    timing.second = 1s;
    pem::at::setTransportTiming(timing);
    sim->clearTranscript();
    // The parity splits the indexes between the threads: each index of each store is either
    // deleted by one thread or read by one, so no read can meet a message that is already gone.
    const auto deleter = [](s32 location, int parity) {
        for (int i = 1; i <= kCount; ++i) {
            if (i % 2 != parity) continue;
            EXPECT_EQ(KVS_DeleteSMS(location, i, 0), PEM_ERROR_SUCCESS) << location << " " << i;
        }
    };
    const auto reader = [](s32 location, int parity) {
        for (int i = 1; i <= kCount; ++i) {
            if (i % 2 != parity) continue;
            s32 tag = 0, format = 0, size = 0;
            char pdu[KV_SMS_READ_PDU_SIZE] = {};
            EXPECT_EQ(KVS_GetSMS(location, i, &tag, &format, &size, pdu), PEM_ERROR_SUCCESS) << location << " " << i;
        }
    };
    // SIM: odd indexes deleted, even ones read; the modem's memory the other way.
    std::thread simDeletes(deleter, KV_SMS_LOCATION_SIM, 1), meDeletes(deleter, KV_SMS_LOCATION_DEVICE, 0);
    std::thread simReads(reader, KV_SMS_LOCATION_SIM, 0), meReads(reader, KV_SMS_LOCATION_DEVICE, 1);
    for (std::thread* t : {&simDeletes, &meDeletes, &simReads, &meReads}) t->join();

    const std::vector<std::string> journal = sim->commands();
    // Starts at 1 because each delete or read is compared with the line before it, which must
    // select its store with no other thread's line in between.
    for (std::size_t k = 1; k < journal.size(); ++k) {
        int index = 0;
        // sscanf() returns 1 once the number is read. Lines that are neither a delete nor a read
        // are skipped.
        const bool isDelete = std::sscanf(journal[k].c_str(), "AT+CMGD=%d,0", &index) == 1;
        if (!isDelete && std::sscanf(journal[k].c_str(), "AT+CMGR=%d", &index) != 1) continue;
        // The thread layout lets the store be worked out from the command alone: deletes of odd
        // and reads of even indexes belong to the SIM. AT+CMGD=3 gives true == true, the SIM;
        // AT+CMGR=3 gives true == false, the modem's memory.
        const bool onSim = (index % 2 == 1) == isDelete;
        EXPECT_EQ(journal[k - 1], onSim ? "AT+CPMS=\"SM\",\"SM\"" : "AT+CPMS=\"ME\",\"ME\"") << journal[k];
    }
    for (const char* mem : {"SM", "ME"}) {
        std::vector<int> left;
        for (const auto& [index, m] : messages(mem)) left.push_back(index);
        // A delete that reached the wrong store would remove an index that should have stayed
        // there.
        EXPECT_EQ(left, std::string(mem) == "SM" ? (std::vector<int>{2, 4, 6, 8, 10}) : (std::vector<int>{1, 3, 5, 7, 9}))
            << mem;
    }
}

TEST_F(SmsService, WritingChecksTheStoreItWritesTo)
{
    start("[sms]\nsm_capacity = 2\n");
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    // The phone store is selected and empty; the SIM store written to is full.
    store("SM", 1, 3, kSubmit);
    store("SM", 2, 3, kSubmit);
    _KV_SMS_STOREBILITY_T usage{};
    // Selects the phone store and sees it empty. A check that relied on this last answer would
    // find room, while the save below goes to the full SIM.
    ASSERT_EQ(KVS_GetSmsStorebility(1, &usage), PEM_ERROR_SUCCESS);
    EXPECT_EQ(usage.used2, 0);
    sim->clearTranscript();
    s32 index = -1;
    EXPECT_EQ(KVS_SaveSMS(0, 0, 2, 23, kSubmit.c_str(), &index), PEM_ERROR_MEMORY_FULL);
    EXPECT_EQ(countCommands("AT+CMGW=23,2"), 0u);
    // The caller's index is left alone when nothing was written.
    EXPECT_EQ(index, -1);

    sim->withState([](ModemState& s) { s.sms.store("SM")->messages.erase(2); });
    // The byte 0x1A ends the PDU input of a modem, so it may not occur inside the text.
    EXPECT_EQ(KVS_SaveSMS(0, 0, 2, 23, "00\x1A", &index), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_SaveSMS(1, 0, 2, 23, kSubmit.c_str(), &index), PEM_ERROR_FALSE);
    ASSERT_EQ(KVS_SaveSMS(0, 0, 2, 23, kSubmit.c_str(), &index), PEM_ERROR_SUCCESS);
    // Index 2 is the only free place, the one just emptied.
    EXPECT_EQ(index, 2);
}

TEST_F(SmsService, NoNetworkQueryBetweenTheSendAndItsFinalResult)
{
    // Passes 1 ms apart keep the refresh running almost without a break, so a query that could
    // slip into the send would get many chances to do so.
    pem::services::network::setNetworkTiming({1ms, 2});
    start();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_InitNetWorkService(), PEM_ERROR_SUCCESS);
    // Passes keep coming; the network takes its time to accept the message.
    // A refresh pass asks its queries on one line.
    const std::string pass = "AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI";
    // Three passes show that the refresh is really under way before the send starts.
    ASSERT_TRUE(waitForCount(pass, 3));
    sim->setDelay("+CMGS=", 600ms);
    std::atomic<bool> sawFlag{false};
    // KVS_SendSMS() blocks this thread until the final result, so the flag has to be watched from
    // another one. It looks every 2 ms, up to 300 times, and stops at the first sight of the flag.
    std::thread watcher([&] {
        for (int i = 0; i < 300 && !sawFlag; ++i) {
            sawFlag = IsSmsSending() != 0;
            std::this_thread::sleep_for(2ms);
        }
    });
    // 23 is the length in octets without the leading service centre octet: 48 hex digits are 24
    // octets, less one.
    ASSERT_EQ(KVS_SendSMS(0, 23, kSubmit.c_str()), PEM_ERROR_SUCCESS);
    watcher.join();
    EXPECT_TRUE(sawFlag);
    EXPECT_EQ(IsSmsSending(), 0);
    // On the wire the command line is followed by its PDU and nothing else:
    // no refresh query waits in between.
    const std::string heard = sim->received(sim->primaryPort());
    const auto at = heard.find("AT+CMGS=23\r");
    ASSERT_NE(at, std::string::npos);
    // The command with its carriage return is 11 characters, so the PDU starts at at + 11. One
    // character more takes in the 0x1A that ends it.
    EXPECT_EQ(heard.substr(at + 11, kSubmit.size() + 1), kSubmit + "\x1A");
    // The refresh goes on after the send.
    const std::size_t before = countCommands(pass);
    EXPECT_TRUE(waitForCount(pass, before + 1));
}

TEST_F(SmsService, AFailedOrSilentSendReportsFailureAndReleasesTheRefresh)
{
    start();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    sim->withState([](ModemState& s) { s.sms.sendError = 38; });
    EXPECT_EQ(KVS_SendSMS(0, 23, kSubmit.c_str()), PEM_ERROR_FALSE);
    sim->withState([](ModemState& s) { s.sms.sendError = 0; });
    // Now the modem stays silent, so the send can end only by its time-out; 120 seconds of 2 ms
    // each are 240 ms.
    sim->setNoAnswer("+CMGS=");
    pem::at::TransportTiming fast;
    fast.second = 2ms; // the 120 s time-out passes in a quarter second
    fast.lockRetryPause = 5ms;
    pem::at::setTransportTiming(fast);
    EXPECT_EQ(KVS_SendSMS(0, 23, kSubmit.c_str()), PEM_ERROR_FALSE);
    // The flag must fall after a time-out too, because the network refresh is held back while it
    // is set.
    EXPECT_EQ(IsSmsSending(), 0);
    EXPECT_EQ(KVS_SendSMS(0, 23, nullptr), PEM_ERROR_INVALID_PARAMETER);
}

// Adds nothing to the fixture; it gives the CDMA tests a suite name of their own.
class CdmaSmsService : public SmsService {};

// The third number of AT^HSMSSS follows the text: 1 when single bytes can carry it, 6 when it
// needs UCS2. Text that is too long is cut and not refused.
TEST_F(CdmaSmsService, TextsChooseSingleByteOrUcs2)
{
    startCdma();
    ASSERT_EQ(KVS_InitSmsService(), PEM_ERROR_SUCCESS);
    sim->clearTranscript();
    ASSERT_EQ(KVS_SendCdmaSMS("13912345678", 129, L"Hello~", 0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(), (std::vector<std::string>{"AT^HSMSSS=0,0,1,0", "AT^HCMGS=\"13912345678\""}));
    EXPECT_EQ(sim->bodies().back(), "Hello~");

    ASSERT_EQ(KVS_SendCdmaSMS("13912345678", 129, std::wstring(100, L'\u4E2D').c_str(), 0), PEM_ERROR_SUCCESS);
    // The transcript is not cleared between the sends and each send makes two lines, so entry 2 is
    // the setting line of the second one.
    EXPECT_EQ(sim->commands()[2], "AT^HSMSSS=0,0,6,0");
    // The 100 characters are cut to 70, which is 140 octets, plus one zero octet: 141.
    EXPECT_EQ(sim->bodies().back().size(), 141u); // 70 characters and the zero before 0x1A
    ASSERT_EQ(KVS_SendCdmaSMS("13912345678", 129, std::wstring(200, L'a').c_str(), 0), PEM_ERROR_SUCCESS);
    // Single-byte text is cut at 160 characters, here from 200.
    EXPECT_EQ(sim->bodies().back(), std::string(160, 'a'));

    s32 index = 0;
    ASSERT_EQ(KVS_SaveCdmaSMS(0, 5, "13912345678", 129, 2, 0, 0, 1, 0, "2026", "12", "13", "10", "30", "05", L"Hi there",
                              &index),
              PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 1);
    auto item = std::make_unique<_KV_CDMA_SMS_ITEM_T>();
    // Reads back index 1, the place the save reported, to show that text and date survive the way
    // to the modem and back.
    ASSERT_EQ(KVS_GetCdmaSMS(0, 1, 0, item.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(item->strMsg), L"Hi there");
    EXPECT_STREQ(item->strYear, "2026");
}

} // namespace
