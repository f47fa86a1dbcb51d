#pragma once
// The one place where the MMS build (PEM_BUILD_MMS, set on every object of
// PemMms.so and read by the public headers) differs in behaviour from the
// full build. Code asks these constants instead of testing the macro.
#include "pem/PemTypes.h"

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

} // namespace pem::variant
