// Reading, writing and deleting SIM book entries with the command family
// the parameters chose. Standard commands run with the character set at
// UCS-2 when the book asks for it, and IRA is restored after each of them
// whatever its result, so other services never find the modem in UCS-2.
#include "services/PhonebookFamily.h"

#include <cstring>

#include "at/exec/Standard_PB_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/vendor/VendorPhonebook.h"
#include "pem/PemAddressType.h"
#include "pem/PemErrors.h"

namespace pem::services::phonebook {

namespace {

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

int extendedRangeAndLengths(s32* values)
{
    u8 supported = 0;
    return ZCPBR_Test(&supported, values);
}

int readChunk(bool extended, bool ucs2, s32 first, s32 last, AT_PB_LIST_T& list)
{
    std::memset(&list, 0, sizeof list);
    if (extended) return ZCPBR_Set(first, last, &list);
    return inCharset(ucs2, [&] { return CPBR_Set(first, last, &list); });
}

// The extended write: number, name, the second and third numbers and the
// e-mail address; the last text is always sent empty. A name longer than the
// command's 63 characters is refused (13), not cut.
int writeExtended(const AT_PB_ITEM_T& item)
{
    _KV_ZCPBW_PARA_T entry{};
    if (std::strlen(item.name) >= sizeof entry.name) return PEM_ERROR_INVALID_PARAMETER;
    entry.index = static_cast<u32>(item.index);
    std::memcpy(entry.number, item.number, sizeof entry.number);
    entry.type = PemTypeOfAddress(entry.number);
    std::memcpy(entry.name, item.name, std::strlen(item.name));
    std::memcpy(entry.text2, item.text2, sizeof entry.text2);
    std::memcpy(entry.text3, item.text3, sizeof entry.text3);
    std::memcpy(entry.text4, item.text4, sizeof item.text4);
    const int result = ZCPBW_Set(&entry);
    if (result == PEM_ERROR_SUCCESS || result == PEM_ERROR_INVALID_PARAMETER) return result;
    return PEM_ERROR_INVALID_ERROR;
}

int writeItem(bool extended, bool ucs2, const AT_PB_ITEM_T& item)
{
    if (extended) return writeExtended(item);
    AT_CPBW_PARA_T entry{};
    entry.index = item.index;
    std::memcpy(entry.number, item.number, sizeof item.number);
    entry.type = PemTypeOfAddress(entry.number);
    std::memcpy(entry.text, item.name, sizeof item.name);
    entry.extra = item.coding;
    if (entry.number[0] == 0 && entry.text[0] == 0 && entry.index == -1) return PEM_ERROR_FALSE;
    return standardResult(inCharset(ucs2, [&] { return CPBW_Set(&entry); }));
}

int deleteIndex(bool extended, bool ucs2, s32 index)
{
    if (extended) {
        _KV_ZCPBW_PARA_T entry{};
        entry.index = static_cast<u32>(index);
        return ZCPBW_Set(&entry) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_ERROR;
    }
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
