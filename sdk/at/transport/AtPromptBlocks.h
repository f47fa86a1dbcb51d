#pragma once
// Parameter blocks of the five prompted commands. The executor copies the
// block whole into the command record's parameters and sets the record's
// size field to the block size; the transport builds the command line from
// the block and, after the "> " prompt, writes the body.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// +CMGS: AT+CMGS=<pduLength>, body: the PDU text and 0x1A.
typedef struct AT_CMGS_BLOCK_T {
    s32 pduLength;
    char reserved[100];
    char pdu[504];
} AT_CMGS_BLOCK_T;

// +CMGW and +CCMGW: AT+CMGW=<pduLength>,<stat>, body: the PDU text and 0x1A.
typedef struct AT_CMGW_BLOCK_T {
    s32 pduLength;
    s32 stat;
    char reserved[100];
    char pdu[504];
} AT_CMGW_BLOCK_T;

// ^HCMGS: AT^HCMGS="<strDa>", body: text and 0x1A, or (textFlag 0) bodyLength
// UCS-2 bytes then 0x00 0x1A.
typedef struct AT_HCMGS_BLOCK_T {
    char strDa[100];
    s32 dToda;
    char body[504];
    u8 textFlag;
    s32 bodyLength;
} AT_HCMGS_BLOCK_T;

// ^HCMGW: thirteen parameters, body as for ^HCMGS, UCS-2 when dFormat is 6.
typedef struct AT_HCMGW_BLOCK_T {
    char strOaDa[100];
    s32 dTooaToda;
    s32 dStat;
    s32 dPtr;
    s32 dType;
    s32 dFormat;
    s32 dLang;
    char strYear[5];
    char strMonth[5];
    char strDay[5];
    char strHour[5];
    char strMinute[5];
    char strSecond[5];
    char body[506];
    s32 bodyLength;
} AT_HCMGW_BLOCK_T;

static_assert(sizeof(AT_CMGS_BLOCK_T) == 608, "+CMGS block");
static_assert(sizeof(AT_CMGW_BLOCK_T) == 612, "+CMGW block");
static_assert(sizeof(AT_HCMGS_BLOCK_T) == 616, "^HCMGS block");
static_assert(sizeof(AT_HCMGW_BLOCK_T) == 664, "^HCMGW block");
static_assert(sizeof(AT_HCMGW_BLOCK_T) <= AT_CMD_PARAM_SIZE, "blocks fit the parameters");

PEM_END_C
