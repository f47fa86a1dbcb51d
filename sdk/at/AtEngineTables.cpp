// The engine's binding of the two tables, lookups by id and name, and the
// unsolicited-result handler slots.
#include <algorithm>
#include <cstring>
#include <vector>

#include "at/AtTable.h"
#include "pem/PemErrors.h"

namespace {

struct EngineTables {
    const AT_CMD_ITEM_T* cmds = KivWcdma_AtCmdTable;
    u32 cmdCount = KivWcdma_AtCmdTableSize;
    const AT_END_FLAG_ITEM_T* flags = KivWcdma_AtEndFlgTable;
    u32 flagCount = KivWcdma_AtEndFlgTableSize;
};

// Rebound on every transport opening, always before its threads run.
EngineTables g_engine;

// The first row of each id of the built-in table, at the id's place. Every command
// line looks its command up by id; the table has some 200 rows, two to a cache
// line, and the vendor commands the program polls stand near its end. Its ids end
// below 8,300, so the map takes some 16 KB.
class IdIndex {
public:
    IdIndex(const AT_CMD_ITEM_T* rows, u32 count)
    {
        u16 top = 0;
        for (u32 i = 0; i < count; ++i) top = std::max(top, rows[i].id);
        rowOf_.assign(count > 0 ? top + 1u : 0u, kNone);
        for (u32 i = count; i-- > 0;) rowOf_[rows[i].id] = static_cast<u16>(i); // the first row last
    }
    // The first row with the id, or false.
    bool find(u16 id, u32* row) const
    {
        if (id >= rowOf_.size() || rowOf_[id] == kNone) return false;
        *row = rowOf_[id];
        return true;
    }

private:
    static constexpr u16 kNone = 0xFFFF;
    std::vector<u16> rowOf_;
};

const IdIndex& builtinIdIndex()
{
    static const IdIndex index(KivWcdma_AtCmdTable, KivWcdma_AtCmdTableSize);
    return index;
}

} // namespace

int InitAtCmdTable(const AT_CMD_ITEM_T* cmdTable, const AT_END_FLAG_ITEM_T* endFlagTable,
                   u32 cmdCount, u32 endFlagCount)
{
    if (cmdTable == nullptr || endFlagTable == nullptr) return 1;
    // Rebinding the same tables (every reopening) writes nothing, so running
    // readers never see a change.
    if (g_engine.cmds != cmdTable || g_engine.cmdCount != cmdCount || g_engine.flags != endFlagTable ||
        g_engine.flagCount != endFlagCount) {
        g_engine = EngineTables{cmdTable, cmdCount, endFlagTable, endFlagCount};
    }
    return 1;
}

void AtEngine_GetTables(const AT_CMD_ITEM_T** cmdTable, u32* cmdCount,
                        const AT_END_FLAG_ITEM_T** endFlagTable, u32* endFlagCount)
{
    if (cmdTable != nullptr) *cmdTable = g_engine.cmds;
    if (cmdCount != nullptr) *cmdCount = g_engine.cmdCount;
    if (endFlagTable != nullptr) *endFlagTable = g_engine.flags;
    if (endFlagCount != nullptr) *endFlagCount = g_engine.flagCount;
}

const AT_CMD_ITEM_T* pem::at::cmdRowOf(u16 id)
{
    if (g_engine.cmds == KivWcdma_AtCmdTable && g_engine.cmdCount <= KivWcdma_AtCmdTableSize) [[likely]] {
        // The first row of the id is past a shorter binding when no row before it has the id.
        u32 row = 0;
        if (!builtinIdIndex().find(id, &row) || row >= g_engine.cmdCount) return nullptr;
        return g_engine.cmds + row;
    }
    for (u32 i = 0; i < g_engine.cmdCount; ++i) {
        if (g_engine.cmds[i].id == id) return g_engine.cmds + i;
    }
    return nullptr;
}

int _Find_Cmd_By_ID(u32* index, u16 id)
{
    if (index == nullptr || g_engine.cmds == nullptr) return PEM_ERROR_BK_FAIL;
    const AT_CMD_ITEM_T* row = pem::at::cmdRowOf(id);
    if (row == nullptr) return PEM_ERROR_BK_FAIL;
    *index = static_cast<u32>(row - g_engine.cmds);
    return PEM_ERROR_SUCCESS;
}

int _Find_Cmd_By_Name(u32* index, const char* name)
{
    if (index == nullptr || name == nullptr || g_engine.cmds == nullptr) return PEM_ERROR_BK_FAIL;
    for (u32 i = 0; i < g_engine.cmdCount; ++i) {
        if (std::strncmp(g_engine.cmds[i].name, name, AT_CMD_NAME_SIZE) == 0 &&
            std::strlen(name) < AT_CMD_NAME_SIZE) {
            *index = i;
            return PEM_ERROR_SUCCESS;
        }
    }
    return PEM_ERROR_BK_FAIL;
}

int AtUrc_SetHandler(const char* name, AT_URC_HANDLER handler)
{
    if (name == nullptr) return PEM_ERROR_BK_FAIL;
    for (u32 i = 0; i < g_AtUrcSlotCount; ++i) {
        AT_URC_SLOT* slot = g_AtUrcSlots[i];
        if (std::strcmp(slot->name, name) == 0) {
            __atomic_store_n(&slot->handler, handler, __ATOMIC_RELEASE);
            return PEM_ERROR_SUCCESS;
        }
    }
    return PEM_ERROR_BK_FAIL;
}

AT_URC_HANDLER AtUrc_FindHandler(const AT_END_FLAG_ITEM_T* table, u32 count, u32 id)
{
    if (table == nullptr) return nullptr;
    for (u32 i = 0; i < count; ++i) {
        if (table[i].id != id || table[i].handler == nullptr) continue;
        AT_URC_HANDLER handler = __atomic_load_n(&table[i].handler->handler, __ATOMIC_ACQUIRE);
        if (handler != nullptr) return handler;
    }
    return nullptr;
}

namespace pem::at {

AtTables builtinTables()
{
    return {KivWcdma_AtCmdTable, KivWcdma_AtCmdTableSize, KivWcdma_AtEndFlgTable, KivWcdma_AtEndFlgTableSize};
}

AtTables engineTables()
{
    return {g_engine.cmds, g_engine.cmdCount, g_engine.flags, g_engine.flagCount};
}

} // namespace pem::at
