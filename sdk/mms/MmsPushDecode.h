#pragma once
// The push road's pure decoders: the hexadecimal text of a push SMS to
// octets, its service-centre time stamp, reassembly of a push carried in
// several SMS, the WSP push PDU, and the notification or delivery report
// inside it. Push SMS come from outside: every reader is bounded by the
// length it is given and refuses what its areas cannot hold.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pem/PemMms.h"

namespace pem::mms {

// Longest push SMS text a file may hold, and the room for reassembled data.
inline constexpr size_t kPushTextMax = 1023;
inline constexpr size_t kPushDataMax = 1024;

// Two characters per octet; a character other than 0-9 and A-F counts as 0.
std::vector<uint8_t> ConvertAscIIToHex(std::string_view text);
// The octet the first two characters write (16 x first + second).
int ConvertHexStringToInt(std::string_view text);

// The seven numbers of the SMS's service-centre time stamp.
struct PushTimeStamp {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int32_t timeZone = 0; // quarters of an hour, negative west of UTC
};
// False when the text is too short to hold the time stamp.
bool GetTimeStamp(std::string_view text, PushTimeStamp& stamp);

// One reassembly at a time, kept between the parts of one push.
struct PushConcatenateContext {
    uint16_t destinationPort = 0;
    uint16_t originPort = 0;
    uint16_t reference = 0;
    uint8_t partCount = 0;
    uint8_t lastPart = 0;
    uint16_t dataLength = 0;
    std::array<uint8_t, kPushDataMax> data{};
};

inline constexpr int kPushMorePartsExpected = 2;
inline constexpr int kPushComplete = 5;
inline constexpr int kPushError = 3;

// Takes one push SMS (service-centre address first); 2 more parts expected,
// 5 the push is complete in context.data, 3 error.
int mmiPushConcatenate(PushConcatenateContext& context, const uint8_t* octets, size_t length);

// The WSP uintvar at position (at most five octets, all before end); none
// when it runs past end. position moves past it.
bool mmiPushOctets2Uintvar(const uint8_t*& position, const uint8_t* end, uint32_t& value);

// Push kinds reported to the host.
inline constexpr int kPushKindNotification = 1;
inline constexpr int kPushKindDeliveryReport = 3;

// A kind 3 record (kind = 1) or a kind 5 record (kind = 3), or none.
void* mmiDecodePushData(const uint8_t* data, size_t length, int& kind);

MMSPushInfo* fnMMS_ParseNotificationInd(const uint8_t* pdu, size_t length);
MmsDeliveryReport* fnMMS_ParseDeliveryInd(const uint8_t* pdu, size_t length);

} // namespace pem::mms
