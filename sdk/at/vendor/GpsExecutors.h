#pragma once
// GPS receiver executors: receiver state, initialisation, positioning
// sessions, location mode, quality of service, fix rate, assisted-GPS
// server, time injection and the XTRA assistance data. The current values
// are read with the test form (=?), the automatic download with the read
// form (?). Every executor returns 0 when the final result was "OK", else 1
// (outputs then untouched); PEM_ERROR_INVALID_PARAMETER for a NULL output or
// a server text that may not go into a command line.
#include "pem/PemTypes.h"

PEM_BEGIN_C

// The server text read back holds at most this many characters.
#define AT_GPS_SERVER_TEXT_MAX 251

int ZGSTATE_Set(s32 enable);
int ZGSTATE_Test(s32* pState);
int ZGSWITCH_Set(s32 value);
int ZGINIT_Exec(void);
// 0 stops the session; another mode starts one with that mode.
int ZGRUN_Set(s32 locationMode);
int ZGMODE_Set(s32 locationMode);
int ZGMODE_Test(s32* pLocationMode);
// The desired level travels as a byte (taken modulo 256).
int ZGQOS_Set(s32 accuracy, s32 desiredLevel);
int ZGQOS_Test(s32* pAccuracy, s32* pDesiredLevel);
int ZGFIXRATE_Set(s32 fixNumbers, s32 timeInterval);
int ZGFIXRATE_Test(s32* pFixNumbers, s32* pTimeInterval);
// The address as given, without quotes; no quote, comma or control byte.
int ZGURL_Set(const char* address);
// Into out (size bytes, terminated): the address without its quotes, cut to
// AT_GPS_SERVER_TEXT_MAX characters.
int ZGURL_Test(char* out, u32 size);
int ZGTIMEINJ_Set(uint64_t systemTime, s32 discontinuities);
int ZGXTRA_Exec(void);
int zgquery_Exec(void);
int ZGSETDATA_Exec(void);
// The interval travels as a 16-bit value (taken modulo 65536).
int zgautodown_Set(s32 enabled, s32 interval);
int zgautodown_Read(s32* pEnabled, s32* pInterval);
int zgdelet_Exec(void);

PEM_END_C

#ifdef __cplusplus
#include <cstddef>
#include <string_view>
namespace pem::at::vendor {
// "+ZGURL: \"<address>\"" or the bare address: the address without quotes,
// cut to AT_GPS_SERVER_TEXT_MAX characters, into out (size bytes).
bool readGpsServerAnswer(std::string_view data, char* out, std::size_t size);
} // namespace pem::at::vendor
#endif
