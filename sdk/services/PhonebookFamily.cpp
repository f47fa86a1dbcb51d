// Reading, writing and deleting SIM book entries with the command family
// the parameters chose. Standard commands run with the character set at
// UCS-2 when the book asks for it, and IRA is restored after each of them
// whatever its result, so other services never find the modem in UCS-2.
#include "services/PhonebookFamily.h"

#include <cstring>

#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemErrors.h"

namespace pem::services::phonebook {

namespace {

constexpr s32 kTypeOfAddress = 129;

// Runs a standard command with the character set switched around it.
template <typename Command>
int inCharset(bool ucs2, Command command)
{
    if (ucs2) setCharset(true);
    const int result = command();
    if (ucs2) setCharset(false);
    return result;
}

// A refused text stays 13, any other failure is 1.
int standardResult(int result)
{
    if (result == PEM_ERROR_SUCCESS || result == PEM_ERROR_INVALID_PARAMETER) return result;
    return PEM_ERROR_FALSE;
}

} // namespace

// The extended family needs its vendor executors; until a modem family
// brings them the book is spoken to with the standard commands.
bool extendedFamilyOffered() { return false; }
int extendedRangeAndLengths(s32*) { return PEM_ERROR_FALSE; }

int readChunk(bool extended, s32 first, s32 last, AT_PB_LIST_T& list)
{
    std::memset(&list, 0, sizeof list);
    if (extended) return PEM_ERROR_FALSE;
    return CPBR_Set(first, last, &list);
}

int writeItem(bool extended, bool ucs2, const AT_PB_ITEM_T& item)
{
    if (extended) return PEM_ERROR_INVALID_ERROR;
    AT_CPBW_PARA_T entry{};
    entry.index = item.index;
    std::memcpy(entry.number, item.number, sizeof item.number);
    entry.type = kTypeOfAddress;
    std::memcpy(entry.text, item.name, sizeof item.name);
    entry.extra = item.coding;
    if (entry.number[0] == 0 && entry.text[0] == 0 && entry.index == -1) return PEM_ERROR_FALSE;
    return standardResult(inCharset(ucs2, [&] { return CPBW_Set(&entry); }));
}

int deleteIndex(bool extended, bool ucs2, s32 index)
{
    if (extended) return PEM_ERROR_INVALID_ERROR;
    AT_CPBW_PARA_T entry{};
    entry.index = index;
    return standardResult(inCharset(ucs2, [&] { return CPBW_Set(&entry); }));
}

void setCharset(bool ucs2)
{
    AT_CHARSET_PARA_T charset{};
    std::strcpy(charset.name, ucs2 ? "UCS2" : "IRA");
    CSCS_Set(charset);
}

} // namespace pem::services::phonebook
