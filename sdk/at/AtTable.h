#pragma once
// The AT command table and the end-flag table, the engine's binding of them,
// lookups and the command line builder.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_CMD_NAME_SIZE 30
#define AT_END_FLAG_SIZE 32
#define AT_CMD_LINE_SIZE 1024

typedef struct AT_CMD_ITEM_T {
    u16 id;
    char name[AT_CMD_NAME_SIZE]; // empty for the bare "AT"
} AT_CMD_ITEM_T;
static_assert(sizeof(AT_CMD_ITEM_T) == 32, "AT_CMD_ITEM_T layout");

// Handler of an unsolicited result; it gets the queued copy of the result.
typedef void (*AT_URC_HANDLER)(AT_RES_T* result);

// A named slot for an unsolicited-result handler. The end-flag rows are
// constant and point at slots; the handler modules fill the slots
// (AtUrc_SetHandler) before the transport opens.
typedef struct AT_URC_SLOT {
    const char* name; // "CMTI_Notify" ...
    AT_URC_HANDLER handler;
} AT_URC_SLOT;

typedef struct AT_END_FLAG_ITEM_T {
    char flag[AT_END_FLAG_SIZE]; // the text as it appears on the wire, from its CR LF
    u32 kind;                    // AtResKind
    u32 id;
    u32 hasParameters;           // 1: parameter text follows up to the next CR LF
    AT_URC_SLOT* handler;        // NULL for final results and the prompt
} AT_END_FLAG_ITEM_T;

extern const AT_CMD_ITEM_T KivWcdma_AtCmdTable[];
extern const u32 KivWcdma_AtCmdTableSize;
extern const AT_END_FLAG_ITEM_T KivWcdma_AtEndFlgTable[];
extern const u32 KivWcdma_AtEndFlgTableSize;

// Every handler slot of the built-in end-flag table, each once.
extern AT_URC_SLOT* const g_AtUrcSlots[];
extern const u32 g_AtUrcSlotCount;

// Binds the engine's tables when both are given; always 1. Until the first
// call the engine uses the built-in tables.
int InitAtCmdTable(const AT_CMD_ITEM_T* cmdTable, const AT_END_FLAG_ITEM_T* endFlagTable,
                   u32 cmdCount, u32 endFlagCount);
// The engine's current tables (out pointers may be NULL).
void AtEngine_GetTables(const AT_CMD_ITEM_T** cmdTable, u32* cmdCount,
                        const AT_END_FLAG_ITEM_T** endFlagTable, u32* endFlagCount);

// Lookups in the engine's command table: 0 and the index of the first row;
// PEM_ERROR_BK_FAIL for a NULL out index, an empty table or no such row.
int _Find_Cmd_By_ID(u32* index, u16 id);
int _Find_Cmd_By_Name(u32* index, const char* name);

// Builds "AT" + name + form suffix + parameters + CR into line (1024 bytes,
// longer lines are cut). 0; PEM_ERROR_BK_FAIL for a NULL argument, an unknown
// id or a form outside 1-5 (form 5 only for +COPS and D).
int Bk_Generate_At_Cmd_Line(char* line, const AT_CMD_T* command);

// Fills the slot of that handler name (all rows sharing it). 0, or
// PEM_ERROR_BK_FAIL when no slot has the name.
int AtUrc_SetHandler(const char* name, AT_URC_HANDLER handler);
// The handler of the first row of the table with that id whose slot is filled.
AT_URC_HANDLER AtUrc_FindHandler(const AT_END_FLAG_ITEM_T* table, u32 count, u32 id);

PEM_END_C

#ifdef __cplusplus
namespace pem::at {

// A pair of tables the cutter and the gatherer work with.
struct AtTables {
    const AT_CMD_ITEM_T* cmds = nullptr;
    u32 cmdCount = 0;
    const AT_END_FLAG_ITEM_T* flags = nullptr;
    u32 flagCount = 0;
};

AtTables builtinTables();
// The tables bound by the last InitAtCmdTable.
AtTables engineTables();

// The first row of the engine's command table with the id (as
// _Find_Cmd_By_ID finds it); nullptr for none.
const AT_CMD_ITEM_T* cmdRowOf(u16 id);

// Bk_Generate_At_Cmd_Line for a command: the line's length, -1 when it
// cannot be built.
int buildCmdLine(char* line, const AT_CMD_T& command);

} // namespace pem::at
#endif
