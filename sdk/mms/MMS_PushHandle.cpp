// Push files to notification records. A file that cannot be read, or holds
// more than a push SMS can, fails the parse: nothing is made up in its place.
#include "mms/MMS_PushHandle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "mms/MMS_Push.h"
#include "mms/MmsLog.h"
#include "mms/MmsPushDecode.h"
#include "mms/MmsWait.h"

namespace pem::mms {
namespace {

// Turns push files of hexadecimal text into one notification record for the host. PushFileParse
// reads a file, converts it to octets and feeds them to gConcatenate, stepping the file name until
// the reassembly reports itself complete. Only then is the joined data decoded, stamped with the
// time and moved into the caller's record. gConcatenate is shared by all calls, so two parses must
// not overlap.
constexpr const char* kPushLog = "MMS_PushHandle.log";
constexpr const char* kSuffix = ".mms";

// One reassembly at a time, kept across the files of one push.
PushConcatenateContext gConcatenate;

// The file's text without trailing line ends or blanks; false when it cannot
// be read or is longer than a push SMS.
bool GetMmsPushDataFromFile(const char* fileName, std::string& text)
{
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        KVLOG(kPushLog, 2, "cannot open push file %s", fileName);
        return false;
    }
    // The extra 64 octets leave room for trailing line ends and let a text just over the limit be
    // seen as too long after trimming, instead of being cut to fit.
    char buffer[kPushTextMax + 64];
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    // The error state has to be read before fclose, which ends the stream's life.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    text.assign(buffer, n);
    // strchr also matches the terminator of its set, so trailing zero octets are trimmed too.
    while (!text.empty() && std::strchr(" \t\r\n", text.back()))
        text.pop_back();
    if (text.size() > kPushTextMax) {
        KVLOG(kPushLog, 2, "push file %s is longer than %zu characters", fileName, kPushTextMax);
        return false;
    }
    return true;
}

void logNotification(const MMSPushInfo& info)
{
    KVLOG(kPushLog, 2, "%s", info.from ? info.from : "");
    KVLOG(kPushLog, 2, "%s", info.transactionId ? info.transactionId : "");
    KVLOG(kPushLog, 2, "%s", info.contentLocation ? info.contentLocation : "");
    KVLOG(kPushLog, 2, "date: %d %d %d", info.year, info.month, info.day);
    KVLOG(kPushLog, 2, "time: %d %d %d %d", info.hour, info.minute, info.second, info.timeZone);
    KVLOG(kPushLog, 2, "Message_Size: %u", static_cast<unsigned>(info.messageSize));
}

} // namespace

// Only the single digit before the suffix counts: "push0.mms" gives "push1.mms" and "push9.mms"
// gives "pusha.mms".
std::string nextPartFileName(const std::string& name)
{
    const size_t suffix = std::strlen(kSuffix);
    // The name must be longer than the suffix, or there would be no character before it to read.
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kSuffix) != 0)
        return {};
    const char digit = name[name.size() - suffix - 1];
    int value = -1;
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
    else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
    // A character that is no digit leaves value at -1; 15 has no single-digit successor.
    if (value < 0 || value >= 15)
        return {};
    std::string next = name;
    // The new digit is written in lower case, so "A.mms" is followed by "b.mms".
    next[name.size() - suffix - 1] = "0123456789abcdef"[value + 1];
    return next;
}

int PushFileParse(char* fileName, MMSPushInfo* info, int* kind)
{
    // A null info is not refused yet, because a delivery report does not need it.
    if (!fileName || !kind)
        return kPushNotReassembled;
    std::string text;
    // Every further round raises the digit in the name, so the loop ends at f at the latest: 16
    // files when it starts from 0.
    for (;;) {
        KVLOG(kPushLog, 2, "read mms ind to m_uMmsPushData");
        if (!GetMmsPushDataFromFile(fileName, text))
            return kPushNotReassembled;
        KVLOG(kPushLog, 2, "GetTimeStamp");
        const std::vector<uint8_t> octets = ConvertAscIIToHex(text);
        const int result = mmiPushConcatenate(gConcatenate, octets.data(), octets.size());
        if (result == kPushComplete)
            break;
        if (result != kPushMorePartsExpected)
            return kPushNotReassembled;
        const std::string next = nextPartFileName(fileName);
        if (next.empty())
            return kPushNotReassembled;
        // The next file gets this one pause to appear; if it cannot be opened afterwards, the
        // parse ends without another try.
        mmsWait(1000);
        std::memcpy(fileName, next.c_str(), next.size() + 1); // same length as the name it replaces
    }
    // text still holds the last file read, so for a push in several parts the time is that of its
    // last part.
    PushTimeStamp stamp;
    GetTimeStamp(text, stamp);

    KVLOG(kPushLog, 2, "start parse push mmiDecodePushData");
    int decodedKind = 0;
    void* record = mmiDecodePushData(gConcatenate.data.data(), gConcatenate.dataLength, decodedKind);
    if (!record)
        return kPushUndecodable;
    *kind = decodedKind;
    // Of a delivery report the caller learns only the kind; its record is released here and info
    // stays untouched.
    if (decodedKind == kPushKindDeliveryReport) {
        fnMMS_FreeMessageMem(record, MMS_KIND_DELIVERY_REPORT);
        return kPushParsed;
    }
    auto* notification = static_cast<MMSPushInfo*>(record);
    // kind has already been set at this point, although the result is 0.
    if (!info) {
        fnMMS_FreeMessageMem(notification, MMS_KIND_NOTIFICATION);
        return kPushUndecodable;
    }
    KVLOG(kPushLog, 2, "give para ptrMMSPushInfo");
    notification->year = stamp.year;
    notification->month = stamp.month;
    notification->day = stamp.day;
    notification->hour = stamp.hour;
    notification->minute = stamp.minute;
    notification->second = stamp.second;
    notification->timeZone = stamp.timeZone;
    logNotification(*notification);
    std::memcpy(static_cast<void*>(info), notification, sizeof(MMSPushInfo)); // the texts go to the host
    // Only the outer record is freed. fnMMS_FreeMessageMem would also release the texts that info
    // now points to.
    std::free(notification);
    logNotification(*info);
    return kPushParsed;
}

} // namespace pem::mms
