// Standard short-message executors in PDU mode.
#include "Public/TextCopy.h"
#include "at/exec/Standard_SMS_AtWrapper.h"

#include <cstring>
#include <string_view>

#include "at/AtParsers.h"
#include "at/AtParamCheck.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/SmsIndicationChoice.h"
#include "Public/SdkConfig.h"
#include "Public/TextCopy.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCmgf = 23;
constexpr u16 kCnmi = 29;
constexpr u16 kCmgd = 30;
constexpr u16 kCpms = 31;
constexpr u16 kCsca = 32;
constexpr u16 kCmgs = 33;
constexpr u16 kCmgw = 34;
constexpr u16 kCmgl = 35;
constexpr u16 kCmgr = 36;
constexpr u16 kCsms = 37;
constexpr u16 kCnma = 38;
constexpr u16 kCgsms = 39;
constexpr u16 kZtag = 4160;

// One character of the field is kept for the terminator, and sizeof on the member follows a change
// of the record.
constexpr std::size_t kPduChars = sizeof(AT_CMGS_BLOCK_T::pdu) - 1;
constexpr std::size_t kCentreDigits = AT_CSCA_ADDRESS_SIZE - 1;

// One number of the answer into *out.
int readOne(u16 id, AtCmdForm form, s32* out)
{
    if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(id, form);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    RawFields(x.data()).readInt(*out);
    return PEM_ERROR_SUCCESS;
}

// A memory name: letters only, 1 to 11 of them.
bool memoryName(const char (&name)[KV_SMS_MEM_NAME_SIZE])
{
    // strnlen keeps the search inside the array; a result of sizeof(name) means that there is no
    // terminator, and the name is refused.
    const std::size_t n = strnlen(name, sizeof(name));
    if (n == 0 || n == sizeof(name)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = name[i];
        // The names go between quotes in the command, so a quote, comma or control character has
        // to be kept out. Plain ranges do not depend on the locale as isalpha would.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// A service centre address: an optional '+', then digits.
bool centreAddress(const char (&address)[AT_CSCA_ADDRESS_SIZE])
{
    // Only one leading plus is stepped over: "+123" is checked as "123", while "++123" still holds
    // a plus among its digits.
    const char* digits = address[0] == '+' ? address + 1 : address;
    return checkDigits(digits, kCentreDigits) == PEM_ERROR_SUCCESS;
}

// The PDU goes to the modem after the prompt: hexadecimal digits in pairs,
// nothing that could end or cancel the prompt.
bool pduText(const char (&pdu)[sizeof(AT_CMGS_BLOCK_T::pdu)], s32 pduLength)
{
    // The parameter is a reference to an array of the +CMGS field's size, so the +CMGW block
    // compiles only while its pdu field has that same size. Two digits make one octet, so "0011"
    // has a valid length and "001" does not.
    const std::size_t n = strnlen(pdu, sizeof(pdu));
    return pduLength > 0 && n > 0 && n % 2 == 0 && checkHex(pdu, kPduChars) == PEM_ERROR_SUCCESS;
}

// "<number>[,<text>]" of a prompted command's answer.
void readPromptAnswer(std::string_view data, AT_SMS_PROMPT_RES_T& result)
{
    NormalisedFields f(data);
    // Without a number nothing is written. A lone number leaves result.text as it was; otherwise
    // the part after the first comma is read as the text.
    if (!f.readInt(result.number)) return;
    const std::size_t comma = data.find(',');
    if (comma == std::string_view::npos) return;
    NormalisedFields rest(data.substr(comma + 1));
    // The text passes through a local buffer of at most 4096 bytes, which bounds the stack used;
    // copyCut then cuts it to result.text.
    char text[AT_RES_TEXT_SIZE > 4096 ? 4096 : AT_RES_TEXT_SIZE];
    if (rest.readText(text, sizeof(text))) pem::copyCut(text, result.text, sizeof(result.text));
}

// Shared by the two commands whose PDU follows the prompt. No parameter text is formatted: the
// bytes of the block are copied whole into the command and size gives their number, so Block has
// to be a plain record that fits command.parameters. result is used unchecked, as CMGW_Set and
// CMGS_Set test it first.
template <typename Block>
int prompted(u16 id, const Block& block, AT_SMS_PROMPT_RES_T* result, u32 timeout)
{
    AtExchange x(id, AT_FORM_SET);
    AT_CMD_T& command = x.command();
    command.size = sizeof(Block);
    std::memcpy(command.parameters, &block, sizeof(Block));
    if (x.run(timeout) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readPromptAnswer(x.data(), *result);
    return PEM_ERROR_SUCCESS;
}

} // namespace

int CMGF_Set(s32 mode) { return runCommandWith(kCmgf, AT_FORM_SET, "%d", mode); }
int CMGF_Read(s32* mode) { return readOne(kCmgf, AT_FORM_READ, mode); }

int CSMS_Set(s32 service, AT_CSMS_PARA_T* record)
{
    if (record == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCsms, AT_FORM_SET);
    // The command is not sent when its parameter could not be set; both cases give
    // PEM_ERROR_FALSE.
    if (x.params("%d", service) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The answer to the set form is read from mt on, so the service is taken from the argument.
    record->service = service;
    NormalisedFields f(x.data());
    f.readInt(record->mt) && f.readInt(record->mo) && f.readInt(record->bm);
    return PEM_ERROR_SUCCESS;
}

int CSMS_Read(AT_CSMS_PARA_T* record)
{
    if (record == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCsms, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    // Here the service comes first, one field more than after the set form. A field that fails
    // ends the chain, and those behind it keep the caller's values.
    f.readInt(record->service) && f.readInt(record->mt) && f.readInt(record->mo) && f.readInt(record->bm);
    return PEM_ERROR_SUCCESS;
}

int CGSMS_Set(s32 mode) { return runCommandWith(kCgsms, AT_FORM_SET, "%d", mode); }
int CGSMS_Read(s32* mode) { return readOne(kCgsms, AT_FORM_READ, mode); }

int CNMI_Set(_KV_NEW_SMS_INDICATION_T n)
{
    // The order is that of the five masks from CNMI_Test: mode, mt, bm, ds, bfr.
    return runCommandWith(kCnmi, AT_FORM_SET, "%d,%d,%d,%d,%d", n.mode, n.mt, n.bm, n.ds, n.bfr);
}

int CNMI_Test(std::array<unsigned, 5>* support)
{
    if (support == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCnmi, AT_FORM_TEST);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // An answer without five readable lists is a failure here, and *support then stays unchanged.
    // The masks have the form that chooseCnmi takes.
    return pem::at::exec::readCnmiSupport(x.data(), *support) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int CNMI_Read(_KV_NEW_SMS_INDICATION_T* n)
{
    if (n == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCnmi, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    f.readInt(n->mode) && f.readInt(n->mt) && f.readInt(n->bm) && f.readInt(n->ds) && f.readInt(n->bfr);
    return PEM_ERROR_SUCCESS;
}

int CNMA_Exec(void) { return runCommand(kCnma, AT_FORM_EXEC); }

int CPMS_Set(AT_CPMS_PARA_T request)
{
    // An empty mem3 selects the form with two memories; mem1 and mem2 are required in both.
    const bool three = request.mem3[0] != 0;
    if (request.result == nullptr || !memoryName(request.mem1) || !memoryName(request.mem2) ||
        (three && !memoryName(request.mem3)))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCpms, AT_FORM_SET);
    const int rc = three ? x.params("\"%s\",\"%s\",\"%s\"", request.mem1, request.mem2, request.mem3)
                         : x.params("\"%s\",\"%s\"", request.mem1, request.mem2);
    if (rc != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    _KV_SMS_STOREBILITY_T& out = *request.result;
    // Only counts are read from the answer, so the names come from the request.
    std::memcpy(out.mem1, request.mem1, sizeof(out.mem1));
    std::memcpy(out.mem2, request.mem2, sizeof(out.mem2));
    std::memcpy(out.mem3, request.mem3, sizeof(out.mem3));
    NormalisedFields f(x.data());
    f.readInt(out.used1) && f.readInt(out.total1) && f.readInt(out.used2) && f.readInt(out.total2) &&
        f.readInt(out.used3);
    return PEM_ERROR_SUCCESS;
}

int CPMS_Read(_KV_SMS_STOREBILITY_T* s)
{
    if (s == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCpms, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    // The read form names each memory before its two counts, so texts and numbers alternate and
    // this chain has to follow the same order.
    f.readText(s->mem1) && f.readInt(s->used1) && f.readInt(s->total1) && f.readText(s->mem2) &&
        f.readInt(s->used2) && f.readInt(s->total2) && f.readText(s->mem3) && f.readInt(s->used3) &&
        f.readInt(s->total3);
    return PEM_ERROR_SUCCESS;
}

int CPMS_Test(void) { return runCommand(kCpms, AT_FORM_TEST); }

int CSCA_Set(AT_CSCA_PARA_T centre)
{
    if (!centreAddress(centre.address)) return PEM_ERROR_INVALID_PARAMETER;
    // A typeFlag of -1 leaves the type out of the command, and centre.type is then not looked at.
    // Otherwise it goes out without quotes and has to be digits.
    if (centre.typeFlag == -1) return runCommandWith(kCsca, AT_FORM_SET, "\"%s\"", centre.address);
    if (checkDigits(centre.type, AT_CSCA_TYPE_SIZE - 1) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kCsca, AT_FORM_SET, "\"%s\",%s", centre.address, centre.type);
}

int CSCA_Read(AT_CSCA_PARA_T* centre)
{
    if (centre == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCsca, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    f.readText(centre->address) && f.readText(centre->type);
    return PEM_ERROR_SUCCESS;
}

int CMGR_Set(s32 index, AT_SMS_ITEM_T* item)
{
    if (item == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCmgr, AT_FORM_SET);
    if (x.params("%d", index) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    CMGR_SetATResProcess(&x.response(), item);
    return PEM_ERROR_SUCCESS;
}

int CMGL_Set(s32 status, AT_SMS_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCmgl, AT_FORM_SET);
    // In PDU mode the status is a number; text mode would want a quoted word instead.
    if (x.params("%d", status) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    CMGL_SetATResProcess(&x.response(), list);
    return PEM_ERROR_SUCCESS;
}

// The flag is sent every time: index 3 and flag 0 go out as "3,0". A flag above 0 makes the modem
// ignore the index and delete messages by their status.
int CMGD_Set(s32 index, s32 flag) { return runCommandWith(kCmgd, AT_FORM_SET, "%d,%d", index, flag); }

int CMGD_Test(AT_CMGD_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCmgd, AT_FORM_TEST);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    CMGD_TestATResProcess(&x.response(), list);
    return PEM_ERROR_SUCCESS;
}

namespace pem::at::exec {

int listMessageIndexes(std::vector<s32>& indexes, std::size_t limit)
{
    AtExchange x(kCmgd, AT_FORM_TEST);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // indexes is replaced, not added to, and only after a successful exchange.
    indexes = messageIndexes(x.data(), CMGD_ReadsIceraRange() != 0, limit);
    return PEM_ERROR_SUCCESS;
}

} // namespace pem::at::exec

int CMGW_Set(const AT_CMGW_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result)
{
    // pduText has to come after the null tests because its arguments are read through block.
    if (block == nullptr || result == nullptr || !pduText(block->pdu, block->pduLength))
        return PEM_ERROR_INVALID_PARAMETER;
    return prompted(kCmgw, *block, result, 5);
}

int CMGS_Set(const AT_CMGS_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result)
{
    if (block == nullptr || result == nullptr || !pduText(block->pdu, block->pduLength))
        return PEM_ERROR_INVALID_PARAMETER;
    // The modem answers once the network has taken the message, hence a timeout of 120 where the
    // write to memory in CMGW_Set gets 5.
    return prompted(kCmgs, *block, result, 120);
}

// The index goes first: index 3 with state 1 is sent as "3,1".
int ZTAG_Set(s32 index, s32 state) { return runCommandWith(kZtag, AT_FORM_SET, "%d,%d", index, state); }
