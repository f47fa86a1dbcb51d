// Phonebook occupancy buffer. Locations outside 0-1023 are ignored (a
// location read from the modem could be anything), so no call writes or
// reads outside the arrays. A location that is not in use always holds a
// cleared record, so a reset clears only the records in use: the 700 KB of
// records stay untouched, and out of memory, where the book holds nothing.
#include "services/PbBuffer.h"

#include <cstring>

namespace {

s32 gEmptyIndexArray[PBB_LOCATIONS];
AT_PB_ITEM_T g_pBufferPbItems[PBB_LOCATIONS];
s32 gMinIndex = 0;
s32 gMaxIndex = 0;
s32 gMaxEntries = 0;

bool inBuffer(s32 location) { return location >= 0 && location < PBB_LOCATIONS; }

// A location's state: free, in use with its record, or not read.
constexpr s32 kFree = 0;
constexpr s32 kUsed = 1;
constexpr s32 kUnread = 2;

void _PBB_UseEmptyIndex(s32 location) { gEmptyIndexArray[location] = kUsed; }
void _PBB_SetEmptyIndex(s32 location) { gEmptyIndexArray[location] = kFree; }
bool _PBB_GetIndexIsEmpty(s32 location) { return gEmptyIndexArray[location] == kFree; }

} // namespace

void PBB_InitPbBuffer(s32 first, s32 last, s32 total)
{
    gMinIndex = first;
    gMaxIndex = last;
    gMaxEntries = total;
    for (s32 i = 0; i < PBB_LOCATIONS; ++i) {
        if (gEmptyIndexArray[i] == kUsed) std::memset(&g_pBufferPbItems[i], 0, sizeof g_pBufferPbItems[i]);
    }
    std::memset(gEmptyIndexArray, 0, sizeof gEmptyIndexArray);
}

s32 PBB_GetFirstEmptyIndex(void)
{
    const u32 first = static_cast<u32>(gMinIndex);
    const u32 last = static_cast<u32>(gMaxIndex);
    if (first > last) return -1;
    for (u32 i = first; i <= last && i < PBB_LOCATIONS; ++i) {
        if (_PBB_GetIndexIsEmpty(static_cast<s32>(i))) return static_cast<s32>(i);
    }
    return -1;
}

int PBB_ReadPB(s32 location, AT_PB_ITEM_T* record)
{
    if (!inBuffer(location) || record == nullptr || gEmptyIndexArray[location] != kUsed) return 0;
    *record = g_pBufferPbItems[location];
    return 1;
}

int PBB_WritePB(const AT_PB_ITEM_T* record)
{
    if (record == nullptr || !inBuffer(record->index)) return 1;
    g_pBufferPbItems[record->index] = *record;
    _PBB_UseEmptyIndex(record->index);
    return 1;
}

int PBB_DeletePB(s32 location)
{
    if (!inBuffer(location)) return 1;
    _PBB_SetEmptyIndex(location);
    std::memset(&g_pBufferPbItems[location], 0, sizeof g_pBufferPbItems[location]);
    return 1;
}

int PBB_MarkUnread(s32 location)
{
    if (!inBuffer(location)) return 1;
    gEmptyIndexArray[location] = kUnread;
    std::memset(&g_pBufferPbItems[location], 0, sizeof g_pBufferPbItems[location]);
    return 1;
}

s32 PBB_GetMaxEntries(void) { return gMaxEntries; }
