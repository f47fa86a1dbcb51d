#pragma once
// Phonebook entries of the interface to and from the records of the cache:
// which record field holds each field kind, and the checks a text passes
// before it may be written.
#include "at/AtParseRecords.h"
#include "pem/PemPhonebook.h"

namespace pem::services::phonebook {

inline constexpr u32 kKinds = 6;

// The record's text of a kind (0-5); nullptr for another kind.
const char* itemText(const AT_PB_ITEM_T& item, u32 kind);

// Fills a cleared record from the entry: index and coding from the entry,
// each field's text into the field of its kind (a later field of a kind
// wins; other kinds are ignored). False when a text does not fit its field
// (nothing is cut: a cut number or name would be another one).
bool entryToItem(const _KV_PB_ENTRY_T& entry, AT_PB_ITEM_T& item);

// Copies the record into the entry: each field of a kind 0-5 is cleared and
// takes the record's text; index and extra follow when it has fields.
void itemToEntry(const AT_PB_ITEM_T& item, _KV_PB_ENTRY_T& entry);

// A name the modem can take in the character set in force: UCS-2 hex (four
// hex digits a character) when ucs2, else printable 7-bit text.
bool isNameInCharset(const char* name, bool ucs2);

} // namespace pem::services::phonebook
