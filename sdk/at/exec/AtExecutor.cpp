/*
 * Carries one AT command from its parameter text to its parsed answer. The constructor prepares
 * both records, params() prints into the command, run() hands the two to the transport, and kind()
 * and data() then read the response. transportResult_ and refused_ link these steps, so parameters
 * must be printed before run() and the answer read after it. runCommand() and runCommandWith()
 * wrap this sequence for commands without outputs, while the check functions test texts before
 * they are printed and NormalisedFields and afterPrefix() take answers apart.
 */
#include "at/exec/AtExecutor.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "at/AtParamCheck.h"
#include "at/AtParamLine.h"
#include "at/transport/AtTimeouts.h"
#include "at/transport/AtTransport.h"
#include "pem/PemErrors.h"

namespace pem::at::exec {

struct AtExchange::Records {
    AT_CMD_T command;
    AT_RES_T response;
};

// Every command of the program comes here. The response's 100 KB text is not
// cleared first: the transport copies the answer in with its terminator and
// sets its length, and nothing reads past them. Clearing it took each command
// a 100 KB memset, and a page fault for each of its pages wherever the
// thread's heap had given them back to the system since the last command.
AtExchange::AtExchange(u16 id, AtCmdForm form) : records_(std::make_unique_for_overwrite<Records>())
{
    AT_CMD_T& command = records_->command;
    AT_RES_T& response = records_->response;
    std::memset(&command, 0, sizeof command);
    clearResponseHead(response);
    command.id = id;
    command.form = static_cast<u8>(form);
}

AtExchange::~AtExchange()
{
    // Codes (PINs, PUKs, the stored PIN read back) must not outlive the exchange:
    // the whole answer goes, also what stands after a zero byte within it.
    AT_CMD_T& command = records_->command;
    AT_RES_T& response = records_->response;
    explicit_bzero(command.parameters, sizeof command.parameters);
    const std::size_t answered = std::min<std::size_t>(response.length, sizeof response.text);
    // The larger extent counts: with a length of 10 and a zero byte after "ab", ten bytes are
    // wiped; with a length of 0 and the text "abc", three.
    explicit_bzero(response.text, std::max(answered, ::strnlen(response.text, sizeof response.text)));
}

int AtExchange::params(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int rc = vparams(format, args);
    va_end(args);
    return rc;
}

int AtExchange::vparams(const char* format, va_list args)
{
    char* parameters = records_->command.parameters;
    const int n = std::vsnprintf(parameters, AT_CMD_PARAM_SIZE, format, args);
    // vsnprintf returns the length the whole text needs without its terminator, so n equal to
    // AT_CMD_PARAM_SIZE already means that the last character was cut.
    if (n < 0 || n >= AT_CMD_PARAM_SIZE || std::strpbrk(parameters, "\r\n\x1A\x1B") != nullptr) {
        std::memset(parameters, 0, AT_CMD_PARAM_SIZE);
        refused_ = true;
        return PEM_ERROR_INVALID_PARAMETER;
    }
    // A good text lifts an earlier refusal, so the same exchange can be printed again and then
    // run.
    refused_ = false;
    return PEM_ERROR_SUCCESS;
}

int AtExchange::run()
{
    return run(AtCmd_GetTimeout(records_->command.id, records_->command.form));
}

int AtExchange::run(u32 timeoutSeconds)
{
    // The transport is not called and transportResult_ keeps its value, which is -1 on a fresh
    // exchange, so answered() stays false as well.
    if (refused_) return PEM_ERROR_FALSE;
    transportResult_ = SendCmdToBack(&records_->command, &records_->response, timeoutSeconds);
    return okOrFalse(*this);
}

u8 AtExchange::kind() const
{
    return records_->response.kind;
}

std::string_view AtExchange::data() const
{
    const AT_RES_T& r = records_->response;
    // The view points into the response record: it must not be used after the exchange is gone. It
    // ends at the first zero byte, or at the end of the array if there is none.
    return std::string_view(r.text, strnlen(r.text, sizeof(r.text)));
}

AT_CMD_T& AtExchange::command()
{
    return records_->command;
}

AT_RES_T& AtExchange::response()
{
    return records_->response;
}

bool answeredNotFound(const AtExchange& exchange)
{
    if (!exchange.answered() || exchange.kind() != AT_KIND_CME_ERROR) return false;
    std::string text(exchange.data());
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t b = text.find_first_not_of(' ');
    const std::size_t e = text.find_last_not_of(" \r\n");
    // " Not Found\r\n" becomes "not found". If the text is only "\r\n", b is 0 and e is npos, so e
    // - b + 1 wraps to 0 and the result is empty.
    text = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    return text == "22" || text == "not found";
}

int okOrFalse(const AtExchange& exchange)
{
    return exchange.ok() ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int runCommand(u16 id, AtCmdForm form)
{
    AtExchange exchange(id, form);
    return exchange.run();
}

int runCommandWith(u16 id, AtCmdForm form, const char* format, ...)
{
    AtExchange exchange(id, form);
    va_list args;
    va_start(args, format);
    const int rc = exchange.vparams(format, args);
    va_end(args);
    // A refused text returns its own code here; calling run() after it would turn that into
    // PEM_ERROR_FALSE.
    return rc == PEM_ERROR_SUCCESS ? exchange.run() : rc;
}

int checkText(const char* text, std::size_t maxLength)
{
    return AtParam_CheckText(text, static_cast<u32>(maxLength)) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS
                                                                                    : PEM_ERROR_INVALID_PARAMETER;
}

int checkDigits(const char* text, std::size_t maxLength)
{
    return AtParam_CheckCharset(text, "0123456789", static_cast<u32>(maxLength)) == PEM_ERROR_SUCCESS
               ? PEM_ERROR_SUCCESS
               : PEM_ERROR_INVALID_PARAMETER;
}

int checkHex(const char* text, std::size_t maxLength)
{
    if (text == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // Looking one byte further than maxLength tells a text of exactly maxLength digits from a
    // longer one, and keeps strspn below from running over an unterminated text.
    const std::size_t n = strnlen(text, maxLength + 1);
    if (n > maxLength) return PEM_ERROR_INVALID_PARAMETER;
    return std::strspn(text, "0123456789ABCDEFabcdef") == n ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_PARAMETER;
}

NormalisedFields::NormalisedFields(std::string_view data) : text_(data), scanner_(text_)
{
    rewriteParaLine(text_);
    // The scanner made in the initialiser list saw the text before rewriting, so it is replaced by
    // one that starts on the rewritten text.
    scanner_ = FieldScanner(text_);
}

bool NormalisedFields::readText(char* out, std::size_t size)
{
    if (!scanner_.readText(out, size)) return false;
    restoreField(out, size);
    return true;
}

std::string_view afterPrefix(std::string_view data, std::string_view prefix)
{
    if (prefix.empty() || data.size() < prefix.size()) return {};
    for (std::size_t i = 0; i + prefix.size() <= data.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < prefix.size() && same; ++k) {
            const auto a = static_cast<unsigned char>(data[i + k]);
            const auto b = static_cast<unsigned char>(prefix[k]);
            same = std::tolower(a) == std::tolower(b);
        }
        // "+ccwa: 1" with the prefix "+CCWA:" gives " 1", the blank included. A prefix at the very
        // end gives an empty view, just as a missing one does.
        if (same) return data.substr(i + prefix.size());
    }
    return {};
}

} // namespace pem::at::exec
