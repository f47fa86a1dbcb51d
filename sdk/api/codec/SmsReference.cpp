/*
 * Hands out message references from a counter in the configuration file, advancing it on each call
 * under one mutex.
 */
#include "api/codec/SmsReference.h"

#include "Public/CommonConfig.h"

#include <mutex>

namespace {

constexpr const char* kFile = "config.ini";
constexpr const char* kSection = "SMS_FEATURE";
constexpr const char* kKey = "ConcatenateReferenceIndex";

std::mutex g_referenceMutex;

}  // namespace

u8 SMS_TakeConcatReference() {
    std::lock_guard lock(g_referenceMutex);
    const int v = KVCFG_ReadInt(kSection, kKey, 0, kFile);
    // A negative stored value restarts at 1, and INT32_MAX goes to 0 because adding one would
    // overflow.
    const int next = v < 0 ? 1 : (v == INT32_MAX ? 0 : v + 1);
    KVCFG_WriteInt(kSection, kKey, next, kFile);
    // The unsigned step keeps the remainder in 0 to 255: 257 gives 1, and -1 gives 255.
    return static_cast<u8>(static_cast<unsigned>(v) % 256);
}
