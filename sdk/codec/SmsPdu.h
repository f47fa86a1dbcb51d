#pragma once
// The decoded form of one SMS PDU and the limits shared by the SMS encoder
// and decoders (3GPP TS 23.040).
#include <pem/PemCodec.h>

#include <string>

// TP-MTI, the two low bits of the first octet.
enum SmsMessageType : u8 { SMS_MTI_DELIVER = 0, SMS_MTI_SUBMIT = 1, SMS_MTI_STATUS_REPORT = 2, SMS_MTI_RESERVED = 3 };

inline constexpr u8 SMS_FIRST_OCTET_UDHI = 0x40;
inline constexpr size_t SMS_NUMBER_MAX_DIGITS = 32;    // longest number kept or written
inline constexpr size_t SMS_TEXT_MAX_CHARS = 160;      // text of one part
inline constexpr size_t SMS_USER_DATA_MAX_OCTETS = 140;
inline constexpr u8 SMS_IEI_CONCAT_8BIT = 0x00;
inline constexpr u8 SMS_IEI_PORTS_16BIT = 0x05;        // application ports, used by WAP push
inline constexpr u8 SMS_IEI_SINGLE_SHIFT = 0x24;
inline constexpr u8 SMS_IEI_LOCKING_SHIFT = 0x25;

// One decoded message (SMS_PDU_INFO_T).
struct SMS_PDU_INFO_T {
    u8 firstOctet = 0;
    _KV_RAX_DATE_TIME time{};  // DELIVER and class 0: centre time; STATUS-REPORT: discharge time
    // The user data header; cleared before every user data decoding.
    u16 reference = 0;      // concatenation reference
    u16 total = 0;          // parts announced, 0 without a concatenation element
    u16 sequence = 0;       // this part's number
    u16 headerLength = 0;   // TP-UDHL
    u16 elementId = 0;      // identifier of the last element read
    u16 elementLength = 0;  // length of the last element read
    u8 languageOctet = 0;   // national language of a shift element, 0 when none
    std::string originator;     // originator, destination (SUBMIT) or recipient (STATUS-REPORT)
    std::string serviceCentre;  // digits, no "+"
    // At most SMS_TEXT_MAX_CHARS characters. A STATUS-REPORT holds TP-Status
    // as its first character (so a status of 0 reads as an empty text).
    std::wstring text;
    u8 status = 0;  // TP-Status of a STATUS-REPORT
};
