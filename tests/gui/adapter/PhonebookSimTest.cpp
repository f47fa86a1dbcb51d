// SIM contacts through the real SDK and codec libraries against the
// simulated card: read in the background, saved into the first free place
// or a given one, deleted; on the standard book commands and on the vendor's
// extended ones (+ZCPBR, +ZCPBW), which carry the same SIM book.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"

namespace adaptertest {
namespace {

using modemsim::ModemState;

// Regression (extended on): the extended book was a separate, empty store
// of 250 places, so a two-entry SIM book read as 250 free places.
class AdapterPhonebookTest : public AdapterSimTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The SIM book with the extended commands offered or not.
    CFunctorManager* startBook(const std::string& book)
    {
        startModem(std::string("[phonebook]\nextended = ") + GetParam() + "\n" + book);
        auto* device = dynamic_cast<CRaxDevice*>(openOnline());
        if (device == nullptr) return nullptr;
        CFunctorManager* f = device->GetRaxFunctorMgr();
        EXPECT_EQ(f->PbSetting().InitPbConfig(), KIV_RAX_ERROR_SUCCESS);
        return f;
    }

    std::map<unsigned int, KIV_RAX_CONTACT_ITEM> readAll(CFunctorManager* f, std::size_t round)
    {
        EXPECT_EQ(f->Pb().ReadAllContact(), KIV_RAX_ERROR_SUCCESS);
        EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED, round));
        return f->Pb().GetContactMap();
    }

    std::map<int, std::pair<std::string, std::string>> simBook()
    {
        std::map<int, std::pair<std::string, std::string>> out;
        sim->withState([&](ModemState& s) {
            for (const auto& [index, entry] : s.phonebook.sim.entries)
                out[index] = {entry.number, modemsim::alpha::toUtf8(modemsim::alpha::decode(entry.alpha))};
        });
        return out;
    }
};

TEST_P(AdapterPhonebookTest, ContactsReadSavedAndDeleted)
{
    CFunctorManager* f = startBook("sim_size = 30\nsim_entries = 1:+4917100001:Alice;3:+4917100003:Bj\xc3\xb6rn;"
                                   "25:+4917100025:\xe7\x8e\x8b\xe4\xbc\x9f\n");
    ASSERT_NE(f, nullptr);
    auto contacts = readAll(f, 1);
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[1].m_Name, L"Alice");
    EXPECT_EQ(contacts[1].m_PhoneNumber, L"+4917100001");
    EXPECT_EQ(contacts[3].m_Name, L"Bj\u00f6rn");
    EXPECT_EQ(contacts[25].m_Name, L"\u738b\u4f1f") << "UCS-2 names decoded";
    EXPECT_EQ(contacts[25].m_PhysicalIndex, 25u);

    KIV_RAX_CONTACT_ITEM fresh;
    fresh.m_Name = L"Carol";
    fresh.m_PhoneNumber = L"+4917100002";
    fresh.m_Email = L"carol@example.org";
    fresh.m_OfficeNumber = L"030111";
    const bool extended = std::string(GetParam()) == "on";
    ASSERT_EQ(f->Pb().SaveContact(fresh), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(fresh.m_Email, extended ? L"carol@example.org" : L"") << "only the extended book carries e-mail";
    EXPECT_EQ(fresh.m_PhysicalIndex, 2u) << "the first free place, written back";
    KIV_RAX_CONTACT_ITEM placed;
    placed.m_PhysicalIndex = 10;
    placed.m_Name = L"Dave";
    placed.m_PhoneNumber = L"12345";
    ASSERT_EQ(f->Pb().SaveContact(placed), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(placed.m_PhysicalIndex, 4u) << "a new contact takes the lowest free place, and learns it";
    auto book = simBook();
    EXPECT_EQ(book[2], std::make_pair(std::string("+4917100002"), std::string("Carol")));
    EXPECT_EQ(book[4], std::make_pair(std::string("12345"), std::string("Dave")));
    EXPECT_EQ(book.count(10), 0u);
    KIV_RAX_CONTACT_ITEM edited = contacts[1];
    edited.m_Name = L"Alice B";
    ASSERT_EQ(f->Pb().SaveContact(edited), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(edited.m_PhysicalIndex, 1u) << "a stored contact is rewritten in place";
    EXPECT_EQ(simBook()[1].second, "Alice B");

    ASSERT_EQ(f->Pb().DeleteContact(3), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(simBook().count(3), 0u);
    KIV_RAX_CONTACT_ITEM next;
    next.m_Name = L"Eve";
    next.m_PhoneNumber = L"555";
    ASSERT_EQ(f->Pb().SaveContact(next), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(next.m_PhysicalIndex, 3u) << "the deleted place is free again";

    contacts = readAll(f, 2);
    EXPECT_EQ(contacts.size(), 5u);
    EXPECT_EQ(contacts[2].m_Email, extended ? L"carol@example.org" : L"");
    EXPECT_EQ(contacts[2].m_OfficeNumber, extended ? L"030111" : L"");
    EXPECT_EQ(contacts[3].m_Name, L"Eve");
    EXPECT_EQ(contacts[4].m_PhoneNumber, L"12345");
    EXPECT_EQ(contacts[1].m_Name, L"Alice B");
}

TEST_P(AdapterPhonebookTest, FullBookRefusesANewContact)
{
    CFunctorManager* f = startBook("sim_size = 2\nsim_entries = 1:111:A;2:222:B\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f, 1).size(), 2u);
    KIV_RAX_CONTACT_ITEM item;
    item.m_Name = L"C";
    item.m_PhoneNumber = L"333";
    EXPECT_EQ(f->Pb().SaveContact(item), KIV_RAX_ERROR_NO_ROOM);
    EXPECT_EQ(simBook().size(), 2u);
}

// Regression: a chunk whose read failed was skipped and its places were marked free,
// so the next new contact overwrote an entry that had not been read.
TEST_P(AdapterPhonebookTest, AFailedReadHandsOverNothingAndFreesNoPlace)
{
    CFunctorManager* f = startBook("sim_size = 30\nsim_entries = 1:111:A;3:333:C;25:555:Y\n");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(qSdkApi.KV_UninitPhoneBookService, nullptr);
    // The SDK's book closed under the reader: every chunk is refused, twice.
    qSdkApi.KV_UninitPhoneBookService();
    EXPECT_TRUE(readAll(f, 1).empty());
    EXPECT_FALSE(f->Pb().LastReadSucceeded());
    ASSERT_EQ(qSdkApi.KV_InitPhoneBookService(), PEM_ERROR_SUCCESS);
    KIV_RAX_CONTACT_ITEM item;
    item.m_Name = L"New";
    item.m_PhoneNumber = L"777";
    EXPECT_EQ(f->Pb().SaveContact(item), KIV_RAX_ERROR_NO_ROOM) << "no place is known to be free";
    EXPECT_EQ(simBook().size(), 3u);

    const auto contacts = readAll(f, 2);
    EXPECT_TRUE(f->Pb().LastReadSucceeded());
    EXPECT_EQ(contacts.size(), 3u) << "empty chunks (places 12-22) are read, not failed";
    ASSERT_EQ(f->Pb().SaveContact(item), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(item.m_PhysicalIndex, 2u);

    // A failed read after a good one keeps the free places the good one found.
    qSdkApi.KV_UninitPhoneBookService();
    EXPECT_TRUE(readAll(f, 3).empty());
    ASSERT_EQ(qSdkApi.KV_InitPhoneBookService(), PEM_ERROR_SUCCESS);
    KIV_RAX_CONTACT_ITEM next;
    next.m_Name = L"Next";
    next.m_PhoneNumber = L"888";
    ASSERT_EQ(f->Pb().SaveContact(next), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(next.m_PhysicalIndex, 4u);
    EXPECT_EQ(simBook().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(ExtendedBook, AdapterPhonebookTest, ::testing::Values("off", "on"));

} // namespace
} // namespace adaptertest
