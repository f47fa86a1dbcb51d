#pragma once
// The phonebook service's cache of the SIM book: for every location 0-1023
// whether it is in use and the entry stored there. Process-wide, no I/O;
// the phonebook service is its only user and serialises its calls.
#include "at/AtParseRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define PBB_LOCATIONS 1024

// Records the book's range and total, frees every location, clears every record.
void PBB_InitPbBuffer(s32 first, s32 last, s32 total);
// The lowest free location of the range; -1 when there is none.
s32 PBB_GetFirstEmptyIndex(void);
// 1 and a copy of the record when the location is in use; 0, record untouched, when free.
int PBB_ReadPB(s32 location, AT_PB_ITEM_T* record);
// Stores the record at its own index, which becomes in use; 1.
int PBB_WritePB(const AT_PB_ITEM_T* record);
// Frees the location and clears its record; 1.
int PBB_DeletePB(s32 location);
// Marks a location whose content could not be read: not free (an add never
// takes it) and not listed, until a write or delete tells what it holds; 1.
int PBB_MarkUnread(s32 location);
// The total recorded at the last reset.
s32 PBB_GetMaxEntries(void);

PEM_END_C
