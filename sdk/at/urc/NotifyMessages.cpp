// Message notices: a new message or status report by its store and index,
// a class-0 message, cell broadcast or status report with its PDU, and the
// CDMA message, send result and full-store notices.
#include <cstring>
#include <string_view>

#include "at/urc/AtNotifyMessages.h"
#include "at/urc/MessageSlots.h"
#include "Public/PemVariant.h"

using namespace pem::at::urc;
using Text = NoticeFields::Text;

namespace {

constexpr std::size_t kMemNameSize = 256;

// Common path of the stored-message notices: store name first, then index. The caller supplies the
// message type and the function that turns the store name into a number, because the two notices
// map names differently. Store "SM" with index 3 from CMTI_Notify calls fn(AT_NEW_SMS_SIM,
// AT_NEW_SMS_MESSAGE, 3).
int newSmsNotice(const AT_RES_T* result, s32 smsType, s32 (*storeOf)(std::string_view))
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    char mem[kMemNameSize];
    fields.nextText(mem, sizeof(mem));
    const s32 index = fields.nextInt();
    // Asked before the callback is fetched, so a notice the reader calls overlong ends with 1 and
    // the application hears nothing of it.
    if (fields.overlong()) return 1;
    if (auto fn = messageSlots().newSms.get()) fn(storeOf(mem), smsType, index);
    return 0;
}

// Only the exact name "SM" means the SIM; every other name, an empty one included, counts as the
// phone.
s32 messageStore(std::string_view mem) { return mem == "SM" ? AT_NEW_SMS_SIM : AT_NEW_SMS_PHONE; }

// Stricter than messageStore: "ME" must match to give the phone, so "MT" is AT_NEW_SMS_OTHER here
// but AT_NEW_SMS_PHONE there.
s32 reportStore(std::string_view mem)
{
    if (mem == "SM") return AT_NEW_SMS_SIM;
    return mem == "ME" ? AT_NEW_SMS_PHONE : AT_NEW_SMS_OTHER;
}

// "<length>,<pdu>" or "<length>" CR LF "<pdu>": the blank of the field reader
// skips either separator.
int pduNotice(const AT_RES_T* result, const CallbackSlot<SmsPduCallBack>& slot)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    const s32 length = fields.nextInt();
    char pdu[AT_NOTICE_PDU_SIZE];
    fields.nextText(pdu, sizeof(pdu));
    if (fields.overlong()) return 1;
    // The length is the number from the notice, not the size of the text in pdu. The text is a
    // stack buffer that is gone after the call.
    if (auto fn = slot.get()) fn(length, pdu);
    return 0;
}

// The header line of a CDMA message notice, then the message up to 0x1A; the
// message is taken as it stands (its blanks and commas belong to it).
int cdmaMessageNotice(const AT_RES_T* result, const CallbackSlot<CdmaNewSmsCallBack>& slot)
{
    if (result == nullptr) return 1;
    const std::string_view text = noticeText(*result);
    // Without a CR LF the whole text is the header and the message stays empty; the substr below
    // accepts npos as "to the end".
    const std::size_t lineEnd = text.find("\r\n");
    std::string_view body = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 2);
    // A missing 0x1A is no error: find then gives npos and the body is kept whole. With it, "Hi",
    // 0x1A and anything after become "Hi".
    body = body.substr(0, body.find('\x1A'));
    // Only the header line goes to the field reader. Given the whole text, it would be working on
    // the message's own commas and blanks as well.
    NoticeFields fields(text.substr(0, lineEnd), Text::Normalised);
    char caller[AT_CDMA_CALLER_SIZE];
    char year[AT_CDMA_YEAR_SIZE];
    char time[5][AT_CDMA_TIME_SIZE];
    fields.nextText(caller, sizeof(caller));
    fields.nextText(year, sizeof(year));
    // Five texts of equal size follow the year, and after them seven numbers. The order of these
    // reads is the order of the header's fields.
    for (auto& t : time) fields.nextText(t, sizeof(t));
    s32 v[7];
    for (s32& x : v) x = fields.nextInt();
    // The >= keeps one byte for the closing zero: a body of exactly AT_CDMA_MESSAGE_SIZE is
    // refused, one byte less still fits. This must stay ahead of the memcpy, which has no limit of
    // its own.
    if (fields.overlong() || body.size() >= AT_CDMA_MESSAGE_SIZE) return 1;
    // The zero fill supplies the terminator, since only the body's bytes are copied in.
    char message[AT_CDMA_MESSAGE_SIZE] = {};
    std::memcpy(message, body.data(), body.size());
    if (auto fn = slot.get())
        fn(caller, year, time[0], time[1], time[2], time[3], time[4], v[0], v[1], v[2], v[3], v[4], v[5], v[6], message);
    return 0;
}

int cdmaValueNotice(const AT_RES_T* result, const CallbackSlot<CdmaSmsValueCallBack>& slot)
{
    if (result == nullptr) return 1;
    const s32 value = NoticeFields(*result, Text::Normalised).nextInt();
    if (auto fn = slot.get()) fn(value);
    return 0;
}

} // namespace

int RegNewSmsCallBack(NewSmsCallBack callback) { return messageSlots().newSms.registerFn(callback); }
int RegNewClass0SmsCallBack(SmsPduCallBack callback) { return messageSlots().class0.registerFn(callback); }
int RegCellBroadcastCallBack(SmsPduCallBack callback) { return messageSlots().cellBroadcast.registerFn(callback); }
int RegNewSmsReportCallBack(SmsPduCallBack callback) { return messageSlots().report.registerFn(callback); }
int RegCdmaNewSmsCallBack(CdmaNewSmsCallBack callback) { return messageSlots().cdmaNewSms.registerFn(callback); }
int RegCdmaNewSmsReportCallBack(CdmaNewSmsCallBack callback) { return messageSlots().cdmaReport.registerFn(callback); }
int RegCdmaSendSmsSuccessfullyCallBack(CdmaSmsValueCallBack callback)
{
    return messageSlots().cdmaSent.registerFn(callback);
}
int RegCdmaSendSmsFailedCallBack(CdmaSmsValueCallBack callback)
{
    return messageSlots().cdmaSendFailed.registerFn(callback);
}
int RegCdmaSmsFullCallBack(CdmaSmsFullCallBack callback) { return messageSlots().cdmaFull.registerFn(callback); }

int CMTI_Notify(AT_RES_T* result) { return newSmsNotice(result, AT_NEW_SMS_MESSAGE, messageStore); }
int CDSI_Notify(AT_RES_T* result) { return newSmsNotice(result, AT_NEW_SMS_REPORT, reportStore); }
// The MMS build has no class-0 and no status-report notices.
int ZCLAS_Notify(AT_RES_T* result)
{
    // The return comes before pduNotice, so in the MMS build the result is not read and even null
    // gives 0.
    if constexpr (pem::variant::kMms) return 0;
    return pduNotice(result, messageSlots().class0);
}
int CBM_Notify(AT_RES_T* result) { return pduNotice(result, messageSlots().cellBroadcast); }
int CDS_Notify(AT_RES_T* result)
{
    if constexpr (pem::variant::kMms) return 0;
    return pduNotice(result, messageSlots().report);
}
// Accepts the notice and does nothing with it; no callback is told.
int CMT_Notify(AT_RES_T*) { return 0; }
// HCMT and HCDS share one layout and one callback type; the slot alone tells a new message from a
// report.
int HCMT_Notify(AT_RES_T* result) { return cdmaMessageNotice(result, messageSlots().cdmaNewSms); }
int HCDS_Notify(AT_RES_T* result) { return cdmaMessageNotice(result, messageSlots().cdmaReport); }
int HCMGSS_Notify(AT_RES_T* result) { return cdmaValueNotice(result, messageSlots().cdmaSent); }
int HCMGSF_Notify(AT_RES_T* result) { return cdmaValueNotice(result, messageSlots().cdmaSendFailed); }

// Hands over the text as read, without turning the store name into a number as the stored-message
// notices do.
int SMMEMFULL_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    char mem[AT_SMS_FULL_TEXT_SIZE];
    fields.nextText(mem, sizeof(mem));
    if (fields.overlong()) return 1;
    if (auto fn = messageSlots().cdmaFull.get()) fn(mem);
    return 0;
}
