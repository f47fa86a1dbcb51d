#pragma once
// The SIM phonebook: every contact read in chunks of eleven places, a chunk
// a job on the device's worker, single entries written and deleted, and the
// set of free places so a new contact takes the lowest one. A read either
// hands over the whole book or fails whole. Map and set are guarded.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "Core/WorkerChain.h"

#include "Interface/ITeleFunctors.h"

// The free places of the SIM phonebook.
class PbFreePlaces {
public:
    void InitEmptyIndex(uint32_t first, uint32_t last);
    bool UseEmptyIndex(uint32_t index);
    bool UnUseEmptyIndex(uint32_t index);
    bool FindEmptyIndex(uint32_t index) const;
    bool GetEmptyIndex(uint32_t& index) const;
    bool Empty() const { return m_Free.empty(); }

private:
    std::set<uint32_t> m_Free;
};

class CPbFunctor : public IPbFunctor {
public:
    CPbFunctor();
    ~CPbFunctor() override;

    int Close() override;
    bool IsRunningLongTimeOperation() const override;
    int ReadAllContact() override;
    std::map<unsigned int, KIV_RAX_CONTACT_ITEM> GetContactMap() override;
    int SaveContact(KIV_RAX_CONTACT_ITEM& item) override;
    int DeleteContact(unsigned int index) override;
    bool LastReadSucceeded() const override;

    // The chunks a read of places first to last asks for, in order (pure).
    static std::vector<std::pair<uint32_t, uint32_t>> Chunks(uint32_t first, uint32_t last);

private:
    // A read of the whole book: its chunks, what they gave so far.
    struct ReadRun {
        unsigned generation = 0;
        std::vector<std::pair<uint32_t, uint32_t>> chunks;
        std::size_t next = 0;
        std::map<unsigned int, KIV_RAX_CONTACT_ITEM> contacts;
        PbFreePlaces free;
        bool read = true;
    };
    // One chunk of the read (on the worker).
    ChainStep readStep(ReadRun& run);
    // Hands the book over once every chunk is read.
    void finishRead(ReadRun& run);
    bool readChunk(uint32_t first, uint32_t last, std::map<unsigned int, KIV_RAX_CONTACT_ITEM>& contacts,
                   PbFreePlaces& free);
    std::wstring decodeText(const char* text) const;
    bool encodeText(const std::wstring& text, char* field) const;

    mutable std::mutex m_Lock; // contact map and free places
    std::map<unsigned int, KIV_RAX_CONTACT_ITEM> m_Contacts;
    PbFreePlaces m_FreePlaces;
    bool m_ReadSucceeded = false;
    // Each read and each Close counts: a read's steps end once it is not the latest.
    std::atomic<unsigned> m_ReadRun{0};
    std::atomic<bool> m_TextMode{false};
    std::atomic<bool> m_Reading{false};
    int m_Tsp = 0;
};
