// The phonebook service in-process against the simulated modem while another
// caller (a thread here; another process or a client of the multi-client
// server in use) keeps choosing the modem's own book: every read, write and
// delete of the service still acts on the SIM book.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "ServiceFixture.h"
#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/transport/ChannelHold.h"
#include "services/Phonebook_Service.h"

namespace {

using namespace pemtest::services;

class PhonebookService : public ServiceSimTest {
protected:
    void TearDown() override
    {
        stopOther();
        KVS_UninitPhoneBookService();
        ServiceSimTest::TearDown();
    }

    // Another caller choosing the modem's own book and reading it, each
    // choice with its read as one unit, until stopped.
    void startOther()
    {
        other_ = std::thread([this] {
            auto list = std::make_unique<AT_PB_LIST_T>();
            while (!stop_.load()) {
                {
                    const pem::at::ChannelHold hold(10);
                    if (hold.held() && CPBS_Set(1) == PEM_ERROR_SUCCESS) {
                        CPBR_Set(1, 5, list.get());
                        ++rounds_;
                    }
                }
                std::this_thread::sleep_for(2ms); // the channel's lock is not fair: a pause between rounds
            }
        });
    }
    void stopOther()
    {
        stop_ = true;
        if (other_.joinable()) other_.join();
    }

    std::map<int, std::string> numbersOf(const char* book)
    {
        std::map<int, std::string> out;
        sim->withState([&](modemsim::ModemState& s) {
            for (const auto& [index, entry] : s.phonebook.book(book)->entries) out[index] = entry.number;
        });
        return out;
    }

    std::thread other_;
    std::atomic<bool> stop_{false};
    std::atomic<int> rounds_{0};
};

TEST_F(PhonebookService, ReadsWritesAndDeletesActOnTheSimBookWhileAnotherCallerChoosesTheModemsBook)
{
    startModem("[phonebook]\nextended = off\nsim_size = 60\nsim_fill = 40\n");
    sim->withState([](modemsim::ModemState& s) {
        for (int i = 1; i <= 40; ++i) {
            modemsim::SimBookEntry entry;
            entry.number = "+4930000" + std::to_string(i);
            s.phonebook.me.entries[i] = entry;
        }
    });
    ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    const std::map<int, std::string> simBefore = numbersOf("SM");
    ASSERT_EQ(simBefore.size(), 40u);
    startOther();

    ASSERT_EQ(KVS_InitPhoneBookService(), PEM_ERROR_SUCCESS);
    std::map<int, std::string> cached;
    {
        std::vector<_KV_PB_FIELD_T> fields(60 * 2);
        std::vector<_KV_PB_ENTRY_T> entries(60);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            fields[2 * i].kind = KV_PB_NUMBER;
            fields[2 * i + 1].kind = KV_PB_NAME;
            entries[i] = {static_cast<u32>(-1), 2, &fields[2 * i], 0};
        }
        ASSERT_EQ(KVS_GetPhonebookEntry(0, 1, 60, entries.data()), PEM_ERROR_SUCCESS);
        for (const auto& e : entries)
            if (e.index != static_cast<u32>(-1)) cached[static_cast<int>(e.index)] = e.pFields[0].text;
    }
    EXPECT_EQ(cached, simBefore) << "the cache holds the SIM book, not the modem's";

    _KV_PB_FIELD_T fields[2] = {};
    fields[0].kind = KV_PB_NUMBER;
    std::strcpy(fields[0].text, "5550100");
    fields[1].kind = KV_PB_NAME;
    std::strcpy(fields[1].text, "004E0065007700200031"); // "New 1" in UCS-2
    _KV_PB_ENTRY_T entry{0, 2, fields, 0};
    EXPECT_EQ(KVS_SetPhonebookEntry(0, &entry), PEM_ERROR_SUCCESS);
    EXPECT_EQ(entry.index, 41u);
    EXPECT_EQ(KVS_DeletePhonebookEntry(0, 7), PEM_ERROR_SUCCESS);
    stopOther();
    EXPECT_GT(rounds_.load(), 0) << "the other caller ran meanwhile";

    std::map<int, std::string> simAfter = simBefore;
    simAfter.erase(7);
    simAfter[41] = "5550100";
    EXPECT_EQ(numbersOf("SM"), simAfter);
    EXPECT_EQ(numbersOf("ME").size(), 40u) << "the modem's book untouched";
    EXPECT_EQ(numbersOf("ME").at(7), "+49300007");
}

} // namespace
