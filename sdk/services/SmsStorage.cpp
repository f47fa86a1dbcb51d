// The message stores: the names the API and AT+CPMS use, and the store
// selection every read, list, delete and write makes anew.
#include <cstring>
#include <string>

#include "Public/KV_LOG.h"
#include "at/exec/Standard_SMS_AtWrapper.h"
#include "pem/PemErrors.h"
#include "services/Sms_Service.h"

namespace pem::services::sms {

namespace {

// Indexed by the KvSmsStorage value, so the order must follow that enum from BM = 0 to SR = 4.
constexpr const char* kNames[] = {"BM", "ME", "MT", "SM", "SR"};

// Clearing bit 0x20 folds ASCII lower case onto upper case, so "sm" equals "SM". The table holds
// letters only, which is all this folding is meant for.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] & ~0x20) != (b[i] & ~0x20)) return false;
    return true;
}

// AT+CPMS= with the name two or three times; the counters are not used.
int selectStores(s32 storage, bool three)
{
    // Zeroed first, so mem3 stays an empty string when only two stores are chosen.
    AT_CPMS_PARA_T request{};
    _KV_SMS_STOREBILITY_T usage{};
    const char* name = storageName(storage);
    std::strcpy(request.mem1, name);
    std::strcpy(request.mem2, name);
    if (three) std::strcpy(request.mem3, name);
    // The request points at a local record, which must live until CPMS_Set returns.
    request.result = &usage;
    return CPMS_Set(request) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

} // namespace

s32 storageOfLocation(s32 location)
{
    switch (location) {
    case KV_SMS_LOCATION_DEVICE: return KV_SMS_STORAGE_ME;
    case KV_SMS_LOCATION_REPORTS: return KV_SMS_STORAGE_SR;
    default: return KV_SMS_STORAGE_SM;
    }
}

const char* storageName(s32 storage)
{
    // The range test comes before the indexing, so -1 or 7 yields "SR" instead of reaching outside
    // the table.
    return storage >= KV_SMS_STORAGE_BM && storage <= KV_SMS_STORAGE_SM ? kNames[storage] : kNames[KV_SMS_STORAGE_SR];
}

s32 storageOfName(std::string_view name)
{
    for (s32 s = KV_SMS_STORAGE_BM; s <= KV_SMS_STORAGE_SM; ++s)
        if (sameName(name, kNames[s])) return s;
    // The loop stops at SM, so "SR" itself also arrives here along with unknown names.
    return KV_SMS_STORAGE_SR;
}

s32 locationOfStorage(s32 storage) { return storage == KV_SMS_STORAGE_ME ? KV_SMS_LOCATION_DEVICE : KV_SMS_LOCATION_SIM; }

int selectLocation(s32 location) { return _SetStorageForCurrentOperation(storageOfLocation(location)); }

// hold_ is declared before chosen_ and is therefore initialised first. When the channel is not
// held, the && skips selectLocation and no store command goes out.
StoreChoice::StoreChoice(s32 location)
    : hold_(kStoreWaitSeconds), chosen_(hold_.held() && selectLocation(location) == PEM_ERROR_SUCCESS)
{
}

} // namespace pem::services::sms

using namespace pem::services::sms;

int _SetStorageForCurrentOperation(s32 storage)
{
    if (storage != KV_SMS_STORAGE_ME && storage != KV_SMS_STORAGE_SM && storage != KV_SMS_STORAGE_SR)
        return PEM_ERROR_FALSE;
    return selectStores(storage, false);
}

int _SetStorageForNewSMS(s32 storage)
{
    // SR is refused here although the current-operation selection accepts it.
    if (storage != KV_SMS_STORAGE_ME && storage != KV_SMS_STORAGE_SM) return PEM_ERROR_FALSE;
    return selectStores(storage, true);
}
