// Callback registrations of the client API and the indication handlers that
// call them (on the client's indication thread).
#include "multiclient/ClientIndiProcTable.h"

#include <atomic>
#include <iterator>

#include "Public/KV_LOG.h"
#include "TaskManagerTools/TaskPackage.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace pem::mc {
namespace {

constexpr std::size_t kUssdBlock = 1024;

// One slot per kind of indication, null while nothing is registered. The slots are atomic because
// an application thread may register while the indication thread reads them.
std::atomic<KV_USSDEventCallback> g_ussd{nullptr};
std::atomic<KV_CATEventCallback> g_cat{nullptr};
std::atomic<u32> g_catMask{0};
std::atomic<KV_CallStateCallback> g_callState{nullptr};
std::atomic<KV_CallEventCallback> g_callEvent{nullptr};
std::atomic<KV_NewSMSCallback> g_newSms{nullptr};
std::atomic<KV_SessionStateCallback> g_session{nullptr};
std::atomic<KV_GpsDataChangeCallback> g_gpsData{nullptr};
std::atomic<KV_GpsErrorCallback> g_gpsError{nullptr};
std::atomic<KV_GpsEventCallback> g_gpsEvent{nullptr};
std::atomic<KV_GpsMeasureCallback> g_gpsMeasure{nullptr};

u32 dw(const u8* packet, std::size_t index)
{
    // Starts at 0, so a parameter the getter leaves unwritten reads as 0.
    u32 v = 0;
    TaskPack_GetDwordPara(packet, &v, index);
    return v;
}

// The toolkit events passed on, by the bit of the registration's mask.
u32 catBit(u32 event)
{
    // The bits combine: a mask of 5 passes events 16 and 19. An event not listed gives 0 and is
    // dropped whatever the mask.
    switch (event) {
    case 16: return 1;
    case 18: return 2;
    case 19: return 4;
    case 20: return 8;
    default: return 0;
    }
}

void ProcUSSDCallBack(const u8* p)
{
    // The block is zeroed and its last byte is withheld from the copy, so the text stays
    // terminated even when it fills the other 1023 bytes.
    char block[kUssdBlock]{};
    TaskPack_GetStringPara(p, block, sizeof block - 1, 3);
    // The slot is loaded once into cb, so a registration cleared between the test and the call
    // cannot lead to a call through null; the other handlers do the same. The text lives on this
    // stack frame, so the callback must copy what it wants to keep.
    if (auto cb = g_ussd.load()) cb(dw(p, 1), dw(p, 2), block, dw(p, 4));
}

void ProcCATEventCallBack(const u8* p)
{
    const u32 event = dw(p, 1);
    const u32 bit = catBit(event);
    // Both conditions must hold: a callback is registered and its mask has the event's bit. A mask
    // of 0 therefore silences the callback without removing it.
    if (auto cb = g_cat.load(); cb != nullptr && bit != 0 && (g_catMask & bit) != 0) cb(event);
}

void ProcCallStateCallBack(const u8* p)
{
    if (auto cb = g_callState.load()) cb(dw(p, 1));
}
void ProcCallEventCallBack(const u8* p)
{
    if (auto cb = g_callEvent.load()) cb(dw(p, 1));
}
void ProcNewSmsCallBack(const u8* p)
{
    if (auto cb = g_newSms.load()) cb(dw(p, 1), dw(p, 2), dw(p, 3));
}
void ProcSessionStateCallBack(const u8* p)
{
    if (auto cb = g_session.load()) cb(dw(p, 1), dw(p, 2));
}
void ProcGpsDataChangeCallBack(const u8* p)
{
    // The parameters are read by index, so the order in which the compiler evaluates these
    // arguments makes no difference.
    if (auto cb = g_gpsData.load()) cb(dw(p, 1), dw(p, 2), dw(p, 3), dw(p, 4), dw(p, 5), dw(p, 6), dw(p, 7));
}
void ProcGpsErrorCallBack(const u8* p)
{
    if (auto cb = g_gpsError.load()) cb(dw(p, 1));
}
void ProcGpsEventCallBack(const u8* p)
{
    if (auto cb = g_gpsEvent.load()) cb(dw(p, 1));
}
void ProcGpsMeasureCallBack(const u8* p)
{
    // kGpsBlock counts bytes, hence the division by 4 for s32 elements. Both arrays start zeroed,
    // so entries the packet does not fill reach the callback as 0, and they are valid only during
    // the call.
    s32 prn[kGpsBlock / 4]{}, cno[kGpsBlock / 4]{};
    TaskPack_GetBufferPara(p, prn, sizeof prn, 4);
    TaskPack_GetBufferPara(p, cno, sizeof cno, 5);
    if (auto cb = g_gpsMeasure.load()) cb(dw(p, 1), dw(p, 2), dw(p, 3), prn, cno);
}

// Pairs each indication id with its handler. A new kind of indication needs a slot, a handler, a
// row here and a setter below.
constexpr ClientIndiEntry kIndications[] = {
    {IND_USSD, ProcUSSDCallBack},
    {IND_CATEvent, ProcCATEventCallBack},
    {IND_CallState, ProcCallStateCallBack},
    {IND_CallEvent, ProcCallEventCallBack},
    {IND_NewSms, ProcNewSmsCallBack},
    {IND_SessionState, ProcSessionStateCallBack},
    {IND_GpsDataChange, ProcGpsDataChangeCallBack},
    {IND_GpsError, ProcGpsErrorCallBack},
    {IND_GpsEvent, ProcGpsEventCallBack},
    {IND_GpsMeasure, ProcGpsMeasureCallBack},
};

// Shared body of the setters: F ties the callback's type to its slot, so a callback of another
// signature does not compile.
template <class F>
s32 store(const char* name, std::atomic<F>& slot, F callback)
{
    KVLOG_Interface(KVLOG_TYPE_INTERFACE_EX, 4, "FUN:%s", name);
    // Before the client is initialised the registration is refused and the slot keeps its earlier
    // value.
    if (!ClientTaskGetInitialized()) return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, name, PEM_ERROR_CLIENT_NOT_READY);
    // Null is accepted and unregisters, since the handlers skip an empty slot.
    slot = callback;
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE_EX, 4, name, PEM_ERROR_SUCCESS);
}

} // namespace

// The table has static storage, so the pointer stays valid for the process; it has no end marker
// and must be walked with the size below.
const ClientIndiEntry* ClientIndiProcTable() { return kIndications; }
std::size_t ClientIndiProcTableSize() { return std::size(kIndications); }

} // namespace pem::mc

using namespace pem::mc;

// As in the setters that follow, the slot holds a single callback, so a second registration
// replaces the first.
s32 KVM_SetUSSDEventCallback(KV_USSDEventCallback cb) { return store("KVM_SetUSSDEventCallback", g_ussd, cb); }
s32 KVM_SetCATEventCallback(KV_CATEventCallback cb, u32 eventMask)
{
    // The mask is stored before the callback, so a handler that sees the new callback also sees
    // its mask. The readiness test is repeated here because store makes its own only afterwards;
    // without it a refused registration would still change the mask.
    if (ClientTaskGetInitialized()) g_catMask = eventMask;
    return store("KVM_SetCATEventCallback", g_cat, cb);
}
s32 KVM_SetCallStateCallback(KV_CallStateCallback cb) { return store("KVM_SetCallStateCallback", g_callState, cb); }
s32 KVM_SetCallEventCallback(KV_CallEventCallback cb) { return store("KVM_SetCallEventCallback", g_callEvent, cb); }
s32 KVM_SetNewSMSCallback(KV_NewSMSCallback cb) { return store("KVM_SetNewSMSCallback", g_newSms, cb); }
s32 KVM_SetSessionStateCallback(KV_SessionStateCallback cb)
{
    return store("KVM_SetSessionStateCallback", g_session, cb);
}
s32 KVM_SetGpsDataChangeCallback(KV_GpsDataChangeCallback cb)
{
    return store("KVM_SetGpsDataChangeCallback", g_gpsData, cb);
}
s32 KVM_SetGpsErrorCallback(KV_GpsErrorCallback cb) { return store("KVM_SetGpsErrorCallback", g_gpsError, cb); }
s32 KVM_SetGpsEventCallback(KV_GpsEventCallback cb) { return store("KVM_SetGpsEventCallback", g_gpsEvent, cb); }
s32 KVM_SetGpsMeasureCallback(KV_GpsMeasureCallback cb)
{
    return store("KVM_SetGpsMeasureCallback", g_gpsMeasure, cb);
}
