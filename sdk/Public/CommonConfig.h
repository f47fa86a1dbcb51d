#pragma once
// Ini files of the SDK ("config.ini" and others beside the program). A relative
// file name is taken from the process's working directory at the first ini
// access; an absolute one (already mapped with pem::sysPath) is used as given.
// One process mutex serialises every ini operation.
//
// Format: "[SECTION]" headers at a line start, "key=value" lines, ';' comments.
// Section and key names are case-sensitive and match exactly. A value runs from
// just after '=' to the line end, leading blanks kept.
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

enum { KVCFG_SECTION_NAME_SIZE = 64 };

// 1 and the value (cut to size - 1 characters, terminated) when found;
// 0 otherwise, buffer untouched.
int KVCFG_ReadString(const char* section, const char* key, char* buffer, int size,
                     const char* fileName);
// The value as a decimal number when the key is found, else def.
int KVCFG_ReadInt(const char* section, const char* key, int def, const char* fileName);
// 1 when the file was written. Written through a temporary file and a rename.
int KVCFG_WriteString(const char* section, const char* key, const char* value,
                      const char* fileName);
// KVCFG_WriteString of the decimal text of value.
int KVCFG_WriteInt(const char* section, const char* key, int value, const char* fileName);
// Copies section names in file order into slots of 64 bytes; their count.
int KVCFG_ReadSectionNames(char (*names)[KVCFG_SECTION_NAME_SIZE], int count,
                           const char* fileName);
// Removes the section; 1 when the file was read, 0 when it could not be.
int KVCFG_EraseSection(const char* section, const char* fileName);

PEM_END_C
