#pragma once
// The two records of one AT transaction: the command an executor fills and
// the response the engine fills. Shared by the executors, the transport and
// the response cutter.
#include <semaphore.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

// Command forms: the suffix written after the command name.
enum AtCmdForm {
    AT_FORM_EXEC = 1,  // no suffix
    AT_FORM_SET = 2,   // "="
    AT_FORM_READ = 3,  // "?"
    AT_FORM_TEST = 4,  // "=?"
    AT_FORM_ABORT = 5, // a bare CR (network search and dial only)
    // Several commands on one line, on the row of the bare AT: "AT" and the
    // parameter text ("+CSQ;+CREG?"). The answer is every line before the one
    // final result, as the modem sent it (AtCommandLine splits it).
    AT_FORM_LINE = 6
};

// Result kinds, as carried by the end-flag rows and the response record.
enum AtResKind {
    AT_KIND_NONE = 0,
    AT_KIND_OK = 1,
    AT_KIND_ERROR = 2,
    AT_KIND_CMS_ERROR = 3,
    AT_KIND_CME_ERROR = 4,
    AT_KIND_PROMPT = 11,
    AT_KIND_UNSOLICITED = 12,
    AT_KIND_NOT_SUPPORT = 13
};

#define AT_CMD_PARAM_SIZE 1152
#define AT_RES_TEXT_SIZE 102400

struct AT_RES_T;

typedef struct AT_CMD_T {
    u16 id;                  // row id of the command table
    u8 form;                 // AtCmdForm
    u8 kind;                 // not used in a command
    u16 size;                // size of a prompted command's parameter block, else 0
    sem_t* semaphore;        // posted by the receiver when the final result was copied
    struct AT_RES_T* response;
    char parameters[AT_CMD_PARAM_SIZE];
} AT_CMD_T;

typedef struct AT_RES_T {
    u16 id;       // the answered command's id, or the end-flag row's id
    u8 form;
    u8 kind;      // AtResKind
    u32 length;   // length of the text
    sem_t* semaphore;
    struct AT_RES_T* response;
    char text[AT_RES_TEXT_SIZE];
} AT_RES_T;

PEM_END_C

#ifdef __cplusplus
#include <cstddef>
#include <cstring>

namespace pem::at {

// A response record made ready to be filled: its head cleared and its text empty.
// The 100 KB text itself is not cleared: whoever fills it writes the terminator and
// the length, and nothing reads past them.
inline void clearResponseHead(AT_RES_T& response)
{
    std::memset(&response, 0, offsetof(AT_RES_T, text));
    response.text[0] = '\0';
}

} // namespace pem::at
#endif
