// CDMA signal level, system mode and SIM state notices; the values are the
// device's and pass on unchanged.
#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"
#include "at/urc/StatusSlots.h"

using pem::at::urc::CallbackSlot;
using pem::at::urc::NoticeFields;
using pem::at::urc::slots;

namespace {

// Shared body of the three handlers below, which differ only in the slot they pass. A null result
// gives 1; anything else gives 0, even when no callback is registered.
int cdmaNotice(const AT_RES_T* result, const CallbackSlot<CdmaStatusCallBack>& slot)
{
    if (result == nullptr) return 1;
    // The reader is a temporary that ends with this statement; only the number is kept.
    const s32 value = NoticeFields(*result, NoticeFields::Text::AsSent).nextInt();
    // The pointer is fetched once, so the one tested is the one called.
    if (auto fn = slot.get()) fn(value);
    return 0;
}

} // namespace

int RegCdmaRSSIFullCallBack(CdmaStatusCallBack callback) { return slots().cdmaRssi.registerFn(callback); }
int RegCdmaSYSChangeCallBack(CdmaStatusCallBack callback) { return slots().cdmaSystem.registerFn(callback); }
int RegCdmaSIMChangeCallBack(CdmaStatusCallBack callback) { return slots().cdmaSim.registerFn(callback); }

int HRSSILVL_Notify(AT_RES_T* result) { return cdmaNotice(result, slots().cdmaRssi); }
int MODE_Notify(AT_RES_T* result) { return cdmaNotice(result, slots().cdmaSystem); }
int SIMST_Notify(AT_RES_T* result) { return cdmaNotice(result, slots().cdmaSim); }
