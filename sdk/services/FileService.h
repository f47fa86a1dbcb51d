#pragma once
// The file service: files on the modem over its diag port. The port must be
// opened with KVS_OpenDiagDevice (while an AT device is open) before the file
// functions run; otherwise they return PEM_ERROR_DEVICE_NOT_OPENED (7).
#include "pem/PemTypes.h"

PEM_BEGIN_C

// 3 not attached; 4 already open; 13 no such diag port; else the diag
// service's result (0 opened).
int KVS_OpenDiagDevice(const char* pPortName);
int KVS_CloseDiagDevice(void);
int KVS_File_Open(s32* descriptor, s32 flags, s32 mode, const char* path);
int KVS_File_Write(s32 descriptor, u32* offset, s32 length, const u8* data);
int KVS_File_Close(s32 descriptor);
int KVS_Delete_Directory(const char* path);

PEM_END_C
