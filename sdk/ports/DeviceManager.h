#pragma once
// A facade over one process-wide device object (g_pDevManagerObj), for
// callers that want a single port without managing the object.
#include "pem/PemTypes.h"
#include "ports/DeviceManagerObj.h"

PEM_BEGIN_C

// Creates the object: 0, or 1 when memory is short. A second call keeps the first object.
PEM_EXPORT s32 DevMan_Init(void);
// Closes and frees the object; 0.
PEM_EXPORT s32 DevMan_Unit(void);
// Opens the port unless it is open: 0, or 1 without an object or when the open fails.
PEM_EXPORT s32 DevMan_Open(const char* path);
// Closes the port when it is open; 0.
PEM_EXPORT s32 DevMan_Close(void);
// 1 while the port is open; 0 without an object.
PEM_EXPORT s32 DevMan_IsOpened(void);
// Writes the bytes: 0 written, 1 not open or failed.
PEM_EXPORT s32 DevMan_SendData(const char* bytes, s32 length, u8 mode);
// 1, does nothing.
PEM_EXPORT s32 DevMan_ReadDataWaiting(s32 count);
// Registers the data processor: 0, or 1 for a NULL processor or without an object.
PEM_EXPORT s32 DevMan_SetReadDataCallback(DevDataProcessor processor);

PEM_END_C
