#pragma once
// Standard phonebook executors (3GPP TS 27.007): storage selection and query
// (+CPBS), the book's range and field lengths and its entries (+CPBR),
// writing and deleting (+CPBW) and finding by name (+CPBF).
//
// Results as for every executor: PEM_ERROR_SUCCESS when the modem answered
// "OK" (outputs hold what parsed; the caller zeroes them first),
// PEM_ERROR_FALSE for any other final result or a failed transaction,
// PEM_ERROR_INVALID_PARAMETER for a missing record or a text that may not go
// into a command line (nothing is sent). Numbers hold dial characters only
// (0-9 * # + and the pauses p P w W ,); names none of CR, LF, 0x1A, 0x1B, '"'.
#include "at/AtParseRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// One entry to write. index 0 lets the device choose the first free
// location; -1 marks no entry. An empty number and text delete the location.
typedef struct AT_CPBW_PARA_T {
    s32 index;
    char number[128];
    s32 type;       // type of address, 129 or 145
    char text[520]; // the name, in the character set of +CSCS
    s32 extra;      // carried for the caller, not sent
} AT_CPBW_PARA_T;
static_assert(sizeof(AT_CPBW_PARA_T) == 660, "AT_CPBW_PARA_T layout");

// The text +CPBF searches for.
typedef struct AT_CPBF_PARA_T {
    char text[256];
} AT_CPBF_PARA_T;

// The numbers of AT+CPBR=? in answer order: first and last index, then the
// number length, the text length and what else the device gives (0 when not).
#define AT_CPBR_TEST_COUNT 8

// Storage selectors of CPBS_Set.
#define AT_PB_STORAGE_SIM 0 // "SM"; any other value "ME"

// AT+CPBS="SM" (storage 0) or "ME" (any other).
int CPBS_Set(s32 storage);
// AT+CPBS?: the used and total locations of the selected book.
int CPBS_Read(s32* used, s32* total);
// AT+CPBR=?: AT_CPBR_TEST_COUNT numbers into values.
int CPBR_Test(s32* values);
// AT+CPBR=<first>,<last>: the stored entries of the range into list.
int CPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list);
// AT+CPBW=<index>,"<number>",<type>,"<text>" (index and type left empty for
// index 0); AT+CPBW=<index> when number and text are empty (delete; index -1
// gives PEM_ERROR_FALSE without a command).
int CPBW_Set(const AT_CPBW_PARA_T* entry);
// AT+CPBF="<text>": the entries whose name starts with the text.
int CPBF_Set(AT_CPBF_PARA_T text, AT_PB_LIST_T* list);

PEM_END_C

#ifdef __cplusplus
#include <string_view>
namespace pem::at::exec {
// The AT+CPBR=? answer "(<first>-<last>),<n1>,<n2>..." into AT_CPBR_TEST_COUNT
// numbers; false (values untouched) when the range does not parse.
bool readPhonebookRange(std::string_view data, s32* values);
} // namespace pem::at::exec
#endif
