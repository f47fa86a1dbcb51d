// Extended and CDMA phonebook executors.
#include "at/vendor/VendorPhonebook.h"

#include <cstring>
#include <string>

#include "at/AtParsers.h"
#include "at/exec/AtExecutor.h"
#include "at/vendor/VendorMessagingAnswers.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kZcpbr = 4140;
constexpr u16 kZcpbw = 4141;
constexpr u16 kCdmaCpbr = 8225;
constexpr u16 kCdmaCpbw = 8226;

// In seconds; both forms of ^CPBW, write and delete, pass it to run().
constexpr u32 kCdmaCpbwTimeout = 6;

// The array reference gives N, so each field is checked against its own size less one byte for the
// terminator. A plain pointer would not compile here.
template <std::size_t N>
bool quotable(const char (&text)[N])
{
    return checkText(text, N - 1) == PEM_ERROR_SUCCESS;
}

// The index and type texts: both empty when the device chooses the place.
void placeTexts(long long index, long long type, std::string& indexText, std::string& typeText)
{
    // Index 0 drops the type as well: index 0 with type 145 gives two empty texts, while index 5
    // with type 0 gives "5" and an empty type.
    if (index == 0) return;
    indexText = std::to_string(index);
    if (type != 0) typeText = std::to_string(type);
}

// Shared by both list reads; the parser passed in is what differs besides the row. A "not found"
// answer counts as an empty range and not as a failure, and then just the count is reset, so
// callers must not look at entries beyond it.
int readList(u16 id, s32 first, s32 last, AT_PB_LIST_T* list, int (*parse)(const AT_RES_T*, AT_PB_LIST_T*))
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(id, AT_FORM_SET);
    if (x.params("%d,%d", first, last) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    if (x.run() != PEM_ERROR_SUCCESS) {
        if (!answeredNotFound(x)) return PEM_ERROR_FALSE;
        list->count = 0; // nothing stored there
        return PEM_ERROR_SUCCESS;
    }
    parse(&x.response(), list);
    return PEM_ERROR_SUCCESS;
}

} // namespace

int ZCPBM_Test(void) { return PEM_ERROR_FALSE; }

int ZCPBR_Test(u8* supported, s32* values)
{
    if (supported == nullptr || values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kZcpbr, AT_FORM_TEST);
    // The result is not tested here because the "not support" answer, itself a failure, has to be
    // told apart first. answered() comes before kind() so that a transaction without an answer
    // leaves *supported alone.
    x.run();
    if (x.answered() && x.kind() == AT_KIND_NOT_SUPPORT) {
        *supported = 0;
        return PEM_ERROR_FALSE;
    }
    if (!x.ok() || !pem::at::vendor::readRangeAnswer(x.data(), values, 8)) return PEM_ERROR_FALSE;
    *supported = 1;
    return PEM_ERROR_SUCCESS;
}

int ZCPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list)
{
    return readList(kZcpbr, first, last, list, ZCPBR_SetATResProcess);
}

int ZCPBW_Set(const _KV_ZCPBW_PARA_T* e)
{
    if (e == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // The delete form sends the index as it is, without placeTexts, so index 0 goes out as "0" and
    // does not mean "any place".
    if (e->number[0] == 0 && e->name[0] == 0) {
        // The index is unsigned, so -1 from the caller arrives as 4294967295 and needs the cast to
        // match.
        if (e->index == static_cast<u32>(-1)) return PEM_ERROR_FALSE;
        return runCommandWith(kZcpbw, AT_FORM_SET, "%u", e->index);
    }
    if (!quotable(e->number) || !quotable(e->name) || !quotable(e->text2) || !quotable(e->text3) ||
        !quotable(e->text4) || !quotable(e->text5))
        return PEM_ERROR_INVALID_PARAMETER;
    std::string index, type;
    placeTexts(e->index, e->type, index, type);
    // Empty index and type texts keep their commas, so later values stay in position: index 0,
    // number 123 and name Bob give ,"123",,"Bob","","","","".
    return runCommandWith(kZcpbw, AT_FORM_SET, "%s,\"%s\",%s,\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"", index.c_str(),
                          e->number, type.c_str(), e->name, e->text2, e->text3, e->text4, e->text5);
}

int CDMA_CPBR_Test(s32* values)
{
    if (values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCdmaCpbr, AT_FORM_TEST);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    return pem::at::vendor::readRangeAnswer(x.data(), values, 4) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int CDMA_CPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list)
{
    return readList(kCdmaCpbr, first, last, list, CDMA_CPBR_SetATResProcess);
}

int CDMA_CPBW_Set(const _KV_CDMA_CPBW_PARA_T* e)
{
    if (e == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    if (e->number[0] == 0 && e->name[0] == 0) {
        if (e->index == -1) return PEM_ERROR_FALSE;
        AtExchange x(kCdmaCpbw, AT_FORM_SET);
        // AtExchange is used directly because the longer wait has to be handed to run().
        return x.params("%d", e->index) == PEM_ERROR_SUCCESS ? x.run(kCdmaCpbwTimeout) : PEM_ERROR_FALSE;
    }
    if (!quotable(e->number) || !quotable(e->name)) return PEM_ERROR_INVALID_PARAMETER;
    std::string index, type;
    placeTexts(e->index, e->type, index, type);
    AtExchange x(kCdmaCpbw, AT_FORM_SET);
    if (x.params("%s,\"%s\",%s,\"%s\",%d", index.c_str(), e->number, type.c_str(), e->name, e->coding) !=
        PEM_ERROR_SUCCESS)
        return PEM_ERROR_INVALID_PARAMETER;
    return x.run(kCdmaCpbwTimeout);
}
