#ifndef PEM_SIM_ACCESS_H
#define PEM_SIM_ACCESS_H

/* Restricted SIM access (AT+CRSM): the request a caller passes by value to
 * KV_GetSPNInfo and the result record the SDK writes. */
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_CRSM_DATA_SIZE 128

typedef struct _AT_CRSM_RES_T {
    s32 sw1;
    s32 sw2;
    /* The response data as the SIM returns it (hexadecimal text, quotes
     * removed), zero-terminated. Its size is the caller's: room for 2 * p3
     * characters and the terminator. */
    char response[];
} _AT_CRSM_RES_T;

typedef struct _AT_CRSM_PARA_T {
    s32 command; /* 176 READ BINARY, 178 READ RECORD, 192 GET RESPONSE ... */
    s32 fileId;  /* elementary file id, decimal (12258 is EF ICCID) */
    s32 p1;
    s32 p2;
    s32 p3;      /* bytes to read */
    char data[AT_CRSM_DATA_SIZE]; /* hexadecimal text for commands that write; empty for reads */
    _AT_CRSM_RES_T* pResult;
} _AT_CRSM_PARA_T;

#ifdef __cplusplus
static_assert(offsetof(_AT_CRSM_PARA_T, data) == 20, "_AT_CRSM_PARA_T layout");
static_assert(offsetof(_AT_CRSM_PARA_T, pResult) >= 148, "_AT_CRSM_PARA_T layout");
static_assert(sizeof(_AT_CRSM_RES_T) == 8, "_AT_CRSM_RES_T layout");
#endif

PEM_END_C

#endif
