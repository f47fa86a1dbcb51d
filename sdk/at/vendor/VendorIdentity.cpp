// Vendor identity executors.
#include "at/vendor/VendorIdentity.h"

#include <string_view>

#include "at/vendor/VendorAnswers.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kIfwr = 4135;
constexpr u16 kZpcb = 4136;
constexpr u16 kZmsn = 4155;

// Common body of the identity executors, which differ in table row and command form alone. NULL is
// refused before the query, so no command goes out for it. A char pointer carries no size, so the
// caller must provide KV_VENDOR_IDENTITY_SIZE bytes.
int readWord(u16 id, AtCmdForm form, char* out)
{
    if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(id, form, [out](std::string_view data) { return readFirstWord(data, out, KV_VENDOR_IDENTITY_SIZE); });
}

} // namespace

int ZMSN_Read(char* pSerialNumber)
{
    return readWord(kZmsn, AT_FORM_READ, pSerialNumber);
}

int ZPCB_Read(char* pBoardVersion)
{
    return readWord(kZpcb, AT_FORM_READ, pBoardVersion);
}

int IFWR_Exec(char* pText)
{
    return readWord(kIfwr, AT_FORM_EXEC, pText);
}
