// The phonebook family through PemSdk.so against a simulated modem whose SIM
// book has 250 locations: the cache after initialisation, writes into the
// first free location, overwrites and deletes, national and UCS-2 names, a
// full book, a number too long for the SIM, and the book after a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "codec/PbCodec.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemPhonebook.h"

namespace {

using pemtest::SdkLibrary;

#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))

struct PhonebookApi {
    explicit PhonebookApi(const SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(InitPhoneBookService), PEM_BIND(UninitPhoneBookService),
          PEM_BIND(GetPhonebookInfo), PEM_BIND(GetPhonebookEntry), PEM_BIND(SetPhonebookEntry),
          PEM_BIND(DeletePhonebookEntry), PEM_BIND(InitPhoneBookServiceStep)
    {
    }
    decltype(&::KV_SdkAttach) SdkAttach;
    decltype(&::KV_SdkDetach) SdkDetach;
    decltype(&::KV_OpenDevice) OpenDevice;
    decltype(&::KV_StartDevice) StartDevice;
    decltype(&::KV_CloseDevice) CloseDevice;
    decltype(&::KV_InitPhoneBookService) InitPhoneBookService;
    decltype(&::KV_UninitPhoneBookService) UninitPhoneBookService;
    decltype(&::KV_GetPhonebookInfo) GetPhonebookInfo;
    decltype(&::KV_GetPhonebookEntry) GetPhonebookEntry;
    decltype(&::KV_SetPhonebookEntry) SetPhonebookEntry;
    decltype(&::KV_DeletePhonebookEntry) DeletePhonebookEntry;
    decltype(&::KV_InitPhoneBookServiceStep) InitPhoneBookServiceStep;
};

#undef PEM_BIND

// What the caller reads of one location.
struct Contact {
    s32 index = -1;
    std::string number;
    std::wstring name;
    std::string email;
    bool operator==(const Contact&) const = default;
};

std::string ucs2(const std::wstring& name) { return PB_EncodeItem(name, false); }

class PhonebookLibraryTest : public pemtest::TempRootTest {
protected:
    void start(const std::string& phonebook, const std::string& config = {})
    {
        root.write("config.ini", "[FEATURE]\n" + config);
        // The standard commands unless a test offers the vendor's extended book.
        const std::string extended = phonebook.find("extended") == std::string::npos ? "extended = off\n" : "";
        sim = std::make_unique<modemsim::Simulator>(root.path(),
                                                    modemsim::Profile::parse("[phonebook]\n" + extended + phonebook));
        sim->start();
        lib = std::make_unique<SdkLibrary>("PemSdk.so");
        api = std::make_unique<PhonebookApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        open();
    }

    void open()
    {
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
    }

    void TearDown() override
    {
        if (!api) return;
        api->UninitPhoneBookService();
        api->CloseDevice();
        api->SdkDetach();
    }

    // The stored entries of first..last (an array with room for the whole range).
    std::vector<Contact> read(u32 first, u32 last, s32 expected = PEM_ERROR_SUCCESS)
    {
        const std::size_t n = last - first + 1;
        std::vector<std::vector<_KV_PB_FIELD_T>> fields(n, std::vector<_KV_PB_FIELD_T>(3));
        std::vector<_KV_PB_ENTRY_T> entries(n);
        for (std::size_t i = 0; i < n; ++i) {
            fields[i][0].kind = KV_PB_NUMBER;
            fields[i][1].kind = KV_PB_NAME;
            fields[i][2].kind = KV_PB_EMAIL;
            entries[i] = {static_cast<u32>(-1), 3, fields[i].data(), 0};
        }
        EXPECT_EQ(api->GetPhonebookEntry(0, first, last, entries.data()), expected);
        std::vector<Contact> out;
        for (std::size_t i = 0; i < n && entries[i].index != static_cast<u32>(-1); ++i) {
            const auto name = PB_DecodeItem(fields[i][1].text, 0);
            out.push_back({static_cast<s32>(entries[i].index), fields[i][0].text, name.value_or(L"<undecodable>"),
                           fields[i][2].text});
        }
        return out;
    }

    s32 write(u32& index, const std::string& number, const std::string& nameText, const std::string& email = {})
    {
        _KV_PB_FIELD_T fields[3] = {};
        fields[0].kind = KV_PB_NUMBER;
        std::strncpy(fields[0].text, number.c_str(), sizeof fields[0].text - 1);
        fields[1].kind = KV_PB_NAME;
        std::strncpy(fields[1].text, nameText.c_str(), sizeof fields[1].text - 1);
        fields[2].kind = KV_PB_EMAIL;
        std::strncpy(fields[2].text, email.c_str(), sizeof fields[2].text - 1);
        _KV_PB_ENTRY_T entry{index, 3, fields, 0};
        const s32 result = api->SetPhonebookEntry(0, &entry);
        index = entry.index;
        return result;
    }

    std::vector<std::string> commandsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : sim->commands())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<SdkLibrary> lib;
    std::unique_ptr<PhonebookApi> api;
};

TEST_F(PhonebookLibraryTest, InitReadsTheWholeBookInChunksIntoTheCache)
{
    start("sim_fill = 250\n");
    sim->clearTranscript();
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->InitPhoneBookService(), PEM_ERROR_INITIALIZED);

    const auto reads = commandsStartingWith("AT+CPBR=");
    ASSERT_EQ(reads.size(), 24u); // the test command and 23 chunks
    EXPECT_EQ(reads[1], "AT+CPBR=1,11");
    EXPECT_EQ(reads[2], "AT+CPBR=12,22");
    EXPECT_EQ(reads.back(), "AT+CPBR=243,250");
    // Names travel as UCS-2, and the modem is left in IRA.
    EXPECT_EQ(commandsStartingWith("AT+CSCS=").back(), "AT+CSCS=\"IRA\"");

    _KV_PB_INFO_T info{};
    ASSERT_EQ(api->GetPhonebookInfo(0, &info), PEM_ERROR_SUCCESS);
    EXPECT_EQ(info.used, 250);
    EXPECT_EQ(info.total, 250);
    EXPECT_EQ(info.firstIndex, 1);
    EXPECT_EQ(info.lastIndex, 250);
    EXPECT_EQ(info.isExtended, 0);
    EXPECT_EQ(info.fields[KV_PB_NUMBER].maxLength, 20);
    EXPECT_EQ(info.fields[KV_PB_NAME].maxLength, 14);
    EXPECT_EQ(info.fields[KV_PB_EMAIL].maxLength, 0);
    EXPECT_EQ(api->GetPhonebookInfo(1, &info), PEM_ERROR_INVALID_PARAMETER);

    // Reading costs no AT traffic.
    sim->clearTranscript();
    const auto all = read(1, 250);
    EXPECT_TRUE(sim->commands().empty());
    ASSERT_EQ(all.size(), 250u);
    EXPECT_EQ(all[0], (Contact{1, "+491710000001", L"Contact 1", ""}));
    EXPECT_EQ(all[249], (Contact{250, "+491710000250", L"Contact 250", ""}));

    // The book is full: no free location, and nothing is sent.
    u32 index = 0;
    sim->clearTranscript();
    EXPECT_EQ(write(index, "123", ucs2(L"New")), PEM_ERROR_MEMORY_FULL);
    EXPECT_TRUE(commandsStartingWith("AT+CPBW").empty());
}

// The initialisation in steps, for a caller whose thread does other work
// between them: the book chosen, its parameters asked one exchange a step
// (a slow SIM answers each of the book's commands seconds late, and the
// caller's other work goes between two of them), then a chunk a step; the
// service usable only once the last step is done, the same cache as a whole
// read; an uninitialisation part-way ends the stepped read and the next step
// starts it afresh.
TEST_F(PhonebookLibraryTest, InitInStepsReadsAChunkAStep)
{
    start("sim_size = 30\nsim_fill = 30\n");
    u32 done = 7;
    EXPECT_EQ(api->InitPhoneBookServiceStep(nullptr), PEM_ERROR_INVALID_PARAMETER);
    const auto bookCommands = [&] {
        std::vector<std::string> out;
        for (const auto& c : sim->commands())
            if (c.rfind("AT+CPBR", 0) == 0 || c.rfind("AT+ZCPBR", 0) == 0) out.push_back(c);
        return out;
    };
    std::vector<std::string> asked;
    for (int steps = 0; asked.empty() || asked.back() != "AT+CPBR=1,11"; ++steps) {
        ASSERT_LT(steps, 10) << "no chunk read";
        sim->clearTranscript();
        ASSERT_EQ(api->InitPhoneBookServiceStep(&done), PEM_ERROR_SUCCESS);
        EXPECT_EQ(done, 0u);
        const auto sent = bookCommands();
        EXPECT_LE(sent.size(), 1u) << "step " << steps << " asked " << ::testing::PrintToString(sent);
        asked.insert(asked.end(), sent.begin(), sent.end());
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"AT+ZCPBR=?", "AT+CPBR=?", "AT+CPBR=1,11"}));
    EXPECT_EQ(read(1, 30, PEM_ERROR_NOT_INITIALIZED).size(), 0u) << "not usable part-way";

    EXPECT_EQ(api->UninitPhoneBookService(), PEM_ERROR_SUCCESS) << "ends the read under way";
    int steps = 0;
    sim->clearTranscript();
    for (done = 0; done == 0 && steps < 20; ++steps) ASSERT_EQ(api->InitPhoneBookServiceStep(&done), PEM_ERROR_SUCCESS);
    EXPECT_EQ(steps, 8) << "the book chosen, four steps of parameters, then three chunks";
    EXPECT_EQ(commandsStartingWith("AT+CPBR=").front(), "AT+CPBR=?") << "started afresh";
    EXPECT_EQ(api->InitPhoneBookServiceStep(&done), PEM_ERROR_INITIALIZED);
    const auto listed = read(1, 30);
    ASSERT_EQ(listed.size(), 30u);
    EXPECT_EQ(listed.back(), (Contact{30, "+491710000030", L"Contact 30", ""}));
}

// Regression: a chunk whose read failed was skipped and its locations taken
// as free, so the next add overwrote a contact the SIM still held.
TEST_F(PhonebookLibraryTest, AChunkThatCannotBeReadIsNeverTakenAsFree)
{
    start("sim_fill = 30\n");
    sim->failNext("+CPBR=", 2); // the first chunk, and its second try
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    const auto reads = commandsStartingWith("AT+CPBR=1,11");
    EXPECT_EQ(reads.size(), 2u) << "tried twice";
    const auto listed = read(1, 30);
    ASSERT_EQ(listed.size(), 19u);
    EXPECT_EQ(listed.front().index, 12);
    u32 index = 0;
    ASSERT_EQ(write(index, "123", ucs2(L"New")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 31u) << "not a location of the unread chunk";
    sim->withState([](modemsim::ModemState& st) {
        EXPECT_EQ(st.phonebook.sim.entries.at(1).number, "+491710000001") << "the first contact kept";
    });
}

// Some modems answer a read of empty locations with "not found": those
// locations are free.
TEST_F(PhonebookLibraryTest, LocationsAnsweredNotFoundAreFree)
{
    start("sim_fill = 0\n");
    for (const char* answer : {"22", "not found"}) {
        sim->setHandler("+CPBR", modemsim::Form::Set, [answer](modemsim::ModemState&, const modemsim::Request&) {
            return modemsim::Reply::cme(answer);
        });
        if (api->InitPhoneBookService() == PEM_ERROR_INITIALIZED) {
            ASSERT_EQ(api->UninitPhoneBookService(), PEM_ERROR_SUCCESS);
            ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
        }
        u32 index = 0;
        ASSERT_EQ(write(index, "123", ucs2(L"New")), PEM_ERROR_SUCCESS) << answer;
        EXPECT_EQ(index, 1u) << answer;
    }
}

TEST_F(PhonebookLibraryTest, WriteOverwriteDeleteAndNationalNames)
{
    start("sim_entries = 1:+4930111:Anna;2:+4930222:Bernd\n");
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);

    // Index 0 takes the first free location, 3, and reports it.
    u32 index = 0;
    ASSERT_EQ(write(index, "+491701234", ucs2(L"J\u00f6rg M\u00fcller"), "j@example.org"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(commandsStartingWith("AT+CPBW=").back(),
              "AT+CPBW=3,\"+491701234\",145,\"004A00F600720067"
              "0020004D00FC006C006C00650072\"");
    sim->withState([](modemsim::ModemState& s) {
        const auto& alpha = s.phonebook.sim.entries.at(3).alpha;
        EXPECT_EQ(modemsim::alpha::decode(alpha), u"J\u00f6rg M\u00fcller");
        EXPECT_LT(alpha.front(), 0x80); // GSM form: both letters are in the default alphabet
    });

    index = 0;
    ASSERT_EQ(write(index, "+861012345", ucs2(L"\u738b\u5c0f\u660e")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 4u);
    index = 0;
    ASSERT_EQ(write(index, "+74951234", ucs2(L"\u0418\u0432\u0430\u043d")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 5u);
    sim->withState([](modemsim::ModemState& s) {
        EXPECT_EQ(s.phonebook.sim.entries.at(4).alpha.front(), 0x80);
        EXPECT_EQ(s.phonebook.sim.entries.at(5).alpha.front(), 0x81);
    });

    // Overwrite location 2; the e-mail stays in the cache although the SIM
    // does not carry it.
    index = 2;
    ASSERT_EQ(write(index, "+4930999", ucs2(L"Bernd Neu"), "b@example.org"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(read(1, 5), (std::vector<Contact>{{1, "+4930111", L"Anna", ""},
                                                {2, "+4930999", L"Bernd Neu", "b@example.org"},
                                                {3, "+491701234", L"J\u00f6rg M\u00fcller", "j@example.org"},
                                                {4, "+861012345", L"\u738b\u5c0f\u660e", ""},
                                                {5, "+74951234", L"\u0418\u0432\u0430\u043d", ""}}));

    // Delete 1: the SIM and the cache forget it, and it is the first free location again.
    ASSERT_EQ(api->DeletePhonebookEntry(0, 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+CPBW=").back(), "AT+CPBW=1");
    sim->withState([](modemsim::ModemState& s) { EXPECT_EQ(s.phonebook.sim.entries.count(1), 0u); });
    EXPECT_EQ(read(1, 1, PEM_ERROR_FALSE), std::vector<Contact>{});
    index = 0;
    ASSERT_EQ(write(index, "555", ucs2(L"Zoe")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(index, 1u);

    EXPECT_EQ(api->DeletePhonebookEntry(0, 0), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->DeletePhonebookEntry(2, 1), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(PhonebookLibraryTest, RefusedWritesLeaveSimAndCacheAsTheyWere)
{
    start("sim_entries = 1:+4930111:Anna\n");
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    const auto before = read(1, 250);

    // The SIM refuses a number longer than its 20 digits and a name longer than 14 octets.
    u32 index = 1;
    EXPECT_EQ(write(index, std::string(21, '1'), ucs2(L"Anna")), PEM_ERROR_FALSE);
    EXPECT_EQ(write(index, "123", ucs2(L"\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d")), PEM_ERROR_FALSE);
    // The modem is back in IRA after the refusals.
    EXPECT_EQ(commandsStartingWith("AT+CSCS=").back(), "AT+CSCS=\"IRA\"");

    // Refused before anything is sent: a name not coded for the book, a
    // number with other characters, an index outside the book.
    sim->clearTranscript();
    EXPECT_EQ(write(index, "123", "Bob"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(write(index, "12\"3", ucs2(L"Bob")), PEM_ERROR_INVALID_PARAMETER);
    index = 251;
    EXPECT_EQ(write(index, "123", ucs2(L"Bob")), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("AT+CPBW").empty());
    EXPECT_EQ(read(1, 250), before);
}

TEST_F(PhonebookLibraryTest, BookAfterAModemRestartMatchesTheCache)
{
    start("sim_fill = 40\n");
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    u32 index = 0;
    ASSERT_EQ(write(index, "+4930555", ucs2(L"\u00c5sa")), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->DeletePhonebookEntry(0, 7), PEM_ERROR_SUCCESS);
    const auto before = read(1, 250);
    ASSERT_EQ(before.size(), 40u);

    ASSERT_EQ(api->UninitPhoneBookService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->UninitPhoneBookService(), PEM_ERROR_NOT_INITIALIZED);
    api->CloseDevice();
    sim->unplug();
    sim->replug();
    open();
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    auto after = read(1, 250);
    for (auto& c : after) c.email.clear();
    EXPECT_EQ(after, before);
}

TEST_F(PhonebookLibraryTest, ReadsAreBoundedByTheRangeAndTheMaximum)
{
    start("sim_first = 1\nsim_size = 500\nsim_fill = 300\n");
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(read(1, 500).size(), 250u);
    EXPECT_EQ(read(100, 104).size(), 5u);
    EXPECT_EQ(read(400, 500, PEM_ERROR_FALSE).size(), 0u);
    _KV_PB_ENTRY_T untouched{77, 0, nullptr, 0};
    EXPECT_EQ(api->GetPhonebookEntry(0, 5, 4, &untouched), PEM_ERROR_FALSE);
    EXPECT_EQ(untouched.index, 77u);
    EXPECT_EQ(api->GetPhonebookEntry(0, 1, 2, nullptr), PEM_ERROR_INVALID_PARAMETER);
}

// A modem offering the extended book with a USIM: six texts an entry, read
// in chunks of six, written with +ZCPBW, names as they are (no UCS-2).
TEST_F(PhonebookLibraryTest, ExtendedBookCarriesEveryKind)
{
    start("extended = on\n");
    sim->withState([](modemsim::ModemState& s) {
        modemsim::SimBookEntry bernd;
        bernd.number = "+4930222";
        bernd.alpha = modemsim::alpha::encode(u"Bernd");
        bernd.extra = {"030111", "", "b@example.org", "B."};
        s.phonebook.sim.entries[2] = bernd;
    });
    sim->clearTranscript();
    ASSERT_EQ(api->InitPhoneBookService(), PEM_ERROR_SUCCESS);
    const auto reads = commandsStartingWith("AT+ZCPBR=");
    // The test command once (it is the probe and gives the range) and 42 chunks: a slow
    // SIM is not asked the same question twice.
    ASSERT_EQ(reads.size(), 43u);
    EXPECT_EQ(reads[0], "AT+ZCPBR=?");
    EXPECT_EQ(reads[1], "AT+ZCPBR=1,6");
    EXPECT_EQ(reads.back(), "AT+ZCPBR=247,250");
    EXPECT_TRUE(commandsStartingWith("AT+CSCS").empty());

    _KV_PB_INFO_T info{};
    ASSERT_EQ(api->GetPhonebookInfo(0, &info), PEM_ERROR_SUCCESS);
    EXPECT_EQ(info.isExtended, 1);
    EXPECT_EQ(info.isUsim, 1);
    EXPECT_EQ(info.fields[KV_PB_EMAIL].maxLength, 60);
    EXPECT_EQ(info.fields[KV_PB_NAME2].maxLength, 20);
    // The number and the name are as long as the SIM's own book takes (AT+CPBR=?), not
    // the extended command's wider fields: a longer entry would be refused.
    EXPECT_EQ(info.fields[KV_PB_NUMBER].maxLength, 20);
    EXPECT_EQ(info.fields[KV_PB_NAME].maxLength, 14);

    _KV_PB_FIELD_T fields[3] = {};
    fields[0].kind = KV_PB_NAME2;
    fields[1].kind = KV_PB_EMAIL;
    fields[2].kind = KV_PB_NUMBER2;
    _KV_PB_ENTRY_T entry{0, 3, fields, 0};
    ASSERT_EQ(api->GetPhonebookEntry(0, 1, 5, &entry), PEM_ERROR_SUCCESS);
    EXPECT_EQ(entry.index, 2u);
    EXPECT_STREQ(fields[0].text, "B.");
    EXPECT_STREQ(fields[1].text, "b@example.org");
    EXPECT_STREQ(fields[2].text, "030111");

    // Names travel as the SIM codes them: "Carla" in the GSM alphabet.
    _KV_PB_FIELD_T written[3] = {{KV_PB_NUMBER, "555"}, {KV_PB_NAME, "4361726C61"}, {KV_PB_EMAIL, "c@example.org"}};
    _KV_PB_ENTRY_T carla{0, 3, written, 0};
    ASSERT_EQ(api->SetPhonebookEntry(0, &carla), PEM_ERROR_SUCCESS);
    EXPECT_EQ(carla.index, 1u);
    EXPECT_EQ(commandsStartingWith("AT+ZCPBW=").back(), "AT+ZCPBW=1,\"555\",129,\"4361726C61\",\"\",\"\",\"c@example.org\",\"\"");
    // An international number goes with its own type.
    std::strcpy(written[0].text, "+491701234567");
    ASSERT_EQ(api->SetPhonebookEntry(0, &carla), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+ZCPBW=").back(),
              "AT+ZCPBW=1,\"+491701234567\",145,\"4361726C61\",\"\",\"\",\"c@example.org\",\"\"");
    std::strcpy(written[0].text, "555");
    std::strcpy(written[1].text, std::string(64, 'n').c_str());
    EXPECT_EQ(api->SetPhonebookEntry(0, &carla), PEM_ERROR_INVALID_PARAMETER);

    ASSERT_EQ(api->DeletePhonebookEntry(0, 2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+ZCPBW=").back(), "AT+ZCPBW=2");
    sim->setHandler("+ZCPBW", modemsim::Form::Set, [](modemsim::ModemState&, const modemsim::Request&) {
        return modemsim::Reply::error();
    });
    EXPECT_EQ(api->DeletePhonebookEntry(0, 1), PEM_ERROR_INVALID_ERROR);
    EXPECT_EQ(read(1, 1).size(), 1u);
}

TEST_F(PhonebookLibraryTest, InitGivesUpWhenTheSimBookCannotBeSelected)
{
    start("", "[PB_FEATURE]\nTIMER_CPBS.MAXNUM=0\n");
    sim->setHandler("+CPBS", modemsim::Form::Set, [](modemsim::ModemState&, const modemsim::Request&) {
        return modemsim::Reply::error();
    });
    sim->clearTranscript();
    EXPECT_EQ(api->InitPhoneBookService(), PEM_ERROR_PB_NOT_SUPPORTED);
    EXPECT_EQ(commandsStartingWith("AT+CPBS").size(), 1u);
    _KV_PB_INFO_T info{};
    EXPECT_EQ(api->GetPhonebookInfo(0, &info), PEM_ERROR_NOT_INITIALIZED);
}

} // namespace
