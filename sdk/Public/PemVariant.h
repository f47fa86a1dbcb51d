#pragma once
// The one place where the MMS build (PEM_BUILD_MMS, set on every object of
// PemMms.so and read by the public headers) differs in behaviour from the
// full build. Code asks these constants instead of testing the macro.
#include "pem/PemTypes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

// Rows of a constant table that only the full build has, and a row that
// differs: a table is chosen when it is compiled.
#if PEM_BUILD_MMS
#define PEM_FULL_BUILD_ONLY(...)
#define PEM_BUILD_PICK(mms, full) mms
#else
#define PEM_FULL_BUILD_ONLY(...) __VA_ARGS__
#define PEM_BUILD_PICK(mms, full) full
#endif

namespace pem::variant {

inline constexpr bool kMms = PEM_BUILD_MMS != 0;

// The dial-up number the MMS build always dials: its profile has none.
inline constexpr const char* kFixedDialNumber = "*99#";
// The MMS build sets and queries only the SIM PIN lock.
inline constexpr const char* kPinFacility = "SC";
// The single-instance lock file: each build has its own, so the MMS build and
// the full build never hold each other off.
inline constexpr const char* kInstancePidFile = kMms ? "/var/run/PemMmsDaemon.pid" : "/var/run/fennoDaemon.pid";
// Connection-type bits the data service accepts: the MMS build has no ECM.
inline constexpr u32 kMaxConnectTypes = kMms ? 3 : 7;
// Profile (connection object) types the MMS build accepts: dial-up and NDIS.
inline constexpr u32 kMaxProfileType = kMms ? 2 : 4;

// The largest ini file the MMS build reads (its buffer holds 8096 octets
// with the terminator); 0: no limit.
inline constexpr std::size_t kIniFileLimit = kMms ? 8095 : 0;

// Diag subsystems whose general requests the MMS build frames (the full
// build frames none).
constexpr bool diagGeneralSubsystem(u8 id)
{
    return kMms && (id == 0x0E || id == 0x40 || id == 0x41 || id == 0x13 || id == 0x44);
}

// The field a CDMA message's number is held in (its terminator included).
inline constexpr std::size_t kCdmaNumberField = kMms ? 50 : 100;

// Network refresh passes, in 100 ms ticks: every 5 s in the MMS build,
// every 10 s in the full build.
inline constexpr u32 kNetworkRefreshTicks = kMms ? 50 : 100;

// The longest phonebook text written for a field kind (0 number, 1 name,
// 2 and 3 further numbers, 4 second name, 5 e-mail), given the record
// field's own limit: the MMS build writes shorter numbers and names.
constexpr std::size_t pbTextLimit(u32 kind, std::size_t own)
{
    if (!kMms) return own;
    constexpr std::size_t mms[] = {43, 127, 49, 49, 128, 131};
    return kind < std::size(mms) ? std::min(own, mms[kind]) : own;
}

// The longest operator short name a network scan keeps: 16 characters in
// the MMS build; the full build fills the record's 20-byte field.
inline constexpr std::size_t kOperatorShortNameMax = kMms ? 16 : 19;

// Icera modems answer "+CMGD=?" with the range of the store ("(1-20)"); the
// MMS build reads every answer as the list of indexes in use.
inline constexpr bool kIceraDeleteRange = !kMms;

// SMS start waits for the message store: the MMS build polls the test form
// of "+CPMS", the full build its read form.
inline constexpr bool kSmsStartPollsStoreTest = kMms;

// The MMS build refuses to end the SMS and phonebook services while the
// device is closed.
inline constexpr bool kUninitNeedsOpenDevice = kMms;

} // namespace pem::variant
