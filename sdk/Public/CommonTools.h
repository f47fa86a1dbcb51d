#pragma once
// Dotted IPv4 text. An address is a u32 whose most significant byte is the
// first number of the dotted text.
#include <wchar.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C
// Writes "a.b.c.d" (at most 16 bytes with the terminator). 0 for NULL, else 1.
int IPToChar(u32 address, char* buffer);
// The same as wide text into a buffer of 16 wide characters.
int IPToWchar(u32 address, wchar_t* buffer);
// Reads "a.b.c.d" and stores the four numbers into bytes[0..3], last number
// first (so the bytes read as a little-endian u32 give the address).
// 0 for NULL arguments or text that is not four dotted numbers 0-255, else 1.
int CharToIP(const char* text, u8* bytes);
PEM_END_C
