#pragma once
// Standard executors of SIM security and device settings: the PIN (+CPIN,
// +CPWD), facility locks (+CLCK), the Icera lock counter (%ILOCKNUM), the
// vendor automatic PIN verification (+ZVPIN, +ZPSWD), the functionality level
// (+CFUN), the error report mode (+CMEE), the character set (+CSCS), the PDP
// context (+CGDCONT) and the own number (+CNUM).
//
// Results as for every executor: PEM_ERROR_SUCCESS when the modem answered
// "OK" (outputs hold the fields that parsed; the caller zeroes them first),
// PEM_ERROR_FALSE for any other final result or a failed transaction
// (outputs untouched), PEM_ERROR_INVALID_PARAMETER for a missing output or a
// text that may not go into a command line (nothing is sent). The PIN
// executors (CPIN_Read, CPIN_Set, CPWD_Set, CLCK_Set) map device errors to
// the codes 24 to 29 as stated below.
//
// What a text must look like to be sent: a PIN 4 to 8 digits, a PUK 8
// digits, a facility two letters or digits, another facility password or
// lock code 4 to 16 digits, a character set name letters, digits and '-', an
// APN empty or dot-separated labels of letters, digits and '-', a PDP type
// letters and digits, a PDP address empty or hexadecimal digits, '.' and ':'.
// Every text must end within its field.
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_PIN_CODE_SIZE 10

// The codes of a PIN operation. Verify: pin, newPin empty. Unblock: the PUK
// in pin, the new PIN in newPin. Change: the old PIN in pin, the new in newPin.
typedef struct AT_PIN_PARA_T {
    char pin[AT_PIN_CODE_SIZE];
    char newPin[AT_PIN_CODE_SIZE];
} AT_PIN_PARA_T;
static_assert(sizeof(AT_PIN_PARA_T) == 20, "AT_PIN_PARA_T layout");

#define AT_CHARSET_NAME_SIZE 256

// A character set name ("IRA", "UCS2").
typedef struct AT_CHARSET_PARA_T {
    char name[AT_CHARSET_NAME_SIZE];
} AT_CHARSET_PARA_T;

// One PDP context definition.
typedef struct AT_CGDCONT_PARA_T {
    s32 contextId;
    char pdpType[10];  // "IP", "IPV6", "IPV4V6", "PPP"
    char apn[101];
    char address[33];
    s32 dataCompression;
    s32 headerCompression;
} AT_CGDCONT_PARA_T;
static_assert(sizeof(AT_CGDCONT_PARA_T) == 156, "AT_CGDCONT_PARA_T layout");

// PIN states written by CPIN_Read.
enum AtPinState {
    AT_PIN_STATE_READY = 0,
    AT_PIN_STATE_PIN = 1,    // "SIM PIN" (also "SIM PIN2")
    AT_PIN_STATE_PUK = 2,    // "SIM PUK" (also "SIM PUK2")
    AT_PIN_STATE_PH_NET = 6  // "PH-NET PIN"
};

// The text buffer of ZPSWD_Read: this many bytes, cut to 254 characters and
// always terminated.
#define AT_STORED_PIN_TEXT_SIZE 255

// SIM security ---------------------------------------------------------------

// AT+CPIN?. On "OK" *state := AtPinState. A "+CME ERROR: " gives 26 (SIM
// failure), 28 (SIM not inserted), 27 (SIM busy) or 29 (other text), state
// untouched; anything else 1.
int CPIN_Read(s32* state);
// AT+CPIN=<pin> or AT+CPIN=<puk>,<newPin>: codes unquoted, quoted on Icera
// devices ([FEATURE] DeviceTypeIsIcera). 0 on "OK"; a "+CME ERROR: " holding
// "incorrect password" 24, "SIM PUK required" 25, other text 1; else 1.
int CPIN_Set(AT_PIN_PARA_T codes);
int CPIN_SetFor(AT_PIN_PARA_T codes, int isIcera);
// AT+CPWD="SC","<old>","<new>" with the old PIN in pin and the new in
// newPin. Results as CPIN_Set.
int CPWD_Set(AT_PIN_PARA_T codes);
// AT+CLCK. Mode 2 queries: AT+CLCK="<fac>",2, on "OK" *status := the
// answer's number (status may not be NULL), any failure 1; password and class
// are not used. Modes 0 and 1: AT+CLCK="<fac>",<mode>,"<password>" and ",1"
// when classFlag is 1; 0 on "OK"; a "+CME ERROR: " holding "incorrect
// password" 24, "SIM PUK required" 25, other text 29; a plain "ERROR" 24;
// else 1. The password of "SC" and "P2" is a PIN.
int CLCK_Set(const char* facility, s32 mode, const char* password, s32 classFlag, s32* status);
// AT%ILOCKNUM="PN",2: the attempts left for the network lock code.
int ILOCKNUM_Read(s32* attemptsLeft);
// AT+ZVPIN=<enable>.
int ZVPIN_Set(s32 enable);
// AT+ZVPIN?: the PIN verification state and the SIM state.
int ZVPIN_Read(s32* pinVerification, s32* simState);
// AT+ZPSWD=<pin> (unquoted): the PIN the modem keeps for automatic verification.
int ZPSWD_Set(const char* pin);
// AT+ZPSWD?: the kept PIN into text (AT_STORED_PIN_TEXT_SIZE bytes).
int ZPSWD_Read(char* text);

// Device settings ----------------------------------------------------------------

// AT+CFUN=<level>.
int CFUN_Set(s32 level);
// AT+CFUN=<level>,<reset>.
int CFUN_ReSet(s32 level, s32 reset);
// AT+CFUN?: the level; 1 also when the answer does not start with a digit.
int CFUN_Read(s32* level);
// AT+CMEE=<mode>.
int CMEE_Set(s32 mode);
// AT+CMEE?.
int CMEE_Read(s32* mode);
// AT+CSCS="<name>".
int CSCS_Set(AT_CHARSET_PARA_T charset);
// AT+CSCS?: the character set's name, without its quotes (cut to the field).
int CSCS_Read(AT_CHARSET_PARA_T* charset);
// AT+CGDCONT=<cid>,"<type>","<apn>","<address>",<dataComp>,<headerComp>.
int CGDCONT_Set(const AT_CGDCONT_PARA_T* context);
// AT+CNUM: the second comma-separated item of the answer (the first line's
// number, quotes kept) into number, written only when it fits size bytes
// with its terminator. 1 for an empty answer.
int CNUM_Exec(char* number, u32 size);

PEM_END_C
