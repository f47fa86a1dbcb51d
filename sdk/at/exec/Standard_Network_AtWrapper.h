#pragma once
// Standard executors of network registration, signal, operator selection and
// the packet domain, with the USB-ethernet data call commands every device
// family shares (+ZMCON, +ZMCONV6, +CON_STATUS, +IPv4_info, +IPv6_info).
//
// Results as for every executor: PEM_ERROR_SUCCESS when the modem answered
// "OK" (outputs hold the fields that parsed; the caller zeroes them first),
// PEM_ERROR_FALSE for any other final result or a failed transaction
// (outputs untouched), PEM_ERROR_INVALID_PARAMETER for a missing output or a
// text that may not go into a command line (nothing is sent).
#include "at/AtParseRecords.h"
#include "pem/PemNetwork.h" // _KV_RES_CREG_T, the registration record of +CREG
#include "pem/PemTypes.h"

PEM_BEGIN_C

// The parameters of +COPS.
typedef struct _KV_COPS_PARA_T {
    s32 mode;             // 0 automatic, 1 manual, 2 deregister, 3 set the format only
    s32 format;           // 0 long name, 1 short name, 2 numeric code
    char oper[64];
    s32 accessTechnology;
} _KV_COPS_PARA_T;
static_assert(sizeof(_KV_COPS_PARA_T) == 76, "_KV_COPS_PARA_T layout");

// Address texts of +IPv4_info and +IPv6_info go into caller buffers of this
// many bytes; a longer address is not written.
#define AT_IP_TEXT_SIZE 64

// Registration -------------------------------------------------------------
int CREG_Set(s32 n);
int CREG_Read(_KV_RES_CREG_T* creg);
int CGREG_Set(s32 n);
// values[0] := n, values[1] := stat.
int CGREG_Read(s32 values[2]);
// The RSSI value of AT+CSQ (the bit error rate is not read).
int CSQ_Exec(s32* rssi);

// Operator -------------------------------------------------------------------
int COPS_Read(_KV_COPS_PARA_T* cops);
// AT+COPS=<mode>,<format>,<oper>,<AcT>; Icera devices ([FEATURE]
// DeviceTypeIsIcera) take the operator in quotes and, for mode 3, only
// mode and format. The operator text goes unquoted on other devices, so it
// must be a numeric code there. Waits up to 180 s.
int COPS_Set(const _KV_COPS_PARA_T* cops);
int COPS_SetFor(const _KV_COPS_PARA_T* cops, int isIcera);
// AT+COPS=0: the modem selects the network itself again.
int COPS_SetAutomatic(void);
// The network scan (AT+COPS=?), up to 180 s.
int COPS_Test(AT_COPS_LIST_T* list);

// Packet domain --------------------------------------------------------------
int CGATT_Set(s32 attach);
// *attached := 1 when the modem reports attached, else 0.
int CGATT_Read(u8* attached);
int CGACT_Set(s32 state, s32 contextId);
// values[0] := state, values[1] := context id of the first context reported.
int CGACT_Read(s32 values[2]);

// USB-ethernet data call -----------------------------------------------------
// AT+ZMCON=<1 start | 0 stop>.
int ZMCON_Set(s32 start);
// AT+ZMCONV6=<1 start | 0 stop>,<second value>.
int ZMCONV6_Set(s32 start, s32 second);
// *connected := 1 when the status is 2, else 0.
int CON_STATUS_Read(u8* connected);
// Primary and secondary DNS server (AT_IP_TEXT_SIZE bytes each).
int IPv4_info_Read(char* primaryDns, char* secondaryDns);
// Primary and secondary DNS server and the gateway (AT_IP_TEXT_SIZE bytes each).
int IPv6_info_Read(char* primaryDns, char* secondaryDns, char* gateway);

PEM_END_C
