#pragma once
// The executor pattern: one AT command in one form, its answer turned into
// plain values for a service.
//
//   AtExchange x(kCsq, AT_FORM_EXEC);   // command-table id 9; its records on the heap
//   if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;   // failed or not "OK"
//   RawFields(x.data()).readInt(*rssi);                          // only fields that parse
//   return PEM_ERROR_SUCCESS;
//
// With parameters, check every text first (checkText, checkDigits, checkHex)
// and then print them: `if (x.params("%d,%s", a, b) != 0) return 13;`.
// Executors keep no state and may run on any thread; the transport
// serialises the transactions.
#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "at/AtFieldScanner.h"
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

namespace pem::at::exec {

// Caller buffers of identity texts (ATI, +CGMI, +CIMI...) hold this many bytes.
inline constexpr std::size_t kIdentityTextSize = 255;

// The two records of one transaction. The response record is over 100 KB,
// so both live on the heap, whatever thread the executor runs on: the
// command zeroed, the response's head zeroed and its text empty.
class AtExchange {
public:
    AtExchange(u16 id, AtCmdForm form);
    ~AtExchange();
    AtExchange(const AtExchange&) = delete;
    AtExchange& operator=(const AtExchange&) = delete;

    // Prints the parameter text, printf-style. PEM_ERROR_INVALID_PARAMETER
    // (and nothing will be sent) when it would be cut or holds CR, LF, 0x1A
    // or 0x1B. Texts must have been checked before (checkText...).
    int params(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int vparams(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Sends the command and waits for its final result, with the command's
    // own time-out (AtCmd_GetTimeout: 5 s for most commands) or the given one.
    // PEM_ERROR_SUCCESS when the transaction succeeded and the final result
    // was "OK"; PEM_ERROR_FALSE otherwise (also after a refused params()).
    int run();
    int run(u32 timeoutSeconds);

    // The transport's own result of the last run (SendCmdToBack), -1 before.
    int transportResult() const { return transportResult_; }
    // The transaction succeeded (whatever the final result).
    bool answered() const { return transportResult_ == 0; }
    // The final result's kind (AtResKind), AT_KIND_NONE before an answer.
    u8 kind() const;
    bool ok() const { return answered() && kind() == AT_KIND_OK; }

    // The answer data: an "OK" answer's parameter text, or the error text of
    // "+CME ERROR: " / "+CMS ERROR: ".
    std::string_view data() const;

    AT_CMD_T& command();
    AT_RES_T& response();

private:
    struct Records;
    std::unique_ptr<Records> records_;
    int transportResult_ = -1;
    bool refused_ = false;
};

// PEM_ERROR_SUCCESS when the exchange ended in "OK", else PEM_ERROR_FALSE.
int okOrFalse(const AtExchange& exchange);
// The exchange ended in "+CME ERROR: 22" or "+CME ERROR: not found": a
// read of locations that hold nothing, as some modems answer it.
bool answeredNotFound(const AtExchange& exchange);

// The whole pattern for a command without outputs: zeroed records, the
// optional parameters, the transaction, the "OK" check.
int runCommand(u16 id, AtCmdForm form);
int runCommandWith(u16 id, AtCmdForm form, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Parameter checks, each PEM_ERROR_SUCCESS or PEM_ERROR_INVALID_PARAMETER.
// A text for a command line: none of CR, LF, 0x1A, 0x1B, '"', terminated
// within maxLength bytes (NUL ends it; an unterminated text is refused).
int checkText(const char* text, std::size_t maxLength);
// Digits only, 1 to maxLength of them (operator codes, numbers).
int checkDigits(const char* text, std::size_t maxLength);
// Hexadecimal digits only, 0 to maxLength of them (SIM data bodies).
int checkHex(const char* text, std::size_t maxLength);

// Reads blank-separated fields of an answer as it stands ("raw read").
// A field that does not fit its buffer stops the reading; only the fields
// read before are written.
class RawFields {
public:
    explicit RawFields(std::string_view data) : text_(data), scanner_(text_) {}
    bool readInt(s32& out) { return scanner_.readInt(out); }
    bool readText(char* out, std::size_t size) { return scanner_.readText(out, size); }

private:
    std::string text_;
    FieldScanner scanner_;
};

// Reads the fields of an answer after the field rewriter ("normalised
// read"): commas outside quotes separate fields, quotes go, an empty field
// reads as an empty text. Texts come back restored.
class NormalisedFields {
public:
    explicit NormalisedFields(std::string_view data);
    bool readInt(s32& out) { return scanner_.readInt(out); }
    // One field into out (size bytes with the terminator); false and nothing
    // written when it does not fit or is missing.
    bool readText(char* out, std::size_t size);
    template <std::size_t N>
    bool readText(char (&out)[N])
    {
        return readText(out, N);
    }

private:
    std::string text_;
    FieldScanner scanner_;
};

// The data after the first occurrence of prefix (compared without regard to
// case), or an empty view when the prefix is missing. For vendor answers
// whose data keeps its "+NAME:" prefix.
std::string_view afterPrefix(std::string_view data, std::string_view prefix);

} // namespace pem::at::exec
