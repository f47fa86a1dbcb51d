// Data connection notices: the USB-ethernet data call (+ZMCON, +ZMCONV6,
// +CON_STATUS) and the Icera context activation (%IPDPACT).
#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"
#include "at/urc/StatusSlots.h"

using pem::at::urc::NoticeFields;
using pem::at::urc::slots;
using Text = NoticeFields::Text;

namespace {

constexpr std::size_t kFamilySize = 10;
// The one device state that counts as connected. It reaches the callback as the same number, and
// any other state becomes 0.
constexpr s32 kConnected = 2;

// The device reports 0 for a data call that succeeded.
int ecmConnectNotice(const AT_RES_T* result, EcmConnectStatusCallBack fn)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    // Fields are consumed in the order they were sent, so these two reads must not change places.
    const s32 deviceResult = fields.nextInt();
    const s32 value = fields.nextInt();
    // The sense is turned round for the callback: "0,5" calls fn(1, 5), while "3,5" calls fn(0,
    // 5).
    if (fn != nullptr) fn(deviceResult == 0 ? 1 : 0, value);
    return 0;
}

// States 1 and 2 change places and anything else becomes 0, so the callback's numbers are not the
// device's.
s32 contextStateOf(s32 deviceState)
{
    switch (deviceState) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

} // namespace

int RegEcmConnectStatusCallBack(EcmConnectStatusCallBack callback) { return slots().ecmConnect.registerFn(callback); }
int RegEcmConnectStatusCallBackIpv6(EcmConnectStatusCallBack callback)
{
    return slots().ecmConnectIpv6.registerFn(callback);
}
int RegConStatusCallBack(ConStatusCallBack callback) { return slots().conStatus.registerFn(callback); }
int RegIceraNdisEventCallBack(IceraNdisEventCallBack callback) { return slots().ipdpact.registerFn(callback); }

int ZMCON_Notify(AT_RES_T* result) { return ecmConnectNotice(result, slots().ecmConnect.get()); }
int ZMCONV6_Notify(AT_RES_T* result) { return ecmConnectNotice(result, slots().ecmConnectIpv6.get()); }

int CON_STATUS_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    const s32 status = fields.nextInt();
    char family[kFamilySize];
    fields.nextText(family, sizeof(family));
    // The text lies in this function's stack buffer; a callback that needs it later must copy it.
    if (auto fn = slots().conStatus.get()) fn(status == kConnected ? kConnected : 0, family);
    return 0;
}

int IPDPACT_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    // Read only to move on to the state: "1,2" gives state 2, which the callback receives as 1.
    fields.nextInt(); // context id
    const s32 state = fields.nextInt();
    if (auto fn = slots().ipdpact.get()) fn(contextStateOf(state));
    return 0;
}
