#pragma once
// The message side of the simulated modem (3GPP TS 27.005, PDU mode): the
// stores SM, ME and SR holding PDUs by index with their status, the store
// selection of +CPMS, the service centre, the new-message indications of
// +CNMI, message references of sent messages and the status reports the
// network sends back for them.
//
// Profile section [sms], all keys optional:
//   sm_capacity = 30   me_capacity = 100   sr_capacity = 20
//   centre = +8613800200500   centre_type = 145
//   cnmi = 2,1,0,2,0
//   cnmi_support = (0-3),(0-3),(0,2),(0-2),(0,1)   (what AT+CNMI=? lists; a
//                      setting outside it is refused with +CMS ERROR: 303)
//   send_error = 0     (nonzero: every send is refused with +CMS ERROR: <n>)
//   refuse_to = +491701234567   (sends to this number are refused with
//                      +CMS ERROR: 500, the others go out)
//   sm_messages = <stat>,<pdu>;<stat>,<pdu>   (also me_messages, sr_messages:
//                      stored from index 1 on)
//   sm_fill = 0        (that many received, read messages in SM, each
//                      "Message <n>" from +4915112345678)
#include "modemsim/Profile.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

// Message status as <stat> numbers PDU mode uses.
enum class SmsStat { RecUnread = 0, RecRead = 1, StoUnsent = 2, StoSent = 3 };

struct SmsMessage {
    int stat = 0;
    std::string pdu; // hexadecimal text, upper case, with the service-centre part
};

struct SmsStore {
    int capacity = 0;
    std::map<int, SmsMessage> messages; // index (from 1) -> message

    bool full() const { return static_cast<int>(messages.size()) >= capacity; }
    // The lowest free index, or nullopt when full.
    std::optional<int> freeIndex() const;
};

struct SmsState {
    int format = 0; // +CMGF
    int service = 0; // +CSMS
    int cgsms = 1;
    int zsmsd = 1;  // where new messages go on vendor modems: 1 SIM, 2 device
    std::map<std::string, SmsStore> stores; // "SM", "ME", "SR"
    std::string mem1 = "SM", mem2 = "SM", mem3 = "SM";
    std::string centre = "+8613800200500";
    int centreType = 145;
    std::vector<int> cnmi{2, 1, 0, 2, 0};
    std::string cnmiSupport = "(0-3),(0-3),(0,2),(0-2),(0,1)";
    int nextReference = 0;
    int sendError = 0;      // nonzero: sends are refused with this +CMS ERROR code
    std::string refuseTo;   // a destination whose sends are refused (as written, "+" for international)
    std::vector<std::string> sent; // PDUs of the messages sent, in order

    static SmsState fromProfile(const Profile& profile);

    SmsStore* store(const std::string& name);

    // A message arriving from the network (a SMS-DELIVER PDU with its
    // service-centre part): stored in mem3 and announced as +CMTI, or passed
    // whole as +CMT, by the <mt> of +CNMI; a class-0 message (data coding
    // scheme 0x10 or 0xF0 group with class 0) is shown, not stored, with the
    // vendor notice "+ZCLAS: <length>" and the TPDU (no service-centre part)
    // on the next line. The
    // notice lines to send, empty when nothing is announced (also when the
    // store is full: the message is lost).
    std::vector<std::string> receive(const std::string& pdu);
    // A cell broadcast page (hexadecimal, 88 octets): "+CBM: <length>" and
    // the PDU when <bm> of +CNMI is 2.
    std::vector<std::string> broadcast(const std::string& pdu) const;
    // The status report of a sent message whose submit asked for one: stored
    // in SR and announced as +CDSI (<ds> 2), or sent whole as +CDS (<ds> 1).
    std::vector<std::string> statusReport(const std::string& submitPdu, int reference);
};

// PDU helpers of the simulator (its own reading of 3GPP TS 23.040).
namespace pdu {
// A SMS-DELIVER with a GSM 7-bit text (at most 160 characters) from a
// number, time stamped 2026-12-13 10:00:00 UTC, without service centre.
std::string deliver(const std::string& from, const std::string& text);
// Octets of the TPDU: the text's octets less the service-centre part; -1 when
// the text is not hexadecimal of even length or the service-centre part is cut.
int tpduLength(const std::string& hex);
// Whether a SMS-SUBMIT asks for a status report (TP-SRR).
bool wantsStatusReport(const std::string& hex);
// The destination address of a SMS-SUBMIT as hex octets (length, type, digits).
std::string destinationField(const std::string& hex);
// A number as such an address field ("+49..." international, else unknown type).
std::string addressField(const std::string& number);
// A cell broadcast page (88 octets, GSM 7-bit, message 0x0032 of serial 0x0001)
// holding the text, padded with CR to the page's 93 characters.
std::string broadcastPage(const std::string& text);
// The data coding scheme of a SMS-DELIVER, -1 when unreadable.
int deliverDcs(const std::string& hex);
} // namespace pdu

} // namespace modemsim
