// Indication producers: each SDK callback becomes an indication packet that
// the server broadcasts to every client. They run on the SDK's threads; once
// the server has stopped, the queue takes nothing and they do nothing.
#include "multiclient/ServerCallbackProcesser.h"

#include <cstring>

#include "TaskManagerTools/TaskPackage.h"
#include "dataconn/Wireless_Data_Service.h"
#include "multiclient/TaskIds.h"
#include "pem/PemMultiClient.h"
#include "services/CAT_Service.h"
#include "services/Gps_Service.h"
#include "services/Sms_Service.h"
#include "services/Voice_Service.h"

namespace pem::mc {
namespace {

// Builds one packet per event and puts it in the server's indication queue. A producer creates a
// temporary Indication with the event's id, appends the values in a single chain and ends it with
// queue. The order in that chain is the order in which a client must read them. InitServerCallback
// hands the producers to the service layer, after which the SDK's events reach them.
class Indication {
public:
    // Has to run before any adder, since they append to the packet prepared here.
    explicit Indication(u16 id) { TaskPack_InitIndiTask(packet_, id); }
    Indication& d(u32 v)
    {
        TaskPack_AddDwordPara(packet_, v);
        return *this;
    }
    Indication& bytes(const void* b, std::size_t n)
    {
        TaskPack_AddBufferPara(packet_, b, n);
        return *this;
    }
    Indication& text(const char* s, std::size_t n)
    {
        TaskPack_AddStringPara(packet_, s, n);
        return *this;
    }
    // Must end the chain: a packet that is not queued is lost with its temporary object.
    void queue() { SerTask_InsertIndicationTask(packet_); }

private:
    u8 packet_[kPacketSize]{};
};

} // namespace

void ServerUSSDCallBack(u32 enableResponse, u32 dataLen, char* pData, u32 dcs)
{
    // The text may end before dataLen or lack a terminator, so the search stops at whichever comes
    // first.
    const std::size_t n = pData == nullptr ? 0 : strnlen(pData, dataLen);
    // dataLen goes out as reported: 20 stays 20 even when the text ends after 12 characters.
    Indication(IND_USSD).d(enableResponse).d(dataLen).text(pData, n).d(dcs).queue();
}

void ServerCATEventCallback(u32 eventID) { Indication(IND_CATEvent).d(eventID).queue(); }
void ServerCallStateCallBack(u32 state) { Indication(IND_CallState).d(state).queue(); }
void ServerCallEventCallBack(u32 event) { Indication(IND_CallEvent).d(event).queue(); }
void ServerNewSmsCallBack(u32 storage, u32 type, u32 index) { Indication(IND_NewSms).d(storage).d(type).d(index).queue(); }
void ServerSessionStateCallback(u32 state, u32 reason) { Indication(IND_SessionState).d(state).d(reason).queue(); }

void ServerGpsDataChangeCallBack(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g)
{
    Indication(IND_GpsDataChange).d(a).d(b).d(c).d(d).d(e).d(f).d(g).queue();
}
void ServerGpsErrorCallBack(s32 error) { Indication(IND_GpsError).d(error).queue(); }
void ServerGpsEventCallBack(s32 event) { Indication(IND_GpsEvent).d(event).queue(); }
void ServerGpsMeasureCallBack(s32 eph, s32 alm, s32 count, s32* prn, s32* cno)
{
    // A null list goes out as a block of zeros, so the packet has the same five parameters either
    // way.
    u8 first[kGpsBlock]{}, second[kGpsBlock]{};
    // Copies the full block whatever count says, so a list that is not null must hold at least
    // kGpsBlock bytes.
    if (prn != nullptr) std::memcpy(first, prn, kGpsBlock);
    if (cno != nullptr) std::memcpy(second, cno, kGpsBlock);
    Indication(IND_GpsMeasure).d(eph).d(alm).d(count).bytes(first, kGpsBlock).bytes(second, kGpsBlock).queue();
}

// A new producer must be registered here too, or its event never reaches the queue.
void InitServerCallback()
{
    KVS_SetCallStateCallback(ServerCallStateCallBack);
    KVS_SetCallEventCallback(ServerCallEventCallBack);
    KVS_SetUSSDEventCallback(ServerUSSDCallBack);
    KVS_SetNewSMSCallback(ServerNewSmsCallBack);
    KVS_SetSessionStateCallback(ServerSessionStateCallback);
    KVS_SetCATEventCallback(ServerCATEventCallback);
    KVS_SetGpsDataChangeCallback(ServerGpsDataChangeCallBack);
    KVS_SetGpsErrorCallback(ServerGpsErrorCallBack);
    KVS_SetGpsEventCallback(ServerGpsEventCallBack);
    KVS_SetGpsMeasureCallback(ServerGpsMeasureCallBack);
}

} // namespace pem::mc
