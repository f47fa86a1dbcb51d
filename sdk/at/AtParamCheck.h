#pragma once
// Checks for texts that executors put into command lines. A text that could
// end the line, close a quoted parameter or act as a control key is refused.
#include "pem/PemTypes.h"

PEM_BEGIN_C

// 0 when text holds none of CR, LF, 0x1A, 0x1B, '"'; PEM_ERROR_INVALID_PARAMETER
// for NULL or such a byte. maxLength bounds the text (longer: refused).
int AtParam_CheckText(const char* text, u32 maxLength);

// 0 when text is non-empty, at most maxLength long and every byte is in
// allowed (e.g. "0123456789" for a PIN, "0123456789ABCDEFabcdef" for hex,
// "+0123456789*#" for a dial number); else PEM_ERROR_INVALID_PARAMETER.
int AtParam_CheckCharset(const char* text, const char* allowed, u32 maxLength);

PEM_END_C
