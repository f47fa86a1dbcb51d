#pragma once
// CDMA card PIN executors (^CPIN): the PIN state with two attempt counters,
// and entering a PIN, or a PUK with a new PIN.
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// AT^CPIN?. On "OK" with an answer "<code>,<times>,<v3>,<v4>[,...]":
// *pState := 1 when the answer names "SIM PIN", else 2 for "SIM PUK", else 0
// (outside quotes); *pFirstCounter := v4 and *pSecondCounter := v3 (with the
// usual "<code>,<times>,<puk_times>,<pin_times>" answer: PIN attempts, then
// PUK attempts); 0. A "+CME ERROR: " gives 26 (SIM failure), 28 (SIM not
// inserted), 27 (SIM busy) or 29 (other text); an answer of another shape
// and any other final result give 1. Outputs change only with 0.
int CPIN_Read_CDMA(s32* pState, s32* pFirstCounter, s32* pSecondCounter);
// AT^CPIN="<pin>" (newPin empty; 4 to 8 digits) or AT^CPIN="<puk>","<newPin>"
// (8 digits, then 4 to 8). 0 on "OK"; a "+CME ERROR: " holding "incorrect
// password" 24, "SIM PUK required" 25; otherwise 1; 13 for a code that may
// not be sent (nothing is sent).
int CPIN_Set_CDMA(AT_PIN_PARA_T codes);

PEM_END_C
