/*
 * Turns numbered lists of names into structs of function pointers that the loader can fill as
 * plain pointer arrays. Each list is a macro taking three other macros, so one list yields the
 * struct members here and the name strings in LoadLibrary.cpp, and for SDK_API also a check of
 * every offset. Since names and members expand from the same list in the same order, entry i of
 * the name array belongs to member i of the struct. A new function needs its list entry, a higher
 * count in this file and the same count in LoadLibrary.cpp.
 */
#pragma once
// The six function tables through which the adapter reaches the SDK
// libraries, filled at run time by name. Slot 0 of every table is the
// library handle; each further slot holds one exported function, or null
// when no library exports the name. Every caller checks its slot.
//
// A slot is typed by the function's declaration in the public headers; a
// name no public header declares (an optional export of some builds) keeps
// an untyped slot (KvProc) and is cast where it is called.
#include <cstddef>

#include "pem/PemData.h"
#include "pem/PemDevice.h"
#include "pem/PemDeviceNames.h"
#include "pem/PemCodec.h"
#include "pem/PemNetwork.h"
#include "pem/PemPhonebook.h"
#include "pem/PemSimToolkit.h"
#include "pem/PemSms.h"
#include "pem/PemToolkit.h"
#include "pem/PemVoice.h"
#include "pem/PemVoiceUsb.h"

using KvProc = void (*)(void);

// Slot lists: DECLARED(slot, name), GENERIC(slot, name), EMPTY(slot).
#define PEM_SDK_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    DECLARED(1, KV_SdkAttach) \
    DECLARED(2, KV_SdkDetach) \
    DECLARED(3, KV_OpenDevice) \
    DECLARED(4, KV_CloseDevice) \
    DECLARED(5, KV_StartDevice) \
    DECLARED(6, KV_GetCurrentDevice) \
    DECLARED(7, KV_SetLogPath) \
    DECLARED(8, KV_IsAlreadyRun) \
    DECLARED(9, KV_CloseRun) \
    DECLARED(10, KV_GetManufacturer) \
    DECLARED(11, KV_SetPower) \
    DECLARED(12, KV_GetModelID) \
    DECLARED(13, KV_GetFirmwareRevision) \
    DECLARED(14, KV_GetVoiceNumber) \
    DECLARED(15, KV_GetIMSI) \
    DECLARED(16, KV_GetPINStatus) \
    DECLARED(17, KV_ChangePIN) \
    DECLARED(18, KV_SetPINProtection) \
    DECLARED(19, KV_SetZVPINState) \
    DECLARED(20, KV_GetZVPINState) \
    DECLARED(21, KV_GetZPSWDCode) \
    DECLARED(22, KV_SetZPSWDCode) \
    DECLARED(23, KV_GetPower) \
    DECLARED(24, KV_VerifyPIN) \
    DECLARED(25, KV_UnblockPIN) \
    DECLARED(26, KV_GetHardwareRevision) \
    GENERIC(27, KV_GetUIVersion) \
    DECLARED(28, KV_GetIMEI) \
    DECLARED(29, KV_GetRFInfo) \
    DECLARED(30, KV_InitNetWorkService) \
    DECLARED(31, KV_GetSignalStrength) \
    DECLARED(32, KV_GetSpnInfo) \
    DECLARED(33, KV_GetNetworkPreference) \
    DECLARED(34, KV_SetNetworkPreference) \
    DECLARED(35, KV_SetNetworkZdsntPreference) \
    DECLARED(36, KV_SetNetworkBandPreference) \
    DECLARED(37, KV_GetNetworkBandPreference) \
    DECLARED(38, KV_SetNetworkRegistrationMode) \
    DECLARED(39, KV_ScanNetwork) \
    GENERIC(40, KV_ScanBackgroundLTENetwork) \
    DECLARED(41, KV_UninitNetWorkService) \
    DECLARED(42, KV_GetServingNetwork) \
    DECLARED(43, KV_GetHomeNetwork) \
    DECLARED(44, KV_SetCregMode) \
    DECLARED(45, KV_SetCregNotifyCallback) \
    GENERIC(46, KV_SetCeregNotifyCallback) \
    GENERIC(47, KV_SetCgregNotifyCallback) \
    DECLARED(48, KV_GetZRSSIInfo) \
    DECLARED(49, KV_GetCellInfo) \
    DECLARED(50, KV_GetLockStatus) \
    DECLARED(51, KV_GetHardLockStatus) \
    DECLARED(52, KV_SetLockCode) \
    DECLARED(53, KV_GetLockLefttimes) \
    DECLARED(54, KV_GetCregMode) \
    DECLARED(55, KV_GetSPNInfo) \
    DECLARED(56, KV_SetZRSDL) \
    DECLARED(57, KV_SetFacilityLock) \
    DECLARED(58, KV_GetICCID) \
    DECLARED(59, KV_SetSMSPPDownloadMode) \
    DECLARED(60, KV_GetSMSPPDownloadMode) \
    DECLARED(61, KV_GetSerialNumber) \
    DECLARED(62, KV_SetOperationMode) \
    DECLARED(63, KV_GetOperationMode) \
    GENERIC(64, KV_GetLteNetworkPreference) \
    GENERIC(65, KV_SetLteNetworkPreference) \
    DECLARED(66, KV_SetNetworkRefreshInterval) \
    DECLARED(67, KV_RefreshNetworkInfo) \
    DECLARED(68, KV_SetShowingConnectedDisplay) \
    DECLARED(69, KV_InitDataService) \
    DECLARED(70, KV_UninitDataService) \
    DECLARED(71, KV_GetSessionState) \
    DECLARED(72, KV_GetSessionStateIpv6) \
    DECLARED(73, KV_GetPortState) \
    DECLARED(74, KV_StartDataSession) \
    DECLARED(75, KV_StartDataSessionIpv6) \
    DECLARED(76, KV_StopDataSession) \
    DECLARED(77, KV_GetIPAddress) \
    DECLARED(78, KV_GetIPAddressIPv6) \
    DECLARED(79, KV_GetDnsAddress) \
    DECLARED(80, KV_GetDnsAddressIPV6) \
    DECLARED(81, KV_GetConnectionRate) \
    DECLARED(82, KV_GetConnectionMaxSpeedInTheory) \
    DECLARED(83, KV_GetAutoconnectState) \
    DECLARED(84, KV_SetAutoconnectState) \
    DECLARED(85, KV_SetDefaultProfile) \
    DECLARED(86, KV_SetDefaultProfile2) \
    DECLARED(87, KV_GetDefaultProfile) \
    DECLARED(88, KV_GetDormancyState) \
    DECLARED(89, KV_GetDataBearerTechnology) \
    DECLARED(90, KV_GetByteTotals) \
    DECLARED(91, KV_GetSessionDuration) \
    DECLARED(92, KV_SetSessionStateCallback) \
    DECLARED(93, KV_SetSessionStateCallbackIpv6) \
    DECLARED(94, KV_GetCurrentNetworkAdapter) \
    DECLARED(95, KV_SetNewSMSCallback) \
    DECLARED(96, KV_SetCellBroadcastCallback) \
    DECLARED(97, KV_SetNewClass0SmsCallback) \
    DECLARED(98, KV_SetNewSmsReportCallback) \
    DECLARED(99, KV_InitSmsService) \
    DECLARED(100, KV_UninitSmsService) \
    DECLARED(101, KV_SendSMS) \
    DECLARED(102, KV_DeleteSMS) \
    DECLARED(103, KV_GetSMSIndexList) \
    DECLARED(104, KV_GetSMS) \
    DECLARED(105, KV_ModifySMSStatus) \
    DECLARED(106, KV_SaveSMS) \
    DECLARED(107, KV_GetSMSCAddress) \
    DECLARED(108, KV_SetSMSCAddress) \
    DECLARED(109, KV_SetNewSMSStorageType) \
    DECLARED(110, KV_SendCdmaSMS) \
    DECLARED(111, KV_GetCdmaSMS) \
    DECLARED(112, KV_SaveCdmaSMS) \
    DECLARED(113, KV_GetSmsStorebility) \
    DECLARED(114, KV_GetStorageForNewSms) \
    DECLARED(115, KV_SetStorageForNewSms) \
    DECLARED(116, KV_GetSmsServiceMode) \
    DECLARED(117, KV_SetSmsServiceMode) \
    DECLARED(118, KV_SetNewSmsIndication) \
    DECLARED(119, KV_SetCharactorSetType) \
    DECLARED(120, KV_InitPhoneBookService) \
    DECLARED(121, KV_UninitPhoneBookService) \
    DECLARED(122, KV_GetPhonebookInfo) \
    DECLARED(123, KV_GetPhonebookEntry) \
    DECLARED(124, KV_SetPhonebookEntry) \
    DECLARED(125, KV_DeletePhonebookEntry) \
    DECLARED(126, KV_SetSimSmsState) \
    GENERIC(127, KV_SetMoreSmsSendTip) \
    DECLARED(128, KV_USSDSendResponse) \
    DECLARED(129, KV_USSDCancel) \
    DECLARED(130, KV_SetUSSDEventCallback) \
    DECLARED(131, KV_CATGetMainMenu) \
    DECLARED(132, KV_CATSendTerminalResponse) \
    DECLARED(133, KV_CATSendMenuCommand) \
    DECLARED(134, KV_CATSendMenuBackCommand) \
    DECLARED(135, KV_SetCATEventCallback) \
    DECLARED(136, KV_GetCATEventResult) \
    DECLARED(137, KV_InitVoiceService) \
    DECLARED(138, KV_UninitVoiceService) \
    DECLARED(139, KV_StartCall) \
    DECLARED(140, KV_AcceptCall) \
    DECLARED(141, KV_Hangup) \
    DECLARED(142, KV_VedioHangup) \
    DECLARED(143, KV_VedioHangupInConnected) \
    DECLARED(144, KV_GetIncomingNumber) \
    DECLARED(145, KV_SetDevMicphoneStatus) \
    DECLARED(146, KV_GetDevMicphoneStatus) \
    DECLARED(147, KV_SetEarphoneVolume) \
    DECLARED(148, KV_GetEarphoneVolume) \
    DECLARED(149, KV_SetMicphoneVolume) \
    DECLARED(150, KV_GetMicphoneVolume) \
    DECLARED(151, KV_GetCallState) \
    DECLARED(152, KV_SetCallStateCallback) \
    DECLARED(153, KV_SetCallEventCallback) \
    DECLARED(154, KV_GetEmergencyCall) \
    DECLARED(155, KV_CheckEarPhoneIsInstalled) \
    DECLARED(156, KV_GetClccPara) \
    DECLARED(157, KV_SetNumWhenCall) \
    DECLARED(158, KV_SetCcfcPara) \
    DECLARED(159, KV_SetCallWaitingPara) \
    DECLARED(160, KV_GetCallWaitingPara) \
    DECLARED(161, KV_SetCallHoldPara) \
    DECLARED(162, KV_GetHangupId) \
    GENERIC(163, KV_SendUnreadSmsStateNotification) \
    DECLARED(164, KV_InitPhoneBookServiceStep) \
    DECLARED(165, KV_GetRunLockFailure)

// EMPTY(5) holds a place without a function, so KV_GetDeviceCount_VoUSB stays at slot 6. Its entry
// in the name array is null, which makes fillTable skip it: nothing is looked up, nothing is
// reported missing, and the slot stays null.
#define PEM_DEVICE_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    DECLARED(1, KV_GetDeviceCount) \
    DECLARED(2, KV_GetDeviceName) \
    DECLARED(3, KV_GetDeviceCount_Modem) \
    DECLARED(4, KV_GetDeviceName_Modem) \
    EMPTY(5) \
    DECLARED(6, KV_GetDeviceCount_VoUSB) \
    DECLARED(7, KV_GetDeviceName_VoUSB) \
    DECLARED(8, KV_GetDriverVersion)

// Fourteen names and the handle make 15 slots. These slots hold the library's own addresses even
// when gui_thread_check is on, because checkCallsOnWorker has no overload for this table.
#define PEM_CODEC_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    DECLARED(1, KV_EncodeSmsPdu) \
    DECLARED(2, KV_DecodeSmsPdu) \
    DECLARED(3, KV_DecodeSmsPdu_Class0) \
    DECLARED(4, KV_DecodePdu_CellBroadcast) \
    DECLARED(5, KV_GetDecodeLongSms) \
    DECLARED(6, KV_EncodePBItem) \
    DECLARED(7, KV_DecodePBItem) \
    DECLARED(8, KV_DecodeUssdResponse) \
    DECLARED(9, KV_DecodeStkInfo) \
    DECLARED(10, KV_EncodeStkInfo) \
    DECLARED(11, KV_TestSmsLength) \
    DECLARED(12, KV_ParseSPNName) \
    DECLARED(13, KV_SpnFriendOperlistInvert) \
    DECLARED(14, KV_SetSmsLanguage)

// With gui_thread_check on, slots 1 to 6, 13 and 14 are replaced after loading by wrappers that
// check the calling thread first, so their values then differ from the library's addresses. Slots
// 7 to 12, the levels and mutes, stay direct because reachesNoModem lists them.
#define PEM_VOUSB_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    DECLARED(1, KV_InitVousb) \
    DECLARED(2, KV_UninitVousb) \
    DECLARED(3, KV_VousbStart) \
    DECLARED(4, KV_VousbTerminate) \
    DECLARED(5, KV_VousbSetCallState) \
    DECLARED(6, KV_GetVousbInitStatus) \
    DECLARED(7, KV_VousbGetSpeakerLevel) \
    DECLARED(8, KV_VousbSetSpeakerLevel) \
    DECLARED(9, KV_VousbGetMicLevel) \
    DECLARED(10, KV_VousbSetMicLevel) \
    DECLARED(11, KV_VousbSetSpeakerMute) \
    DECLARED(12, KV_VousbSetMicMute) \
    DECLARED(13, KV_VousbLoadMicSpeakerVolumeDll) \
    DECLARED(14, KV_VousbFreeMicSpeakerVolumeDll)

// All entries are GENERIC, so a caller has to supply the function type through SdkSlot. The normal
// load goes through LoadWIFIApiDll, which returns true without touching the table; only
// GetWIFIApiProcAddress with a path fills slots 1 to 13.
#define PEM_WIFI_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    GENERIC(1, KivWLan_Init) \
    GENERIC(2, KivWLan_Uninit) \
    GENERIC(3, KivWLan_GetInited) \
    GENERIC(4, KivWLan_GetDeviceList) \
    GENERIC(5, KivWLan_GetDeviceName) \
    GENERIC(6, KivWLan_GetCurrentSSID) \
    GENERIC(7, KivWLan_Scan) \
    GENERIC(8, KivWLan_GetAPList) \
    GENERIC(9, KivWLan_GetAPInfo) \
    GENERIC(10, KivWLan_Connect) \
    GENERIC(11, KivWLan_Cancel_Connect) \
    GENERIC(12, KivWLan_Disconnect) \
    GENERIC(13, KivWLan_RegisterNotifyFunction)

// One name and the handle make the count of 2 that GetNetDataApiProcAddress passes to fillTable.
// As with the WLAN table, the normal load leaves this one untouched.
#define PEM_NETDATA_API_SLOTS(DECLARED, GENERIC, EMPTY) \
    GENERIC(1, ObtainNetData)

// decltype takes the pointer type from the header's declaration without using the function, so the
// program need not link against the library. The leading :: is needed because the member has the
// same name as the function. The number n is ignored here: the place in the list decides the place
// in the struct.
#define PEM_SLOT_MEMBER_DECLARED(n, name) decltype(&::name) name;
// KvProc keeps the slot pointer-sized while its real signature is unknown. The worker check skips
// GENERIC entries, so a call through such a slot goes straight to the library even when
// gui_thread_check is on.
#define PEM_SLOT_MEMBER_GENERIC(n, name) KvProc name;
// The slot number becomes part of the member name, so EMPTY(5) declares Reserved5 and several
// empty slots in one table do not clash.
#define PEM_SLOT_MEMBER_EMPTY(n) KvProc Reserved##n;
// hLibrary must stay the first member: fillTable views the struct as an array of void*, opens the
// library only while element 0 is null, and writes functions from element 1 on. The size assertion
// stops the build when a list and its count disagree. For DEVICE_API, eight entries and the handle
// give 9 slots, or 72 bytes with 8-byte pointers; a ninth entry without a raised count would not
// compile.
#define PEM_DEFINE_API_TABLE(Table, SLOTS, count)                                                   \
    struct Table {                                                                                  \
        void* hLibrary;                                                                             \
        SLOTS(PEM_SLOT_MEMBER_DECLARED, PEM_SLOT_MEMBER_GENERIC, PEM_SLOT_MEMBER_EMPTY)             \
    };                                                                                              \
    static_assert(sizeof(Table) == (count) * sizeof(void*), #Table " has " #count " slots");

PEM_DEFINE_API_TABLE(SDK_API, PEM_SDK_API_SLOTS, 166)
PEM_DEFINE_API_TABLE(DEVICE_API, PEM_DEVICE_API_SLOTS, 9)
PEM_DEFINE_API_TABLE(SDK_CODEC_API, PEM_CODEC_API_SLOTS, 15)
PEM_DEFINE_API_TABLE(VOUSB_API, PEM_VOUSB_API_SLOTS, 15)
PEM_DEFINE_API_TABLE(WIFI_API, PEM_WIFI_API_SLOTS, 14)
PEM_DEFINE_API_TABLE(NETDATA_API, PEM_NETDATA_API_SLOTS, 2)

// The process-wide tables. Written only while the libraries are loaded (on
// the thread that initialises the controller, before any other adapter
// thread starts); read by every thread afterwards.
extern SDK_API qSdkApi;
// Filled second, after qSdkApi. fillTables stops at the first of the four libraries that does not
// open, so a failure here leaves the codec and USB audio tables untouched by that pass.
extern DEVICE_API qDeviceApi;
// Resetting the loaded flag does not clear this table. The next load finds the handle in slot 0,
// looks the names up again and writes only the addresses that changed.
extern SDK_CODEC_API qCodecApi;
// The last of the four required tables. When the worker check is on, a repeated load first puts
// the library's addresses back over the wrappers and then wraps them again, so wrappers do not
// stack up.
extern VOUSB_API qVousbApi;
// Zero-initialised where it is defined, so its slots read as null until something fills them.
extern WIFI_API qWifiApi;
extern NETDATA_API qNetDataApi;

// An untyped slot as the function type it holds.
template <class Fn>
Fn SdkSlot(KvProc slot)
{
    // Fn cannot be deduced and must be named by the caller. The compiler cannot compare it with
    // the real function, and calling through a mismatched type is undefined behaviour. A null slot
    // stays null after the cast, so test it before the call.
    return reinterpret_cast<Fn>(slot);
}
