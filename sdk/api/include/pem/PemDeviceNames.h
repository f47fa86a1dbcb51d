#ifndef PEM_DEVICE_NAMES_H
#define PEM_DEVICE_NAMES_H

/* The modem's serial ports by kind and the installed driver's version.
 * Exported by PemDevManager.so and PemVousb.so. They need no attach and no
 * open device; each call answers from a fresh look at "/dev".
 *
 * Port names are the logical ones ("/dev/atttyUSB0", "/dev/modemttyUSB1",
 * "/dev/diagttyUSB2", "/dev/voicettyUSB4"), at most 255 characters. */
#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Counts: 0 and the number of ports of the kind; 13 for a NULL pointer. */
PEM_EXPORT s32 KV_GetDeviceCount(u32* pDeviceCount);
PEM_EXPORT s32 KV_GetDeviceCount_Modem(u32* pDeviceCount);
PEM_EXPORT s32 KV_GetDeviceCount_Diag(u32* pDeviceCount);
PEM_EXPORT s32 KV_GetDeviceCount_VoUSB(u32* pDeviceCount);

/* Names, in ascending port number. 0 and the name (terminated, within
 * NameSize bytes) for an index below the count; 0 and nothing written when
 * there is no port of the kind; 13 for a NULL buffer, a NameSize below 1 or
 * an index at or beyond the count; 18 (PEM_ERROR_STRING_SIZE_TOO_SMALL) and
 * nothing written when the name does not fit NameSize bytes. */
PEM_EXPORT s32 KV_GetDeviceName(u32 sDevIndex, char* pDevName, s32 NameSize);
/* pReserved is not used. */
PEM_EXPORT s32 KV_GetDeviceName_Modem(u32 sDevIndex, char* pDevName, s32 NameSize, void* pReserved);
PEM_EXPORT s32 KV_GetDeviceName_Diag(u32 sDevIndex, char* pDevName, s32 NameSize);
PEM_EXPORT s32 KV_GetDeviceName_VoUSB(u32 sDevIndex, char* pDevName, s32 NameSize);

/* The driver version from "/.driverVersion.ini" ([DRIVER_VERSION]
 * Linux_Driver_Version), cut to size - 1 characters and terminated.
 * 0 found; 1 file or key missing (buffer untouched); 13 for a NULL buffer or
 * a size below 1. pReserved is not used. */
PEM_EXPORT s32 KV_GetDriverVersion(void* pReserved, char* pVersion, s32 size);

PEM_END_C

#endif
