#pragma once
// Preparing answer lines for field reading, and building parameter texts.
//
// The field rewriter turns `1,"a b",,""` into the blank-separated fields
// 1, a<FE>b, <FD>, <FD>: commas outside quotes become blanks, quotes go, blanks
// and tabs inside quotes are masked (0xFE, 0xFC) and an empty field is the
// single byte 0xFD. Restoring a field read from such a line undoes the masks.
#include <cstddef>
#include <string>
#include <string_view>

#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_PARA_LINE_SIZE 1024

#define AT_MASK_EMPTY ((char)0xFD)
#define AT_MASK_BLANK ((char)0xFE)
#define AT_MASK_TAB ((char)0xFC)

// printf-style into a command record's parameter text (AT_CMD_PARAM_SIZE
// bytes). 0; PEM_ERROR_INVALID_PARAMETER (the text cleared) when the result
// would be cut or holds CR, LF, 0x1A or 0x1B, which would end or break the
// command line.
int ATCodec_TranslateToCmdPara(char* parameters, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The field rewriter, in place. line must be a buffer of at least
// AT_PARA_LINE_SIZE bytes; lines of 0 or 1024+ characters, and lines whose
// rewritten text would reach 1024 bytes, stay as they are.
void ATCodec_PreProc_Res_ParaLine(char* line);

// Undoes the masks in one field: the single byte 0xFD becomes empty, 0xFE a
// blank, 0xFC a tab. The field's length (0 for NULL).
int ATCodec_Restore_String_Para(char* field);

// Test-command answers, in place: "(" goes, ")" before "," becomes ";" (the
// comma goes), any other ")" goes; brackets inside quotes stay. Lines of 1024
// characters or more stay as they are.
void ATCodec_ProcRes_ParaLineEx(char* line);

// length / 2 big-endian units into wide (room for length / 2 + 1), terminated.
// -1 for NULL arguments or a negative length, else the number of characters.
int ATCodec_DecodeUcs2(const u8* bytes, wchar_t* wide, int length);

PEM_END_C

#ifdef __cplusplus
namespace pem::at {

// The field rewriter; false (line unchanged) when the line is empty, has
// maxLength or more characters, or its rewritten text would.
bool rewriteParaLine(std::string& line, std::size_t maxLength = AT_PARA_LINE_SIZE - 1);

// Restores a field in place (see ATCodec_Restore_String_Para).
void restoreField(char* field, std::size_t size);

// The bracket rewrite of test-command answers, without a length limit.
void rewriteBrackets(std::string& line);

} // namespace pem::at
#endif
