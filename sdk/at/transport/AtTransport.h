#pragma once
// The AT transport: the one road by which the SDK talks AT to the modem.
//
// Two layers, both process-wide (one AT port per process):
//  - ATCtl_: the port, the send path, the receive path and the
//    unsolicited-result thread;
//  - the service layer: OpenAtService / CloseAtService, the transaction
//    (SendCmdToBack), CancelSendCmd and the request task.
//
// An executor zeroes an AT_CMD_T, fills id, form and parameters, and calls
// SendCmdToBack with a response record and its time-out (AtCmd_GetTimeout).
// The response record is over 100 KB; callers keep it on the heap or on a
// thread with a large enough stack.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Sees every unsolicited result (its parameter text and length) before its handler.
typedef void (*AT_UNSOLICITED_CALLBACK)(const char* text, u32 length);

// A request of the request queue.
typedef struct AT_TASK_REQ_T {
    AT_CMD_T* command;
    u32 timeOut;   // seconds
    u8 byReference; // nonzero: the queue keeps the caller's request (caller owns it);
                    // zero: the queue keeps its own copy and frees it after sending
} AT_TASK_REQ_T;

// Service layer ------------------------------------------------------------

// 0 opened (also when already open); 1 when the path is longer than 1024
// characters, the port cannot be opened or a thread cannot be started.
int OpenAtService(const char* portName);
// 0 closed; 1 when a thread could not be stopped.
int CloseAtService(void);
// One transaction. 0 the final result arrived (or the time-out passed with an
// OK already stored); 1 no service, the channel was busy past the time-out,
// the time-out passed, the transaction was cancelled or the service closed,
// the write failed or the port vanished; 19/20 from the send path (nothing
// written). The wait for the channel counts against the time-out.
int SendCmdToBack(AT_CMD_T* command, AT_RES_T* response, u32 timeOutSeconds);
// Writes the command without waiting for its answer (a prompt that follows is
// still answered). The command stays in flight for its time-out: its answer
// is consumed, and the next transaction waits for it. 0 written; 1 no
// service, NULL record, the channel busy past that time or the write failed;
// 19 unknown id or form (nothing written).
int SendCmdToBackNowait(AT_CMD_T* command);
// Makes the transactions that run or wait for the channel now stop. 0.
int CancelSendCmd(void);
// Replaces the global unsolicited-result callback (NULL: none). 0.
int RegisterUnsolicitadATCallBack(AT_UNSOLICITED_CALLBACK callback);

// 1 queued; 0 for a NULL request (or command), a command whose line cannot
// be built, or no queue.
int _ATTask_InsertReqTask(const AT_TASK_REQ_T* request);
// The running total of the time-outs of queued requests, in seconds.
u32 ATTask_GetTimeOut(void);

// ATCtl_ layer ---------------------------------------------------------------

// 0 open (also when already open); 1 failure.
int ATCtl_OpenBKService(const char* portName);
// 0 closed or not open; 1 when the unsolicited-result thread could not be stopped.
int ATCtl_CloseBKService(void);
// Writes one command line (or, for a prompted command, its line built from the
// parameter block) and leaves it in flight for its time-out; its answer fills
// the semaphore and response the record carries. 0 written; 1 transport
// closed, NULL record or the write failed; 19 unknown id or form.
int ATCtl_SendCmd(const AT_CMD_T* command);
// The data processor registered with the device object. 1 when the chunk was
// refused, else 0.
s32 ATCtl_OnReceiveData(const char* bytes, s32 length);
// Takes / releases the system-wide channel lock of AT transactions.
// 0 taken (released); 1 failure.
int ATCtl_GetSendMutex(void);
int ATCtl_ReleaseSendMutex(void);
int ATCtl_RegUnsolicitadATCallBack(AT_UNSOLICITED_CALLBACK callback);
// 0, does nothing.
int ATCtl_RefreshAtPortService(void);

// Trace hook of the executors; does nothing.
PEM_EXPORT void KV_OutputDebugStringHex(const char* bytes, s32 length);

PEM_END_C
