#pragma once
// Vendor SIM settings and lock executors: SMS-PP download mode (+Zppdl),
// operation mode (+ZOPRT, 5 is online), card kind (+ZUSIM), PIN and PUK
// attempts left (+ZPINPUK, Icera %PINNUM), the network lock's unlock code and
// its attempts left (+ZNCK), and the lock status reads +ZLOCK and +ZSEC.
//
// Results as for the vendor network executors (VendorNetwork.h): outputs are
// written only when the whole answer was read (every output of the executor),
// PEM_ERROR_INVALID_PARAMETER for a missing output or a code that may not be
// sent. The unlock code is a secret: nothing here logs it, and the port log
// masks it.
#include "pem/PemTypes.h"

PEM_BEGIN_C

int Zppdl_Set(s32 mode);
int Zppdl_Read(s32* pMode);
int ZOPRT_Set(s32 operMode);
int ZOPRT_Read(s32* pOperMode);
// AT+ZUSIM=?: the card kind as the device numbers it.
int ZUSIM_Test(s32* pCardKind);
// AT+ZPINPUK=? and AT%PINNUM?: PIN attempts left, then PUK attempts left.
int ZPINPUK_Test(s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
int PINNUM_Read(s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);

// AT+ZNCK="<code>": the network unlock code, 4 to 16 digits, terminated within
// KV_LOCK_CODE_SIZE bytes. A wrong code is answered "+CME ERROR" (1).
#define KV_LOCK_CODE_SIZE 256
int ZNCK_Set(const char* strcode);
// AT+ZNCK?: unlock attempts left.
int ZNCK_Read(s32* pLefttimes);
// AT+ZLOCK? and AT+ZSEC?: two numbers each, in answer order.
int ZLOCK_Read(s32* pHardAuth, s32* pImsiAuth);
int ZSEC_Read(s32* pstatus, s32* pitems);

PEM_END_C
