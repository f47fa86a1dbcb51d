#pragma once
// The general service: attach and detach the SDK, the single-instance test,
// the log directory, and opening, starting and closing the modem by the name
// of its AT port. It moves the state ladder between detached, attached and
// device opened.
//
// Order of use: KVS_IsAlreadyRun, KVS_SdkAttach, a port name from the port
// monitor, KVS_OpenDevice, KVS_StartDevice, the services, KVS_CloseDevice,
// KVS_CloseRun, KVS_SdkDetach.
#include "pem/PemTypes.h"

PEM_BEGIN_C

// 2 when already attached; otherwise registers the unsolicited-result logger
// with the AT transport, steps the ladder to attached and returns 0.
int KVS_SdkAttach(void);
// 3 not attached; 6 a device is open; otherwise back to detached, 0.
int KVS_SdkDetach(void);
// 13 for NULL; attached in this process: flag 1, result 2; otherwise the flag
// is the single-instance test (1 another process holds the lock, 0 this
// process holds it now) and the result 0.
// The flag is 2 when the lock file (or the AT channel's) cannot be created or
// locked; KVS_GetRunLockFailure then tells which file and why.
int KVS_IsAlreadyRun(u8* pbAlreadyRun);
// 13 for NULL; 1 when the text does not fit (stringSize characters, the
// buffer holds stringSize + 1 bytes); otherwise the reason of the last flag 2
// ("cannot create the lock file: <path>: <reason>"; empty after a flag 0 or 1), 0.
int KVS_GetRunLockFailure(u32 stringSize, char* pText);
// Does nothing; 0.
int KVS_CloseRun(void);
// 13 for NULL; otherwise sets the log directory, 0.
int KVS_SetLogPath(const char* directory);
// 3 not attached, 13 NULL, 4 a device is open, 5 not a present AT port;
// the failure of the last of 20 opening attempts; 32 when the modem never
// answered "AT" (the port is closed again); otherwise the result of ATE0
// (0, or 1 with the device opened all the same).
int KVS_OpenDevice(const char* pDevName);
// 7 no device; the radio-on failure; the PIN-state failure; 807 no SIM, 808 PIN
// required, 809 PUK required, 810 SIM failure, 806 any other state, 1 when
// the SIM stayed busy; 0 when the SIM is ready.
int KVS_StartDevice(void);
// 7 no device, 13 NULL; otherwise the AT port name (at most stringSize
// characters, terminated; the buffer holds stringSize + 1 bytes), 0.
int KVS_GetCurrentDevice(u8 stringSize, char* pDevName);
// 7 no device; otherwise closes the AT service and returns its result.
int KVS_CloseDevice(void);

// The device check thread: once a second it looks for an AT port and closes
// an open device after three checks in a row found none. Nothing in the
// SDK's own flow starts it. 1 when started (stopped), else 0.
int _CheckDevice_CreateThread(void);
int _CheckDevice_CancelThread(void);

PEM_END_C
