#pragma once
// The MMS code's one log call. It writes through the SDK's log writer until
// the MMS build's own KVLOG is in place.
namespace pem::mms {

void KVLOG(const char* fileName, int type, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace pem::mms
