#pragma once
// How long a transaction waits for the final result of a command, in seconds.
// Most commands get 5 s; network search, SMS sending, dialling and a few
// others wait longer.
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_DEFAULT_TIMEOUT_SECONDS 5

// The time-out of the command id in the form (AtCmdForm).
u32 AtCmd_GetTimeout(u16 id, u8 form);

PEM_END_C
