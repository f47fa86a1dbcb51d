#pragma once
// The port monitor: counts and names of the modem's ports by role. A monitor
// thread can rescan every 2 s; while it does not run, every query scans once
// first. Names are the logical ones ("/dev/atttyUSB0"); only the probing
// looks under PEM_SYSROOT.
#include "pem/PemTypes.h"

#ifdef __cplusplus
#include <chrono>
#include <functional>
#endif

// Size of a name buffer of the getters, terminator included.
#define PORTMONIT_NAME_SIZE 256

PEM_BEGIN_C

// Role codes of PortMonit_GetPortCount.
enum PortMonitRole {
    PORTMONIT_ROLE_AT = 0,
    PORTMONIT_ROLE_EXTAT = 1,
    PORTMONIT_ROLE_DIAG = 2,
    PORTMONIT_ROLE_MODEM = 3,
    PORTMONIT_ROLE_VOICE = 4
};

// Starts the monitor thread: 1 started (or already running), 0 failed.
s32 PortMonit_OpenPortMonitor(void);
// Stops the monitor thread and waits for it.
void PortMonit_ClosePortMonitor(void);
// 1 while the monitor thread runs.
u8 PortMonit_IsPortMonitorOpened(void);
// 1 when the node of the logical path exists, else 0 (also for NULL or ""). The role is not used.
s32 PortMonit_IsPortExists(const char* path, s32 role);
// 1 and the name of slot `index` (0 to 2) copied into name (PORTMONIT_NAME_SIZE
// bytes) when the role has a port there; else 0 and name untouched.
s32 PortMonit_GetAtPort(s32 index, char* name);
s32 PortMonit_GetExtAtPort(s32 index, char* name);
s32 PortMonit_GetModemName(s32 index, char* name);
s32 PortMonit_GetDiagPort(s32 index, char* name);
s32 PortMonit_GetVoiceComPort(s32 index, char* name);
// Number of ports of the role (0 to 3); an unknown code counts as at.
s32 PortMonit_GetPortCount(s32 role);
s32 PortMonit_GetAtPortCount(void);

PEM_END_C

#ifdef __cplusplus
namespace pem::ports {
// Pause between two passes of the monitor thread (2 s); for tests.
void setPortMonitorInterval(std::chrono::milliseconds interval);
// Called on the monitor thread after each pass that found other ports than the
// pass before (an empty function removes it), so a watcher of the ports can
// sleep until they change instead of asking on a timer.
void setPortChangeListener(std::function<void()> listener);
} // namespace pem::ports
#endif
