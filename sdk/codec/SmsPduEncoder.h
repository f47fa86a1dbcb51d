#pragma once
// A message text to complete SMS PDUs in hex text (service centre field in
// front), SMS-SUBMIT for sending or SMS-DELIVER for writing a received-type
// message into a store. Pure: the caller supplies the language, the
// concatenation reference and the device's habits.
#include "codec/SmsSplit.h"

#include <pem/PemCodec.h>

#include <optional>
#include <string>
#include <vector>

struct SmsEncodeRequest {
    std::string destination;     // SUBMIT: destination; DELIVER: originator. Digits, led by "+" or "00" or not
    std::string serviceCentre;   // same forms; empty for none
    bool internationalCentre = false;  // the centre is international even without "+" or "00"
    bool statusReport = false;   // SUBMIT: ask for a status report
    int validityIndex = 3;       // SUBMIT: 0 12 hours, 1 a day, 2 a week, 3 (and any other) 63 weeks
    int type = KV_SMS_TYPE_SUBMIT;
    _KV_RAX_DATE_TIME time{};    // DELIVER: the centre's time stamp
};

struct SmsEncodeOptions {
    u8 reference = 0;            // concatenation reference of a long message
    // Two zero octets after the user data of each GSM 7-bit part of a long
    // message (counted in the part's TPDU length, not in TP-UDL); every
    // modem but the Icera ones expects them.
    bool padLongGsm7Parts = true;
    // SUBMIT: a status report is asked for on the last part of a long
    // message only.
    bool reportOnLastPartOnly = false;
};

struct SmsEncodedPart {
    std::string pdu;        // service centre field and TPDU, upper-case hex
    int tpduHexLength = 0;  // TPDU in hex characters; half of it is AT+CMGS's length
};

// TP-VP (relative) of a validity index.
u8 SMS_EncodeStoreDuration(int index);

// One PDU per part of the split text (at most KV_SMS_MAX_PARTS). Nothing for
// a type other than SUBMIT or DELIVER, a number that is not digits led by "+"
// or "00", or a PDU longer than KV_SMS_PDU_SIZE - 1 characters.
//
// Usage: split = SMS_SplitSmsContent(text, language); check the part count
// against the room for PDUs; then take the reference and encode. Keep the
// result in a variable before looping over it.
std::optional<std::vector<SmsEncodedPart>> SMS_EncodePdu(const SmsEncodeRequest& request, const SmsSplit& split,
                                                         const SmsEncodeOptions& options);
