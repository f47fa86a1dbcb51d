/*
 * Translates between a caller's list of typed fields and the fixed text buffers of a SIM record,
 * with one kind-to-buffer mapping behind both directions. On the way in, a text that is too long
 * fails the conversion; on the way out, it is cut to the size of the field. The name check stands
 * apart and works on the bare string.
 */
#include "services/PhonebookItems.h"

#include <cstring>

#include "Public/PemVariant.h"

namespace pem::services::phonebook {

namespace {

// The record field of a kind and how many characters it keeps.
struct Slot {
    char* text;
    std::size_t limit;
};

// The last two kinds cross over: KV_PB_NAME2 lives in text5 and KV_PB_EMAIL in text4. An unknown
// kind gives a null text, which has to be tested before use.
Slot slotOf(AT_PB_ITEM_T& item, u32 kind)
{
    switch (kind) {
    case KV_PB_NUMBER: return {item.number, sizeof item.number - 1};
    case KV_PB_NAME: return {item.name, sizeof item.name - 1};
    case KV_PB_NUMBER2: return {item.text2, sizeof item.text2 - 1};
    case KV_PB_NUMBER3: return {item.text3, sizeof item.text3 - 1};
    case KV_PB_NAME2: return {item.text5, 128};
    case KV_PB_EMAIL: return {item.text4, sizeof item.text4 - 1};
    default: return {nullptr, 0};
    }
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

const char* itemText(const AT_PB_ITEM_T& item, u32 kind)
{
    return slotOf(const_cast<AT_PB_ITEM_T&>(item), kind).text;
}

bool entryToItem(const _KV_PB_ENTRY_T& entry, AT_PB_ITEM_T& item)
{
    item.index = static_cast<s32>(entry.index);
    item.coding = static_cast<s32>(entry.extra);
    for (u32 i = 0; i < entry.fieldCount && entry.pFields != nullptr; ++i) {
        const _KV_PB_FIELD_T& field = entry.pFields[i];
        const Slot slot = slotOf(item, field.kind);
        if (slot.text == nullptr) continue;
        const std::size_t length = strnlen(field.text, sizeof field.text);
        // Fields copied before this return stay in the record, so it is only partly filled after a
        // false.
        if (length > pem::variant::pbTextLimit(field.kind, slot.limit)) return false;
        // Clears limit bytes and no more: a text of exactly limit characters ends properly only
        // because the record was zeroed beforehand.
        std::memset(slot.text, 0, slot.limit);
        std::memcpy(slot.text, field.text, length);
    }
    return true;
}

void itemToEntry(const AT_PB_ITEM_T& item, _KV_PB_ENTRY_T& entry)
{
    if (entry.pFields == nullptr) return;
    for (u32 i = 0; i < entry.fieldCount; ++i) {
        _KV_PB_FIELD_T& field = entry.pFields[i];
        const char* text = itemText(item, field.kind);
        if (text == nullptr) continue;
        std::memset(field.text, 0, sizeof field.text);
        std::strncpy(field.text, text, sizeof field.text - 1);
    }
    if (entry.fieldCount > 0) {
        entry.index = static_cast<u32>(item.index);
        entry.extra = static_cast<u32>(item.coding);
    }
}

bool isNameInCharset(const char* name, bool ucs2)
{
    const std::size_t length = std::strlen(name);
    if (ucs2) {
        // The eight digits 00410042 make two characters; seven digits are refused. An empty name
        // passes in either character set.
        if (length % 4 != 0) return false;
        for (std::size_t i = 0; i < length; ++i)
            if (!isHex(name[i])) return false;
        return true;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c >= 0x7F || c == '"') return false;
    }
    return true;
}

} // namespace pem::services::phonebook
