// The phonebook service's entry points. The SIM book is read once, in
// chunks, into the occupancy buffer; reads come from the buffer only;
// writes and deletes change the buffer once the SIM has taken them.
#include "services/Phonebook_Service.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <chrono>
#include <limits>
#include <optional>

#include "Public/CommonConfig.h"
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/transport/RetryWatch.h"
#include "pem/PemErrors.h"
#include "services/PbBuffer.h"
#include "services/PhonebookFamily.h"
#include "services/PhonebookItems.h"
#include "services/PhonebookParams.h"

using namespace pem::services::phonebook;

namespace {

constexpr s32 kSimBook = 0;
constexpr int kStandardStep = 10;
constexpr int kExtendedStep = 5;

// One caller at a time: the parameters and the buffer are process-wide.
std::mutex g_pbLock;
std::atomic<long long> g_selectRetryPauseMs{1000};

int selectRetries()
{
    return KVCFG_ReadInt("PB_FEATURE", "TIMER_CPBS.MAXNUM", 255, "config.ini");
}

// AT+CPBS="SM" until it answers "OK", at most retries + 1 times.
// Gives up at once when the device is closed, pulled or cancelled.
bool selectSimBook(int retries)
{
    const pem::at::RetryWatch watch;
    for (int failures = 0;;) {
        if (CPBS_Set(AT_PB_STORAGE_SIM) == PEM_ERROR_SUCCESS) return true;
        if (++failures > retries) return false;
        if (!watch.pause(std::chrono::milliseconds(g_selectRetryPauseMs.load()))) return false;
    }
}

// Reads one chunk of the book into the buffer, from location `first`; the
// location after it, or past the last one when the book is done. The chunk
// is one unit with the choice of the SIM book (and the character set
// switched around it): other callers get the channel between two chunks,
// and none of them can leave another book or character set chosen under a
// read; after a slow chunk a waiting caller gets in before the next. A chunk
// whose read fails is read once more; when that fails too its locations are
// marked unread, never free: an add would overwrite what they may hold.
std::int64_t readChunkAt(const _KV_PB_INFO_T& params, std::int64_t first)
{
    const bool extended = usesExtendedFamily(params);
    const bool ucs2 = switchesToUcs2(params);
    const std::int64_t step = extended ? kExtendedStep : kStandardStep;
    const std::int64_t end = std::min<std::int64_t>(first + step, params.lastIndex);
    auto list = std::make_unique<AT_PB_LIST_T>();
    const auto read = [&] {
        int result = PEM_ERROR_FALSE;
        onSimBook([&] { result = readChunk(extended, ucs2, static_cast<s32>(first), static_cast<s32>(end), *list); });
        return result == PEM_ERROR_SUCCESS;
    };
    if (read() || read())
        for (s32 i = 0; i < list->count; ++i) PBB_WritePB(&list->items[i]);
    else
        for (std::int64_t k = first; k <= end; ++k) PBB_MarkUnread(static_cast<s32>(k));
    return end + 1;
}

// The stepped initialisation under way (g_pbLock): its parameter query while
// that runs, then the location it reads next; neither while none runs.
constexpr std::int64_t kNoStepRead = std::numeric_limits<std::int64_t>::min();
std::int64_t g_nextStepRead = kNoStepRead;
std::optional<ParamQuery> g_stepQuery;

bool steppedInitRuns() { return g_stepQuery || g_nextStepRead != kNoStepRead; }

void endSteppedInit()
{
    g_stepQuery.reset();
    g_nextStepRead = kNoStepRead;
}

// The SIM book chosen: the start of an initialisation, whole or in steps
// (g_pbLock held).
int chooseBook()
{
    if (KVS_IsPhonebookInit()) return PEM_ERROR_INITIALIZED;
    if (!selectSimBook(selectRetries())) return PEM_ERROR_PB_NOT_SUPPORTED;
    return PEM_ERROR_SUCCESS;
}

// The buffer laid out once the book's parameters are known.
void layOutBuffer(const _KV_PB_INFO_T& params) { PBB_InitPbBuffer(params.firstIndex, params.lastIndex, params.total); }

int guard(s32 book)
{
    if (const int refused = KVS_CheckPhonebookInit(); refused != PEM_ERROR_SUCCESS) return refused;
    return book == kSimBook ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_PARAMETER;
}

// The name an entry would write is valid in the character set in force
// (a name the modem cannot take is refused, not written empty).
bool nameFits(const AT_PB_ITEM_T& item, const _KV_PB_INFO_T& params)
{
    return isNameInCharset(item.name, switchesToUcs2(params));
}

// What the SIM holds after a write: an entry without number and name
// empties the location, so the buffer frees it too.
void mirrorWrite(const AT_PB_ITEM_T& item)
{
    if (item.number[0] == 0 && item.name[0] == 0)
        PBB_DeletePB(item.index);
    else
        PBB_WritePB(&item);
}

} // namespace

namespace pem::services::phonebook {
void setSelectRetryPause(std::chrono::milliseconds pause) { g_selectRetryPauseMs = pause.count(); }
} // namespace pem::services::phonebook

int KVS_InitPhoneBookService(void)
{
    pem::log::Trace trace("KVS_InitPhoneBookService");
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (!KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    std::lock_guard lock(g_pbLock);
    if (const int begun = chooseBook(); begun != PEM_ERROR_SUCCESS) return trace.result(begun);
    endSteppedInit();
    _KV_PB_INFO_T& params = simParams();
    queryParams(params);
    layOutBuffer(params);
    for (std::int64_t j = params.firstIndex; j <= params.lastIndex;) j = readChunkAt(params, j);
    KVS_SetPhonebookInit(1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_InitPhoneBookServiceStep(u32* pDone)
{
    pem::log::Trace trace("KVS_InitPhoneBookServiceStep");
    if (pDone == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pDone = 0;
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (!KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    std::lock_guard lock(g_pbLock);
    _KV_PB_INFO_T& params = simParams();
    // The book chosen, then its parameters one exchange a step, then a chunk
    // of entries a step.
    if (!steppedInitRuns()) {
        if (const int begun = chooseBook(); begun != PEM_ERROR_SUCCESS) return trace.result(begun);
        g_stepQuery.emplace(params);
    } else if (g_stepQuery) {
        if (g_stepQuery->step()) {
            g_stepQuery.reset();
            layOutBuffer(params);
            g_nextStepRead = params.firstIndex;
        }
    } else {
        g_nextStepRead = readChunkAt(params, g_nextStepRead);
    }
    if (!g_stepQuery && g_nextStepRead > params.lastIndex) {
        endSteppedInit();
        KVS_SetPhonebookInit(1);
        *pDone = 1;
    }
    trace.out("done", *pDone);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_UninitPhoneBookService(void)
{
    pem::log::Trace trace("KVS_UninitPhoneBookService");
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (pem::variant::kUninitNeedsOpenDevice && !KVS_IsDeviceOpened())
        return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    std::lock_guard lock(g_pbLock);
    // A stepped initialisation under way ends here as well.
    const bool stepping = steppedInitRuns();
    endSteppedInit();
    if (!KVS_IsPhonebookInit() && !stepping) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    KVS_SetPhonebookInit(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetPhonebookInfo(s32 book, _KV_PB_INFO_T* pInfo)
{
    pem::log::Trace trace("KVS_GetPhonebookInfo");
    trace.in("book", book);
    if (const int refused = guard(book); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pInfo == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_pbLock);
    queryParams(simParams());
    *pInfo = simParams();
    trace.out("used", pInfo->used);
    trace.out("total", pInfo->total);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetPhonebookEntry(s32 book, u32 firstIndex, u32 lastIndex, _KV_PB_ENTRY_T* pEntries)
{
    pem::log::Trace trace("KVS_GetPhonebookEntry");
    trace.in("book", book);
    trace.in("firstIndex", firstIndex);
    trace.in("lastIndex", lastIndex);
    if (const int refused = guard(book); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pEntries == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_pbLock);
    if (firstIndex > lastIndex) return trace.result(PEM_ERROR_FALSE);

    // One entry per stored location, never more than the range (the caller's
    // array) or a read's maximum.
    const std::uint64_t capacity = std::min<std::uint64_t>(KV_PB_MAX_READ, std::uint64_t{lastIndex} - firstIndex + 1);
    u32 found = 0;
    for (std::uint64_t index = firstIndex; index <= lastIndex && index < PBB_LOCATIONS && found < capacity; ++index) {
        AT_PB_ITEM_T item{};
        if (PBB_ReadPB(static_cast<s32>(index), &item) == 0) continue;
        itemToEntry(item, pEntries[found++]);
    }
    trace.out("count", found);
    return trace.result(found == 0 ? PEM_ERROR_FALSE : PEM_ERROR_SUCCESS);
}

int KVS_SetPhonebookEntry(s32 book, _KV_PB_ENTRY_T* pEntry)
{
    pem::log::Trace trace("KVS_SetPhonebookEntry");
    trace.in("book", book);
    if (const int refused = guard(book); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pEntry == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    trace.in("index", pEntry->index);
    std::lock_guard lock(g_pbLock);
    _KV_PB_INFO_T& params = simParams();

    // The choice holds until the write is done: it lands in the SIM book.
    const SimBookChoice simBook;
    if (!simBook.chosen()) return trace.result(PEM_ERROR_FALSE);
    CPBS_Read(&params.used, &params.total);
    if (params.used > params.total) return trace.result(PEM_ERROR_MEMORY_FULL);

    if (pEntry->index == 0) {
        const s32 free = PBB_GetFirstEmptyIndex();
        if (free < 0) return trace.result(PEM_ERROR_MEMORY_FULL);
        pEntry->index = static_cast<u32>(free);
        trace.out("index", pEntry->index);
    } else if (static_cast<std::int64_t>(pEntry->index) < params.firstIndex ||
               static_cast<std::int64_t>(pEntry->index) > params.lastIndex) {
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    }

    AT_PB_ITEM_T item{};
    if (!entryToItem(*pEntry, item) || !nameFits(item, params)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const int written = writeItem(usesExtendedFamily(params), switchesToUcs2(params), item);
    if (written == PEM_ERROR_SUCCESS) mirrorWrite(item);
    return trace.result(written);
}

int KVS_DeletePhonebookEntry(s32 book, s32 index)
{
    pem::log::Trace trace("KVS_DeletePhonebookEntry");
    trace.in("book", book);
    trace.in("index", index);
    if (const int refused = guard(book); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (index == 0) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_pbLock);
    const _KV_PB_INFO_T& params = simParams();
    const SimBookChoice simBook;
    if (!simBook.chosen()) return trace.result(PEM_ERROR_FALSE);
    const int deleted = deleteIndex(usesExtendedFamily(params), switchesToUcs2(params), index);
    if (deleted == PEM_ERROR_SUCCESS) PBB_DeletePB(index);
    return trace.result(deleted);
}
