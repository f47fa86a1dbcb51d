// The phonebook functor. A read runs a chunk a job on the device's worker and
// gives way to the device's other long operations.
#include "Functor/PbFunctor.h"

#include "Core/AdapterTiming.h"
#include "Core/FunctorManager.h"
#include "Interface/FunctorOf.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"

#include <cstring>

// Reads the SIM phonebook into a contact map, writes and deletes single entries, and tracks the
// free places. ReadAllContact cuts the configured index range into chunks and posts a worker
// chain; readStep gathers contacts and free places in the run's own ReadRun, and finishRead moves
// them into the members under m_Lock and raises the finished event. The counter m_ReadRun ties
// these together: a run whose generation no longer matches it is outdated and leaves the members
// alone. SaveContact places new contacts from the free set, which stays empty until a read or a
// delete fills it.
void PbFreePlaces::InitEmptyIndex(uint32_t first, uint32_t last)
{
    m_Free.clear();
    for (uint32_t i = first; last >= first && i <= last; ++i) {
        m_Free.insert(i);
        // With last at UINT32_MAX the condition i <= last always holds and ++i would wrap to 0, so
        // the loop has to end here.
        if (i == UINT32_MAX) break;
    }
}

// True only when the place was free until now; a place already in use gives false and changes
// nothing.
bool PbFreePlaces::UseEmptyIndex(uint32_t index) { return m_Free.erase(index) != 0; }
bool PbFreePlaces::UnUseEmptyIndex(uint32_t index)
{
    m_Free.insert(index);
    return true;
}
bool PbFreePlaces::FindEmptyIndex(uint32_t index) const { return m_Free.count(index) != 0; }
bool PbFreePlaces::GetEmptyIndex(uint32_t& index) const
{
    if (m_Free.empty()) return false;
    // The set is ordered, so its first element is the lowest free place.
    index = *m_Free.begin();
    return true;
}

CPbFunctor::CPbFunctor() { m_Tsp = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_Tsp", 0, "sdk.config.ini"); }

CPbFunctor::~CPbFunctor() { ++m_ReadRun; }

int CPbFunctor::Close()
{
    ++m_ReadRun; // a read under way ends at its next step
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Contacts.clear();
    }
    m_Reading.store(false);
    return 0;
}

// m_Reading is up only around the SDK read of a chunk, so between two chunks this answers false
// even though the book is not complete.
bool CPbFunctor::IsRunningLongTimeOperation() const
{
    // The network poll asks every 2 s: the file is read only while a read runs.
    if (!m_Reading.load()) return false;
    return KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_FOR_READ_SMS_ERROR", 0, "sdk.config.ini") != 0;
}

std::vector<std::pair<uint32_t, uint32_t>> CPbFunctor::Chunks(uint32_t first, uint32_t last)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // Both ends are inclusive: 1 to 25 gives 1-11, 12-22 and 23-25. The 64-bit counter keeps next
    // + 11 from wrapping near UINT32_MAX; first above last gives no chunks.
    for (uint64_t next = first; next <= last; next += 11)
        out.emplace_back(static_cast<uint32_t>(next), static_cast<uint32_t>(std::min<uint64_t>(last, next + 10)));
    return out;
}

// The read starts over: a read still under way ends at its next step without
// handing anything over, and only the latest read announces its end.
int CPbFunctor::ReadAllContact()
{
    IRaxDevice* device = GetDeviceContainer();
    if (device == nullptr) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    CFunctorManager* functors = FunctorManagerOf(device);
    const SimPbConfig config = functors ? functors->PbSetting().GetSimPbConfig() : SimPbConfig{};
    auto run = std::make_shared<ReadRun>();
    run->chunks = Chunks(config.m_FirstIndex, config.m_LastIndex);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Contacts.clear();
        m_ReadSucceeded = false;
        // Counted under the same lock as the clearing: finishRead checks the generation under it
        // too, so an older run cannot put its book back after the clear.
        run->generation = ++m_ReadRun;
    }
    auto chain = std::make_shared<WorkerChain>();
    chain->name = "ReadAllContact";
    // Both lambdas share the run, which keeps it alive as long as the chain holds either of them.
    chain->step = [this, run] { return readStep(*run); };
    chain->ended = [this, run](bool completed) {
        if (completed) finishRead(*run);
    };
    // Success means only that the chain was queued; the outcome comes with the finished event and
    // LastReadSucceeded.
    return PostWorkerChain(*device, chain) ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
}

std::map<unsigned int, KIV_RAX_CONTACT_ITEM> CPbFunctor::GetContactMap()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    std::map<unsigned int, KIV_RAX_CONTACT_ITEM> out;
    // The swap hands the book over and leaves the member empty, so a second call without a new
    // read in between returns an empty map.
    out.swap(m_Contacts);
    return out;
}

// A chunk whose read failed is asked once more; when it fails again the whole read
// fails: the previous free places stay and no contact is handed over, so a later
// save can never take the place of an entry that was not read. A place counts as
// free only when its chunk was read and the place came back empty.
ChainStep CPbFunctor::readStep(ReadRun& run)
{
    if (m_ReadRun.load() != run.generation) return ChainStep::Stop;
    // An empty range ends here at once with run.read still true, so it counts as a successful read
    // of an empty book.
    if (run.next >= run.chunks.size()) return ChainStep::Done;
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    // A call that rings does not hold the read back: it would wait out the whole ring,
    // and the caller is named from the book it reads.
    if (functors != nullptr && functors->IsRunningLongTimeOperationBesidesARing()) return ChainStep::Later;
    const auto [first, last] = run.chunks[run.next];
    m_Reading.store(true);
    // The second call runs only when the first returned false. readChunk fails before it touches
    // contacts or free, so the retry finds no leftovers.
    run.read = readChunk(first, last, run.contacts, run.free) || readChunk(first, last, run.contacts, run.free);
    m_Reading.store(false);
    if (!run.read) {
        KVCFG_WriteLog(("CPbFunctor::ReadAllContact  the places from " + std::to_string(first) + " to " +
                        std::to_string(last) + " could not be read: the read failed")
                           .c_str());
        // Ends the chain the same way as the last chunk does; run.read, now false, tells
        // finishRead to keep the old free places and record the failure.
        return ChainStep::Done;
    }
    // next moves on only after a chunk was read, so a step put off with Later asks for the same
    // chunk again.
    return ++run.next < run.chunks.size() ? ChainStep::Next : ChainStep::Done;
}

void CPbFunctor::finishRead(ReadRun& run)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_ReadRun.load() != run.generation) return;
        m_ReadSucceeded = run.read;
        if (run.read) {
            m_Contacts.swap(run.contacts);
            m_FreePlaces = run.free;
        }
    }
    // Raised after m_Lock is released, because a handler that calls GetContactMap takes that
    // non-recursive mutex itself. A failed read raises it as well.
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED);
}

bool CPbFunctor::LastReadSucceeded() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_ReadSucceeded;
}

std::wstring CPbFunctor::decodeText(const char* text) const
{
    if (qCodecApi.KV_DecodePBItem == nullptr || text[0] == '\0') return {};
    std::vector<wchar_t> buffer(521, L'\0');
    if (qCodecApi.KV_DecodePBItem(text, buffer.data(), 520,
                                                                                     m_TextMode.load() ? 1 : 0) != 0)
        return {};
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), 520));
}

bool CPbFunctor::encodeText(const std::wstring& text, char* field) const
{
    if (qCodecApi.KV_EncodePBItem == nullptr) return false;
    u8 pureGsm = 0;
    // Text beyond 255 characters is cut, not refused.
    return qCodecApi.KV_EncodePBItem(
               text.substr(0, 255).c_str(), field, 519, &pureGsm, m_TextMode.load() ? 1 : 0) == 0;
}

bool CPbFunctor::readChunk(uint32_t first, uint32_t last, std::map<unsigned int, KIV_RAX_CONTACT_ITEM>& contacts,
                           PbFreePlaces& free)
{
    if (qSdkApi.KV_GetPhonebookEntry == nullptr) return false;
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    const WcdmaPbPara flags = functors ? functors->PbSetting().GetWcdmaPbPara() : WcdmaPbPara{};
    // Set before any entry is decoded, since decodeText picks its mode from it.
    m_TextMode.store(flags.m_Extended != 0);
    const bool extended = flags.m_Extended != 0 && flags.m_Usim != 0;
    const u32 kinds = extended ? 6 : 2;
    const std::size_t count = last - first + 1;
    // One flat array serves all entries: 11 places of 6 kinds make 66 fields, and entry 2 starts
    // at field 12. It is never resized, so the pointers in entries stay valid.
    std::vector<_KV_PB_FIELD_T> fields(count * kinds);
    std::vector<_KV_PB_ENTRY_T> entries(count);
    for (std::size_t e = 0; e < count; ++e) {
        // Index -1 marks a slot as unfilled; the loop below skips the slots that still carry it
        // after the read.
        entries[e] = _KV_PB_ENTRY_T{static_cast<u32>(-1), kinds, &fields[e * kinds], 0};
        for (u32 k = 0; k < kinds; ++k) fields[e * kinds + k].kind = k;
    }
    // PEM_ERROR_FALSE: the places were read and none holds an entry.
    const s32 result = qSdkApi.KV_GetPhonebookEntry(0, first, last, entries.data());
    if (result != PEM_ERROR_SUCCESS && result != PEM_ERROR_FALSE) return false;
    // Every place of the chunk starts as free and the entries found then take theirs out. In the
    // reverse order occupied places would end up free.
    for (uint32_t place = first; place <= last; ++place) {
        free.UnUseEmptyIndex(place);
        if (place == UINT32_MAX) break;
    }
    for (const auto& entry : entries) {
        if (entry.index == static_cast<u32>(-1)) continue;
        KIV_RAX_CONTACT_ITEM item;
        item.m_PhysicalIndex = entry.index;
        for (u32 k = 0; k < entry.fieldCount; ++k) {
            const _KV_PB_FIELD_T& f = entry.pFields[k];
            const std::string plain(f.text, strnlen(f.text, sizeof f.text));
            switch (f.kind) {
            case 0: item.m_PhoneNumber = CharToWstring(plain.c_str(), plain.size()); break;
            case 1: item.m_Name = decodeText(f.text); break;
            case 2: item.m_OfficeNumber = CharToWstring(plain.c_str(), plain.size()); break;
            case 3: item.m_HomeNumber = CharToWstring(plain.c_str(), plain.size()); break;
            case 4: item.m_SecondName = decodeText(f.text); break;
            // SaveContact makes the same choice by m_Tsp, so an e-mail is read back in the form it
            // was written.
            case 5: item.m_Email = m_Tsp ? CharToWstring(plain.c_str(), plain.size()) : decodeText(f.text); break;
            default: break;
            }
        }
        free.UseEmptyIndex(entry.index);
        contacts[entry.index] = item;
    }
    return true;
}

int CPbFunctor::SaveContact(KIV_RAX_CONTACT_ITEM& item)
{
    if (qSdkApi.KV_SetPhonebookEntry == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    CFunctorManager* functors = FunctorManagerOf(GetDeviceContainer());
    const WcdmaPbPara flags = functors ? functors->PbSetting().GetWcdmaPbPara() : WcdmaPbPara{};
    m_TextMode.store(flags.m_Extended != 0);
    uint32_t place = item.m_PhysicalIndex;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A place that is not in the free set is overwritten as an existing entry. Index -1 or a
        // free place gets the lowest free one instead: with 4 and 7 free, an item asking for 7
        // goes to 4.
        if (place == static_cast<uint32_t>(-1) || m_FreePlaces.FindEmptyIndex(place)) {
            if (!m_FreePlaces.GetEmptyIndex(place)) return KIV_RAX_ERROR_NO_ROOM;
        }
    }
    // Without both flags only name and number are written; the other texts are cleared in the
    // caller's item too, as it is passed by reference.
    if (!(flags.m_Extended && flags.m_Usim)) {
        item.m_Email.clear();
        item.m_SecondName.clear();
        item.m_OfficeNumber.clear();
        item.m_HomeNumber.clear();
    }
    std::vector<_KV_PB_FIELD_T> fields;
    auto add = [&](u32 kind, const std::wstring& text, bool coded) {
        if (text.empty()) return;
        _KV_PB_FIELD_T field{};
        field.kind = kind;
        if (coded) encodeText(text, field.text);
        else WstringToField(text, field.text, sizeof field.text);
        fields.push_back(field);
    };
    add(1, item.m_Name, true);
    add(0, item.m_PhoneNumber, false);
    add(2, item.m_OfficeNumber, false);
    add(3, item.m_HomeNumber, false);
    add(4, item.m_SecondName, true);
    add(5, item.m_Email, m_Tsp == 0);
    // Built after the last add, because push_back may move the array that fields.data() points to.
    _KV_PB_ENTRY_T entry{place, static_cast<u32>(fields.size()), fields.data(), 1};
    if (qSdkApi.KV_SetPhonebookEntry(0, &entry) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    std::lock_guard<std::mutex> hold(m_Lock);
    // Taken only once the SDK accepted the write, so a failed save leaves the place free.
    m_FreePlaces.UseEmptyIndex(place);
    item.m_PhysicalIndex = place; // the caller learns where the contact went
    return KIV_RAX_ERROR_SUCCESS;
}

int CPbFunctor::DeleteContact(unsigned int index)
{
    if (qSdkApi.KV_DeletePhonebookEntry == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (qSdkApi.KV_DeletePhonebookEntry(0, static_cast<s32>(index)) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    std::lock_guard<std::mutex> hold(m_Lock);
    // The place returns to the set only after the SDK deleted the entry; a later new contact may
    // then get it.
    m_FreePlaces.UnUseEmptyIndex(index);
    return KIV_RAX_ERROR_SUCCESS;
}
