#pragma once
// SMS PDUs in hex text to their decoded form: DELIVER, SUBMIT (as read back
// from a store) and STATUS-REPORT with the service centre field in front,
// class 0 messages without it, and cell broadcast pages. Every reader is
// bounded by the input: a PDU that ends early is refused, never over-read.
#include "codec/SmsPdu.h"

#include <optional>
#include <string>
#include <string_view>

// Decodes a PDU that starts with the service centre field. GSM 7-bit text is
// read with the national table its header names (the default alphabet when
// it names none). False when the PDU is refused; `info` then keeps what was
// read before.
bool SMS_DecodePdu(std::string_view pduHex, SMS_PDU_INFO_T& info);

// A class 0 message (DELIVER without the service centre field; GSM 7-bit or
// UCS-2 by the low four bits of the coding scheme).
bool SMS_DecodePdu_Class0(std::string_view pduHex, SMS_PDU_INFO_T& info);

// One cell broadcast page (6-octet header, then 82 octets of content), by
// its data coding scheme, in the default alphabet; the carriage returns that
// pad the page are kept. Nothing for a page without content or bad hex.
std::optional<std::wstring> SMS_DecodePdu_CellBroadcast(std::string_view pageHex);

// True when the message's last header element is 16-bit application port
// addressing (WAP push, used for MMS notices).
inline bool SMS_IsWapPush(const SMS_PDU_INFO_T& info) { return info.elementId == SMS_IEI_PORTS_16BIT; }

inline bool SMS_IsStatusReport(const SMS_PDU_INFO_T& info) {
    return (info.firstOctet & 0x03) == SMS_MTI_STATUS_REPORT;
}
