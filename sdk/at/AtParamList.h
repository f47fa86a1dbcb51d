#pragma once
// Splitting joined answers into items: ";" between the lines of one answer,
// "," between fields, "*STGC:" between Icera toolkit entries. Separators
// inside double quotes do not count.
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_PARA_LIST_MAX 100
#define AT_PARA_ITEM_SIZE 1024

typedef struct AT_PARA_LIST_T {
    s32 count;
    char items[AT_PARA_LIST_MAX][AT_PARA_ITEM_SIZE];
} AT_PARA_LIST_T;
static_assert(sizeof(AT_PARA_LIST_T) == 4 + AT_PARA_LIST_MAX * AT_PARA_ITEM_SIZE, "AT_PARA_LIST_T layout");

// Appends the items of text to the list from its count on (callers clear the
// record; a count outside 0-100 is taken as 0). Stops, keeping what it has,
// at 100 items or at a piece of 1024 bytes or more; a non-empty rest after the
// last separator is the last item (cut to 1023 bytes). 0, or
// PEM_ERROR_BK_INVALID_ARG for NULL.
int ATCodec_PreProc_Res_ParaList(AT_PARA_LIST_T* list, const char* text);
int ATCodec_PreProc_Res_ParaList_Special(AT_PARA_LIST_T* list, const char* text);
// Drops the text before the first "*STGC:", then one item per marker.
int ATCodec_PreProc_Res_Icera_ParaList(AT_PARA_LIST_T* list, const char* text);

// Copies item n (from 1) of a separator list into item (a zeroed buffer of at
// least 1024 bytes); with fewer than n separators, the text after the last
// one. 0 when copied; 1 when n is outside 1-99 or the item has 1024 bytes or
// more (nothing copied); PEM_ERROR_BK_INVALID_ARG for NULL.
int ATCodec_FindSubStrByIndex(const char* text, char* item, int n, const char* separator);

// Occurrences of separator (plain search) plus 1 when text follows the last
// one (or there is text and no separator); 0 for NULL.
int ATCodec_GetSubStrCountByToken(const char* text, const char* separator);

PEM_END_C

#ifdef __cplusplus
#include <string_view>
namespace pem::at {
void splitParaList(AT_PARA_LIST_T& list, std::string_view text, std::string_view separator);
void splitIceraParaList(AT_PARA_LIST_T& list, std::string_view text);
// Item n (from 1) as ATCodec_FindSubStrByIndex, as a view; false when none.
bool subStrByIndex(std::string_view text, int n, std::string_view separator, std::string_view& item);
} // namespace pem::at
#endif
