#pragma once
// Diag frames: the file-system requests carried on the modem's diagnostic
// port, the frame around them (16-bit frame check sequence, byte stuffing,
// closing 0x7E flag) and the parse of a received frame into a response
// record. Pure byte work on fixed buffers; no I/O, no state.
#include <cstddef>

#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Command ids: the file-system subsystem 0x13 in the high byte, its command
// code in the low byte.
#define DIAG_CMD_GENERAL 0x1300
#define DIAG_CMD_OPEN 0x1302
#define DIAG_CMD_CLOSE 0x1303
#define DIAG_CMD_READ 0x1304
#define DIAG_CMD_WRITE 0x1305
#define DIAG_CMD_RMDIR 0x1308

// Every parameter block starts with a 4-byte command header.
#define DIAG_HEADER_SIZE 4

// Parameter block sizes (header included) each builder insists on.
#define DIAG_OPEN_BLOCK_SIZE 268
#define DIAG_CLOSE_BLOCK_SIZE 8
#define DIAG_READ_BLOCK_SIZE 16
#define DIAG_WRITE_BLOCK_SIZE 528
#define DIAG_RMDIR_BLOCK_SIZE 260

#define DIAG_PATH_SIZE 256
#define DIAG_WRITE_DATA_SIZE 512
#define DIAG_FRAME_SIZE 1152
#define DIAG_RECEIVE_FRAME_LIMIT 4096

// Response kinds besides AT_KIND_OK: the modem's replies to a bad command,
// bad parameters and a bad length.
#define DIAG_KIND_BAD_COMMAND 3
#define DIAG_KIND_BAD_PARAMETERS 4
#define DIAG_KIND_BAD_LENGTH 5

// The frame being built: payload bytes, then (encoded) the whole frame.
typedef struct DIAG_FRAME_T {
    s32 length;
    u8 bytes[DIAG_FRAME_SIZE];
} DIAG_FRAME_T;

typedef int (*DiagCmdBuilder)(DIAG_FRAME_T* frame, AT_CMD_T* command);

typedef struct DIAG_CMD_ROW_T {
    u16 id;
    DiagCmdBuilder builder;
} DIAG_CMD_ROW_T;

extern const DIAG_CMD_ROW_T DiagCmdTableBase[6];
extern const u16 crc_table[256];

// 1 and the row index when the id is in the table, else 0 (also for a NULL output).
int Find_Diag_Cmd_By_ID(int* rowIndex, u16 id);

// Builds and encodes one frame: 0; 13 for a NULL argument; 19 for an id
// without a builder or a stuffed frame longer than 1151 bytes.
int Bk_Make_DIAG_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);

// A general request (subsystem id in the id's high byte, its command in the
// low byte). The full build frames none. The MMS build, for the subsystems
// 0x0E, 0x40, 0x41, 0x13 and 0x44, writes the header 4B <id> <command> 00
// into the request's packet and then into the frame a 32-bit length (little
// endian) and that many packet bytes; the length is the request's size, for
// 0x0E00 39 plus the 16-bit value at packet offset 23 plus the 32-bit value
// at offset 25. 0; 13 for NULL; 19 (nothing written) when the length would
// reach past the packet or the frame.
int General_Make_DIAG_CMD(DIAG_FRAME_T* frame, AT_CMD_T* command);
int Make_DIAG_OPEN_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);
int Make_DIAG_CLOSE_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);
int Make_DIAG_READ_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);
int Make_DIAG_WRITE_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);
int Make_DIAG_RMDIR_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command);

// Appends the frame check sequence, stuffs, appends the flag: 0 or 19.
int Encode_Special_CHAR(DIAG_FRAME_T* frame);
// Writes the frame check sequence right after the bytes (room for two more
// bytes is the caller's); returns length + 2.
int PacketCRCMake(u8* bytes, int length);
// True when payload + its sequence leave the residue 0xF0B8.
int PacketCRCCheck(const u8* bytes, int length);
// Unstuffs in place and drops the last byte (the flag): 0, or 13 when the
// length exceeds 4096.
int Decode_Special_CHAR(u8* bytes, int* length);

// One received frame (up to and including its 0x7E) into the response
// record: 0; 20 for NULL arguments or no bytes; 13 for a frame over 4096
// bytes; 19 for a bad check sequence or a frame without a payload.
int Bk_Parse_DIAG_Rsp(const u8* bytes, int length, AT_RES_T* response);

PEM_END_C
