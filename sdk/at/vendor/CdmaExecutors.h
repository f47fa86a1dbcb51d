#pragma once
// CDMA network and general executors: system information (^SYSINFO), mode
// preference (^PREFMODE), EV-DO signal (^HDRCSQ), dormancy (^DSDORMANT),
// MEID, battery voltage (^VOLT), hardware version (^HWVER), flashing and
// reset (^FLASH, ^RESET).
//
// Results as for the vendor network executors (VendorNetwork.h): outputs are
// written only when the whole answer was read. The no-wait executors
// (FLASH_Exec, RESET_Exec) return PEM_ERROR_FALSE only when the command could
// not be written; the modem need not answer them.
#include "pem/PemTypes.h"

PEM_BEGIN_C

// AT^SYSINFO, answered "^SYSINFO:<srv_status>,<srv_domain>,<roam_status>,
// <sys_mode>,<sim_state>" (the prefix is optional for the reader).
int SYSINFO_Exec(s32* pServiceState, s32* pServiceDomain, s32* pRoamState, s32* pSystemMode, s32* pSimState);
// AT^PREFMODE? ("^PREFMODE:<mode>") / AT^PREFMODE=<mode>.
int PREFMODE_Read(s32* pMode);
int PREFMODE_Set(s32 mode);
// One number each.
int HDRCSQ_Exec(s32* pValue);
int DSDORMANT_Exec(s32* pValue);
int MEID_Exec(s32* pValue);
int VOLT_Exec(s32* pValue);
// AT^HWVER: the answer text unchanged, cut to 254 characters and terminated,
// into a buffer of KV_HWVER_TEXT_SIZE bytes.
#define KV_HWVER_TEXT_SIZE 255
int HWVER_Exec(char* pText);
// AT^FLASH=<digits>; (1 to 32 digits).
int FLASH_Set(const char* pDigits);
int FLASH_Exec(void);
int RESET_Exec(void);

PEM_END_C
