#pragma once
// Files on the modem's own file system over the diag port: open, write,
// close, remove a directory. Each is one diag transaction; 0 on success, 1 on
// any failure (outputs then unchanged).
#include "pem/PemTypes.h"

PEM_BEGIN_C

// The path goes into a 256-byte field: at most 255 characters are sent.
int File_Open(s32* descriptor, s32 flags, s32 mode, const char* path);
// Writes `length` bytes at *offset and moves *offset on by them. A write
// longer than one diag packet (512 bytes) is sent as several packets, each
// of which must succeed; on a failure *offset stays where it was, so the
// caller can write the same bytes again.
int File_Write(s32 descriptor, u32* offset, s32 length, const u8* data);
int File_Close(s32 descriptor);
int Delete_Directory(const char* path);

PEM_END_C
