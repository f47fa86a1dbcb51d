#pragma once
// Vendor identity executors: the serial number (+ZMSN), the board (hardware)
// version (+ZPCB) and the Icera firmware text (%IFWR).
//
// Each writes the first blank-free word of the answer into a caller buffer of
// KV_VENDOR_IDENTITY_SIZE bytes (at most 251 characters and the terminator).
// PEM_ERROR_SUCCESS on "OK" with such a word; PEM_ERROR_FALSE for any other
// final result, a failed transaction, an empty answer or a word too long for
// the buffer (the buffer is then left untouched); PEM_ERROR_INVALID_PARAMETER
// for a NULL buffer.
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define KV_VENDOR_IDENTITY_SIZE 252

int ZMSN_Read(char* pSerialNumber);
int ZPCB_Read(char* pBoardVersion);
int IFWR_Exec(char* pText);

PEM_END_C
