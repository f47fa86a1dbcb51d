#pragma once
// The diag engine: request and response frames over the modem's diagnostic
// port. One diag service per process.
//
// A transaction (SendDiagCmdToBack) takes the diag channel's lock (shared by
// every process), queues its command for the request task, which writes the
// frame, and sleeps until the reply frame arrives on the port's reader
// thread, the deadline passes, the service closes or the port goes away.
// Only a transaction still waiting receives a reply; a late reply is dropped.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

#ifdef __cplusplus
#include <chrono>
#endif

PEM_BEGIN_C

// Service layer ------------------------------------------------------------

// 0 opened; 1 for a path over 1024 characters or when the port or the
// request task cannot be started.
int OpenDiagService(const char* portName);
// 0 closed (also when it was not open).
int CloseDiagService(void);
// The synchronous transaction. 1 when it cannot start (service closed, port
// node missing, channel lock not obtained); otherwise 0, and the response's
// kind tells the outcome (AT_KIND_NONE: no reply in time).
int SendDiagCmdToBack(AT_CMD_T* command, AT_RES_T* response, u32 timeoutSeconds);
// Queues a copy of the command for the request task and returns at once:
// 0 queued; 1 when the service is closed or the command is NULL.
int SendDiagCmdToBackNowait(AT_CMD_T* command);
// Seconds of time-out of the requests waiting in the queue.
int DiagTask_GetTimeOut(void);
// The diag channel delivers no unsolicited data: stores nothing, returns 0.
typedef void (*DIAG_UNSOLICITED_CALLBACK)(const char* bytes, u32 length);
int RegisterUnsolicitadDiagCallBack(DIAG_UNSOLICITED_CALLBACK callback);

// Transport layer ----------------------------------------------------------

int DiagCtl_OpenBKService(const char* portName);
int DiagCtl_CloseBKService(void);
// Builds and writes one frame: 0; 1 transport closed or NULL; 19/13 from the
// frame builder; 21 port not open; 22 write failed.
int DiagCtl_SendCmd(AT_CMD_T* command);
// The port's data processor: returns the bytes consumed into frames.
s32 DiagCtl_OnReceiveData(const char* bytes, s32 count);

PEM_END_C

#ifdef __cplusplus
namespace pem::diag {
// The lock file of the diag channel (beside the AT channel's).
inline constexpr const char* kDiagChannelLockPath = "/var/run/PemAtChannel_Diag.lock";
// The engine's fixed waits: the pause between channel-lock tries and of the
// restart after a failed write (300 ms), and the length of one second of the
// transactions' time-outs. Tests shorten them; {} restores the defaults.
struct DiagTiming {
    std::chrono::milliseconds pause{300};
    std::chrono::milliseconds second{1000};
};
void setDiagTiming(const DiagTiming& timing);
} // namespace pem::diag
#endif
